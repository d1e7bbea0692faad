/*
 * Checks the generated level tables three ways. First, each table's rows keep their ordering and
 * field rules without building anything. Second, each tabled level is built in a simulating and a
 * client game, and its tallies and static segments are compared with kCountRows. Third, the
 * splash, menu and end screens are built as plain levels over silent sound files, and the objects
 * the screens rely on are checked by name, place, visibility and playback. The fixture's
 * StartAtLevel must come before any files are written or creators replaced, and the Step that
 * follows builds the level.
 */
#include "collision/CollisionEngine.h"
#include "collision/DynamicObject.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/data/generated/CollisionActors.h"
#include "game/data/generated/LevelData.h"
#include "tests/game/data/LevelLookup.h"
#include "tests/support/DunehopFixture.h"
#include "tests/support/SoundFixtures.h"
#include "tools/leveldump/LevelDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using KelTest::DunehopTest;

// The only fonts a Text row may name.
constexpr const char* kFonts[] = {"DefaultFont", "sideText", "credits", "timing", "trackClearTiming", "titleFont"};

bool IsDefault(float value, float fallback)
{
    // An exact comparison: a field counts as default only when it holds the fallback value
    // exactly.
    return value == fallback;
}

bool HasNoSoundFields(const ObjectDef& row)
{
    // The sound-only fields sit at their defaults: volume 1, not looping and not played at build.
    return IsDefault(row.volume, 1.0f) && !row.looping && !row.playAtBuild;
}

bool HasNoSpriteFields(const ObjectDef& row)
{
    // Collision and thickness are compared with a default-constructed row; every other sprite
    // field must be zero or false.
    const ObjectDef plain;
    return row.collision == plain.collision && row.thickness == plain.thickness && !row.idle && !row.physical &&
           row.mass == 0.0f && row.inertia == 0.0f && row.solver == 0 && !row.gravity && !row.drag &&
           row.vx == 0.0f && row.vy == 0.0f && row.angvel == 0.0f;
}

TEST(LevelData, EveryTableKeepsItsInvariants)
{
    for (std::size_t index = 0; index < kLevels.size(); ++index) {
        const LevelDef& level = *kLevels[index];
        SCOPED_TRACE(level.name);
        EXPECT_EQ(level.index, index);
        // The kinds' enum values must never decrease down the rows.
        int lastKind = 0;
        for (const ObjectDef& row : level.objects) {
            SCOPED_TRACE(row.name);
            const ObjectKind kind = KindOf(row.cls);
            EXPECT_GE(static_cast<int>(kind), lastKind) << "texts, then sounds, then sprites";
            lastKind = static_cast<int>(kind);
            // The name must not be empty; sounds and sprites must also have empty text.
            EXPECT_NE(*row.name, '\0');
            switch (kind) {
            case ObjectKind::Text:
                EXPECT_TRUE(std::ranges::any_of(kFonts, [&](const char* font) { return std::string(font) == row.resource; }));
                EXPECT_TRUE(HasNoSoundFields(row) && HasNoSpriteFields(row));
                break;
            case ObjectKind::Sound:
                EXPECT_EQ(*row.text, '\0');
                EXPECT_TRUE(HasNoSpriteFields(row));
                break;
            case ObjectKind::Sprite:
                // A negative slot marks an image with no known slot.
                EXPECT_GE(SlotOfImage(row.resource), 0) << row.resource;
                EXPECT_EQ(*row.text, '\0');
                EXPECT_TRUE(HasNoSoundFields(row));
                if (row.physical) {
                    // A physical sprite must have cx and cy at zero.
                    EXPECT_TRUE(row.cx == 0.0f && row.cy == 0.0f);
                }
                break;
            }
        }
        // Joint indices count from 1 into the objects. The first must be at least 1, while the
        // second may be 0, in which case no object is checked. The ASSERTs stop the test before an
        // out-of-range index is used.
        for (const JointDef& joint : level.joints) {
            ASSERT_GE(joint.first, 1u);
            ASSERT_LE(joint.first, level.objects.size());
            EXPECT_TRUE(level.objects[joint.first - 1].physical);
            ASSERT_LE(joint.second, level.objects.size());
            if (joint.second != 0) {
                EXPECT_TRUE(level.objects[joint.second - 1].physical);
            }
        }
    }
}

// The counts of a level built while simulating; a client has no collision
// objects, bodies, forces or joints.
struct CountRow
{
    unsigned index;
    LevelCounts counts;
};

// Names a parameter by its level index in test output, instead of printing its bytes.
void PrintTo(const CountRow& row, std::ostream* out)
{
    *out << "level " << row.index;
}

// clang-format off
// texts, sounds, sprites, objects, joints, collision objects, bodies, gravity, drag, "checkPoint"
// A track's row joins when its table lands.
constexpr CountRow kCountRows[] = {
    {0,  {0, 2, 6, 8, 0, 6, 0, 0, 0, 0}},
    {1,  {24, 3, 43, 70, 0, 43, 1, 0, 0, 0}},
    {2,  {26, 8, 66, 100, 2, 66, 6, 3, 0, 1}},
    {3,  {26, 8, 59, 93, 3, 59, 8, 3, 0, 3}},
    {4,  {26, 8, 69, 103, 9, 69, 15, 11, 0, 1}},
    {5,  {26, 8, 56, 90, 2, 44, 8, 3, 1, 2}},
    {6,  {26, 8, 75, 109, 2, 75, 12, 5, 0, 4}},
    {7,  {26, 8, 68, 102, 2, 68, 15, 3, 0, 5}},
    {8,  {26, 8, 103, 137, 2, 103, 44, 3, 0, 28}},
    {9,  {26, 8, 75, 109, 2, 75, 13, 3, 0, 3}},
    {10, {26, 8, 74, 108, 2, 74, 22, 3, 0, 1}},
    {11, {26, 8, 142, 176, 2, 142, 33, 4, 0, 20}},
    {12, {4, 1, 8, 13, 0, 8, 0, 0, 0, 0}},
};
// clang-format on

int StaticSegments(const Kelvane::Layer& layer)
{
    const Collision2D::CollisionEngine& engine = *Kelvane::Game::GetInstance()->GetCollisionEngine();
    // The collision layer counts from 1, so one is taken off the engine's total.
    return engine.GetLayer(layer.GetCollisionId())->GetLineSegmentsNumber() - 1;
}

class LevelCount : public DunehopTest, public ::testing::WithParamInterface<std::tuple<CountRow, bool>>
{
};

TEST_P(LevelCount, BuildsTheCountsOfItsRow)
{
    const auto& [row, client] = GetParam();
    // A client game builds through ClientLevelFactory; passing nullptr leaves the fixture's own
    // factory.
    StartAtLevel(row.index, client ? new ClientLevelFactory() : nullptr);
    for (unsigned layer = 0; layer < 3; ++layer)
        Harness().WriteStaticCollision(row.index, layer, std::vector<KelTest::StaticSegment>(layer + 1), {});
    Harness().Step(1);

    const Kelvane::Level& level = *Game().GetCurrentLevel();
    LevelCounts expected = row.counts;
    if (client)
        expected.joints = expected.collisionObjects = expected.bodies = expected.gravityForces = expected.dragForces = 0;
    EXPECT_EQ(CountLevel(level), expected);
    for (unsigned layer = 0; layer < 3; ++layer)
        EXPECT_EQ(StaticSegments(*level.GetLayer(layer)), static_cast<int>(layer) + 1) << layer;
}

// Thirteen rows times two modes give 26 cases, named e.g. Level5Client or Level5Simulating.
INSTANTIATE_TEST_SUITE_P(TabledLevels, LevelCount,
                         ::testing::Combine(::testing::ValuesIn(kCountRows), ::testing::Bool()),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param).index) +
                                    (std::get<1>(info.param) ? "Client" : "Simulating");
                         });

class ScreenLevel : public DunehopTest
{
protected:
    // Silent sounds under the level's sound names, so they load and play. The
    // level is a plain one: the screens' own starts fade and move what the
    // rows built.
    void Start(unsigned index)
    {
        StartAtLevel(index);
        // The creator is replaced after StartAtLevel but before the Step that builds the level.
        Factory().SetLevelCreator(index, []() -> Kelvane::Level* { return new Kelvane::Level(); });
        // 2205 zero samples at 22050 Hz make 0.1 s of mono 16-bit silence, 4410 bytes of data.
        const SoundFixtures::Bytes wav = SoundFixtures::PcmWav(1, 22050, 16, SoundFixtures::Bytes(2205 * 2, 0));
        for (const ObjectDef& row : kLevels[index]->objects) {
            // Only rows of class Sound get a file, written under the row's resource name.
            if (row.cls == ObjectClass::Sound)
                Harness().WriteFile(std::string("Resources/Sounds/") + row.resource, std::string(wav.begin(), wav.end()));
        }
        Harness().Step(1);
        // A snapshot of the built objects, in the order LevelObjects returns them.
        objects_ = LevelObjects(*Game().GetCurrentLevel());
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Kelvane::GameObject* object : objects_)
            names.push_back(object->GetName());
        return names;
    }

    std::vector<Kelvane::GameObject*> objects_;
};

TEST_F(ScreenLevel, SplashBuildsItsEightObjectsInOrder)
{
    Start(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"intro", "intro2", "background", "copyright", "loading",
                                                 "harbrook_logo", "team_logo", "frame"}));
    for (const Kelvane::GameObject* object : objects_) {
        EXPECT_EQ(object->GetVisible(), object->GetName() != "copyright") << object->GetName();
        if (dynamic_cast<const Kelvane::Sprite*>(object)) {
            EXPECT_EQ(object->GetOpacity(), 1.0f) << object->GetName();
        }
    }
    for (const char* name : {"harbrook_logo", "copyright", "team_logo", "loading"})
        EXPECT_NE(FindInLevel<Kelvane::Sprite>(name), nullptr) << name;
    for (const char* name : {"intro", "intro2"}) {
        ASSERT_NE(FindInLevel<Kelvane::Sound>(name), nullptr) << name;
        // The intro sounds are built but not started.
        EXPECT_FALSE(FindInLevel<Kelvane::Sound>(name)->IsPlaying()) << name;
    }
}

TEST_F(ScreenLevel, MenuBuildsWhatTheMenuLooksUp)
{
    Start(1);
    // 70 matches the objects tally of row 1 in kCountRows.
    ASSERT_EQ(objects_.size(), 70u);
    EXPECT_EQ(objects_[23]->GetName(), "credits1");
    EXPECT_EQ(objects_[23]->GetZOrder(), 0.2f);
    int plain = 0, buttons = 0, selectors = 0, texts = 0;
    for (const ObjectDef& row : kLevelMenu.objects) {
        plain += row.cls == ObjectClass::Sprite;
        buttons += row.cls == ObjectClass::LevelButton;
        selectors += row.cls == ObjectClass::Selector;
        texts += row.cls == ObjectClass::Text;
    }
    // 21 + 20 + 2 = 43 sprites and 24 texts, plus 3 sounds, make the 70 objects.
    EXPECT_EQ(std::make_tuple(plain, buttons, selectors, texts), std::make_tuple(21, 20, 2, 24));

    const Kelvane::Sound* music = FindInLevel<Kelvane::Sound>("selectionBgm");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->GetLooping());
    EXPECT_FALSE(music->IsPlaying());
    ASSERT_NE(FindInLevel<Kelvane::Sound>("enter"), nullptr);
    const std::string enter = FindInLevel<Kelvane::Sound>("enter")->GetFileName();
    // Only the part after the last backslash is compared.
    EXPECT_EQ(enter.substr(enter.find_last_of('\\') + 1), "rover - brake8.wav");

    const Kelvane::Sprite* logo = FindInLevel<Kelvane::Sprite>("harbrook_logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetCurrentAnimationName(), "HARBROOK_LOGO");
    EXPECT_EQ(logo->GetScaleX(), 0.6f);
    for (const Kelvane::GameObject* object : objects_) {
        const std::string& name = object->GetName();
        const auto* sprite = dynamic_cast<const Kelvane::Sprite*>(object);
        if (sprite && sprite->GetCurrentAnimationName() == "LOGO") {
            EXPECT_FALSE(sprite->GetVisible());
        }
        // Only the track gets a physics id; the car's four objects have collision type 1 and
        // update while idle, all others type 0.
        EXPECT_EQ(object->GetPhysicsId() != 0, name == "track") << name;
        const bool car = name == "rover" || name == "track" || name == "wheelLeft" || name == "wheelRight";
        if (const Collision2D::DynamicObject* collision = object->GetCollisionObject()) {
            EXPECT_EQ(collision->GetCollisionType(), car ? 1 : 0) << name;
            EXPECT_EQ(collision->GetUpdateOnIdle(), car) << name;
        }
    }
    const Kelvane::Sprite* track = FindInLevel<Kelvane::Sprite>("track");
    const Physics2D::RigidBody* body =
        Game().GetPhysicsEngine()->GetRigidBody(static_cast<std::int32_t>(track->GetPhysicsId()));
    ASSERT_NE(body, nullptr);
    // The track's body has zero mass and inertia, and the menu has no gravity force.
    EXPECT_EQ(body->GetMassProperties().GetMass(), 0.0f);
    EXPECT_EQ(body->GetMassProperties().GetInertia(), 0.0f);
    EXPECT_EQ(CountLevel(*Game().GetCurrentLevel()).gravityForces, 0);

    const std::tuple<const char*, float, float> places[] = {
        {"lock01", -240.0f, 86.0f}, {"lock04", 121.0f, 85.0f}, {"lock05", 239.0f, 85.0f},
        {"lock06", -241.0f, -16.0f}, {"selector", -240.0f, 87.0f}};
    for (const auto& [name, x, y] : places)
        EXPECT_EQ(FindInLevel<Kelvane::Sprite>(name)->GetPosition(), Math::Vector2D(x, y)) << name;
    EXPECT_EQ(FindInLevel<Kelvane::Sprite>("selector")->GetZOrder(), 0.09f);
    EXPECT_EQ(FindInLevel<Kelvane::Sprite>("menuSelector")->GetZOrder(), 0.9f);

    EXPECT_NE(FindInLevel<Kelvane::Text>("title"), nullptr);
    for (int line = 1; line <= 23; ++line)
        EXPECT_NE(FindInLevel<Kelvane::Text>("credits" + std::to_string(line)), nullptr) << line;
    for (const char* name : {"selection", "enter"})
        EXPECT_NE(FindInLevel<Kelvane::Sound>(name), nullptr) << name;
    std::vector<std::string> sprites = {"selector", "menuSelector", "rover", "wheelLeft", "wheelRight", "track",
                                        "levelSelect", "options", "credits", "quit", "copyright", "harbrook_logo",
                                        "yes", "no", "quitText", "fullscreen", "audio", "cross1", "cross2", "goback"};
    // Track numbers are zero-padded to two digits: level01 to level10 and lock01 to lock10.
    for (int track = 1; track <= 10; ++track) {
        const std::string number = (track < 10 ? "0" : "") + std::to_string(track);
        sprites.push_back("level" + number);
        sprites.push_back("lock" + number);
    }
    for (const std::string& name : sprites)
        EXPECT_NE(FindInLevel<Kelvane::Sprite>(name), nullptr) << name;
}

TEST_F(ScreenLevel, EndGameBuildsItsScreenWithTheMusicPlaying)
{
    // Unlike the splash's sounds, the end screen's music is playing once the level is built.
    Start(12);
    const Kelvane::Sound* music = FindInLevel<Kelvane::Sound>("sound0");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->GetLooping());

    const Kelvane::Text* level = FindInLevel<Kelvane::Text>("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetText(), "Level: 1");
    const std::string font = level->GetRenderText()->GetFont()->GetPath();
    // The font path is compared after its last backslash.
    EXPECT_EQ(font.substr(font.find_last_of('\\') + 1), "credits");
    ASSERT_NE(FindInLevel<Kelvane::Text>("bestTiming"), nullptr);
    EXPECT_EQ(FindInLevel<Kelvane::Text>("bestTiming")->GetText(), "Best Timing:");

    for (const char* medal : {"gold", "silver", "bronze"}) {
        const Kelvane::Sprite* sprite = FindInLevel<Kelvane::Sprite>(medal);
        ASSERT_NE(sprite, nullptr) << medal;
        EXPECT_EQ(sprite->GetPosition(), Math::Vector2D(0.0f, 40.0f)) << medal;
        EXPECT_EQ(sprite->GetScaleX(), 0.4f) << medal;
        EXPECT_EQ(sprite->GetScaleY(), 0.4f) << medal;
    }
    // Bronze's ID must be lower than silver's.
    EXPECT_LT(FindInLevel<Kelvane::Sprite>("bronze")->GetID(), FindInLevel<Kelvane::Sprite>("silver")->GetID());
    for (const char* name : {"gold", "silver", "bronze", "mainMenu", "congrats", "selector"})
        EXPECT_NE(FindInLevel<Kelvane::Sprite>(name), nullptr) << name;
    for (const char* name : {"title", "level", "bestTiming", "timing"})
        EXPECT_NE(FindInLevel<Kelvane::Text>(name), nullptr) << name;
}

} // namespace
