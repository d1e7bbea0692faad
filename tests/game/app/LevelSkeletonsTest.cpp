/*
 * Builds each of the 13 level indices through the factory and checks the frame every level gets.
 * That frame is the level's class, three layers with their names, z orders and partition grids,
 * and the static segments read from ground files. It also includes one camera in layer2 and one
 * viewport that uses it, the clear colour and jukebox of race rows, and the factory's stored
 * pointers, which must match the built level. The kLevels table is read by level index, so its row
 * order must follow the factory's. Two more tests walk every level with no files, and check that a
 * test's content builder runs inside the skeleton with its index.
 */
#include "collision/CollisionEngine.h"
#include "framework/Camera.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Viewport.h"
#include "game/race/MainCameraClass.h"
#include "tests/support/DunehopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KelTest::DunehopTest;

// The values that differ from level to level; the rest are checked as constants in the test body.
struct Expected
{
    const char* name;
    float layer1ZOrder;
    Math::Vector2D origin;
    std::int32_t width;
    std::int32_t height;
    bool race;
};

// Row position is the level index: rows 2 to 11 are the tracks level1 to level10, the only ones
// with race set.
constexpr Expected kLevels[] = {
    {"splash", 0.0f, {-400, -300}, 800, 600, false},        {"menu", 0.1f, {-579, -1283}, 1320, 1583, false},
    {"level1", 0.0f, {-400, -10037}, 7517, 11773, true},    {"level2", 0.0f, {-2072, -10037}, 2910, 10999, true},
    {"level3", 0.0f, {-400, -10099}, 9661, 10999, true},    {"level4", 0.0f, {-2280, -10099}, 2925, 10999, true},
    {"level5", 0.0f, {-1055, -9202}, 3850, 10881, true},    {"level6", 0.0f, {-400, -9482}, 3953, 10943, true},
    {"level7", 0.0f, {-3893, -9526}, 4426, 10999, true},    {"level8", 0.0f, {-400, -10037}, 8039, 11261, true},
    {"level9", 0.0f, {-400, -10037}, 7310, 11189, true},    {"level10", 0.0f, {-3541, -10037}, 10288, 11189, true},
    {"endgame", 0.0f, {-400, -300}, 800, 600, false},
};

// Clear colours of the race and non-race viewports, compared component by component.
constexpr Math::Color kRaceBlue{0.125490f, 0.325490f, 0.572549f, 1.0f};
constexpr Math::Color kScreenGrey{0.250980f, 0.250980f, 0.250980f, 1.0f};

int StaticSegments(const Kelvane::Layer& layer)
{
    const Collision2D::CollisionEngine& engine = *Kelvane::Game::GetInstance()->GetCollisionEngine();
    // Slot 0 of the collision layer holds no segment.
    return engine.GetLayer(layer.GetCollisionId())->GetLineSegmentsNumber() - 1;
}

// The HUD and layer2 use the 800 by 600 screen grid with 100-unit cells; only layer1's grid varies
// by row.
void ExpectScreenPartition(const Kelvane::Layer& layer)
{
    EXPECT_EQ(layer.GetPartitionOrigin(), Math::Vector2D(-400, -300)) << layer.GetName();
    EXPECT_EQ(layer.GetPartitionWidth(), 800) << layer.GetName();
    EXPECT_EQ(layer.GetPartitionHeight(), 600) << layer.GetName();
    EXPECT_EQ(layer.GetPartitionCellSize(), 100) << layer.GetName();
}

// The parameter is the level index, used both to start the game and to pick the kLevels row.
class LevelSkeleton : public DunehopTest, public ::testing::WithParamInterface<unsigned>
{
};

TEST_P(LevelSkeleton, BuildsTheFrameOfItsRow)
{
    const unsigned index = GetParam();
    const Expected& expected = kLevels[index];
    StartAtLevel(index);
    // Only level1's files exist: one, two and three segments.
    for (unsigned layer = 0; layer < 3; ++layer)
        Harness().WriteStaticCollision(2, layer, std::vector<KelTest::StaticSegment>(layer + 1), {});
    // Two steps, so that a race camera has had an update after the build.
    Harness().Step(2);

    Kelvane::Level* level = Game().GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetName(), expected.name);
    // The race rows build their track's level class, the others their screen's.
    const std::string levelClass = expected.race ? "Level" + std::to_string(index - 1) + "Class"
                                   : index == 0  ? "SplashScreenClass"
                                   : index == 1  ? "MenuClass"
                                                 : "EndGameClass";
    EXPECT_EQ(level->GetClassName(), levelClass);
    EXPECT_FALSE(level->GetClearBackBuffer());

    // Layer 0 is the HUD, named after the level plus "_HUD"; layers 1 and 2 are layer1 and layer2.
    ASSERT_EQ(level->GetLayersCount(), 3u);
    const Kelvane::Layer& hud = *level->GetLayer(0);
    const Kelvane::Layer& layer1 = *level->GetLayer(1);
    const Kelvane::Layer& layer2 = *level->GetLayer(2);
    EXPECT_EQ(hud.GetName(), std::string(expected.name) + "_HUD");
    EXPECT_EQ(layer1.GetName(), "layer1");
    EXPECT_EQ(layer2.GetName(), "layer2");
    EXPECT_EQ(hud.GetZOrder(), 0.0f);
    EXPECT_EQ(layer1.GetZOrder(), expected.layer1ZOrder);
    // The last track opens on a far view from a fixed point.
    const bool lastTrack = index == 11;
    // Layer2 sits at 724.264 on every level except index 11, where it is at 4000.
    EXPECT_EQ(layer2.GetZOrder(), lastTrack ? 4000.0f : 724.264f);
    ExpectScreenPartition(hud);
    ExpectScreenPartition(layer2);
    EXPECT_EQ(layer1.GetPartitionOrigin(), expected.origin);
    EXPECT_EQ(layer1.GetPartitionWidth(), expected.width);
    EXPECT_EQ(layer1.GetPartitionHeight(), expected.height);
    EXPECT_EQ(layer1.GetPartitionCellSize(), 100);

    const bool levelOne = index == 2;
    // Only index 2 gets its files read, so its HUD, layer1 and layer2 count 1, 2 and 3 segments;
    // every other level counts 0.
    EXPECT_EQ(StaticSegments(hud), levelOne ? 1 : 0);
    EXPECT_EQ(StaticSegments(layer1), levelOne ? 2 : 0);
    EXPECT_EQ(StaticSegments(layer2), levelOne ? 3 : 0);

    std::vector<Kelvane::GameObject*> cameras;
    layer2.GetGameObjectsByName("camera0", cameras);
    ASSERT_EQ(cameras.size(), 1u);
    auto* camera = dynamic_cast<Kelvane::Camera*>(cameras[0]);
    ASSERT_NE(camera, nullptr);
    // Race rows make a MainCameraClass, and the others a plain engine camera.
    EXPECT_STREQ(camera->GetClassName(), expected.race ? "MainCameraClass" : "Kelvane::Camera");
    // A race camera follows the car's body from its first update (the car has
    // fallen a little since), but on the last track, whose set-up fixes a far
    // view; without a car it stays where the skeleton put it.
    std::vector<Kelvane::GameObject*> bodies;
    layer1.GetGameObjectsByName("body", bodies);
    if (lastTrack) {
        EXPECT_EQ(camera->GetPosition(), Math::Vector2D(1375, 377));
    } else if (expected.race && !bodies.empty()) {
        EXPECT_NEAR(camera->GetPositionX(), bodies[0]->GetPositionX(), 1.0f);
        EXPECT_NEAR(camera->GetPositionY(), bodies[0]->GetPositionY() + MainCameraClass::kFollowHeight, 1.0f);
    } else {
        EXPECT_EQ(camera->GetPosition(), Math::Vector2D(0, 0));
    }
    EXPECT_EQ(camera->GetFOV(), 45.0f);

    ASSERT_EQ(level->GetViewportsCount(), 1u);
    Kelvane::Viewport* viewport = level->GetViewport(0);
    EXPECT_EQ(viewport->GetPosition(), Math::Vector2D(0, 0));
    EXPECT_EQ(viewport->GetWidth(), 800);
    EXPECT_EQ(viewport->GetHeight(), 600);
    EXPECT_EQ(viewport->GetCamera(), camera);
    // Race rows clear to blue and the rest to grey.
    const Math::Color colour = expected.race ? kRaceBlue : kScreenGrey;
    EXPECT_EQ(viewport->GetClearColor().r, colour.r);
    EXPECT_EQ(viewport->GetClearColor().g, colour.g);
    EXPECT_EQ(viewport->GetClearColor().b, colour.b);
    EXPECT_EQ(viewport->GetClearColor().a, colour.a);
    // A level has a jukebox exactly when its row is a race.
    EXPECT_EQ(level->GetJukeBox() != nullptr, expected.race);

    // The factory's cached pointers must be the very objects the level uses.
    EXPECT_EQ(Factory().GetLevel(index), level);
    EXPECT_EQ(Factory().GetCamera(index), camera);
    EXPECT_EQ(Factory().GetViewport(), viewport);
    EXPECT_EQ(Factory().GetHudLayer(), &hud);
    EXPECT_EQ(Factory().GetLayer1(), &layer1);
    EXPECT_EQ(Factory().GetLayer2(), &layer2);
    EXPECT_EQ(Factory().GetJukeBox(), level->GetJukeBox());
}

// Range's end is exclusive, so the indices are 0 to 12.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelSkeleton, ::testing::Range(0u, 13u));

TEST_F(DunehopTest, EveryLevelBuildsWithoutCollisionFiles)
{
    StartAtLevel(0);
    Harness().Step(1);
    // No files are written, and GoToNextLevel walks from 0 to 12; each level must be current in
    // turn with no segment on any layer.
    for (unsigned index = 0; index < 13; ++index) {
        ASSERT_EQ(Game().GetCurrentLevelIndex(), index);
        for (unsigned layer = 0; layer < 3; ++layer)
            EXPECT_EQ(StaticSegments(*Game().GetCurrentLevel()->GetLayer(layer)), 0) << index;
        Game().GoToNextLevel();
        Harness().Step(1);
    }
}

TEST_F(DunehopTest, ATestsContentBuilderRunsInsideTheSkeleton)
{
    StartAtLevel(3);
    // The builder must overwrite this 99 with 3; a builder that never ran would leave it.
    unsigned builtIndex = 99;
    Kelvane::Layer* layer1 = nullptr;
    Factory().SetContentBuilder(3, [&](MyLevelFactory& factory, unsigned index) {
        builtIndex = index;
        layer1 = factory.GetLayer1();
        // One segment, which StaticSegments counts as 1.
        factory.GetLayer1()->AddStaticLineSegment({0, 0}, {10, 0}, 0, 1);
    });
    Harness().Step(1);
    EXPECT_EQ(builtIndex, 3u);
    EXPECT_EQ(layer1, Game().GetCurrentLevel()->GetLayer(1));
    EXPECT_EQ(StaticSegments(*layer1), 1);
}

} // namespace
