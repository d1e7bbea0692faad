/*
 * Tests the race camera in a running game. A fixture starts a race with an extra mounted sprite,
 * steps the harness, and looks up the camera and the car body by name. Each test then calls the
 * camera's zoom, move or return methods, steps updates, and compares its position, zoom factor and
 * the placement of mounted sprites and texts with exact values or with EaseOutCubic results. The
 * zoom distance is read back as the z-order of layer 2. Further tests cover a level without a
 * body, a level of one layer, a restart that rebuilds the camera, and the background's
 * initialization.
 */
#include "core/SmartPointer.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sprite.h"
#include "framework/SpriteAnimation.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/race/BackgroundClass.h"
#include "game/race/MainCameraClass.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RaceTestContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using KelTest::RaceTest;

class MainCamera : public RaceTest
{
protected:
    // The race content and a mounted sprite "panel" at (-350, 250), scale 0.8.
    void StartWithPanel()
    {
        // Each level index gets the standard race content, then the panel on layer 1, so it is
        // placed relative to the camera like the other mounted objects.
        StartRace(2, [](MyLevelFactory& factory, unsigned index) {
            KelTest::BuildRaceContent(factory, index);
            auto* panel = new MountedSpriteClass();
            panel->SetName("panel");
            panel->SetPosition({-350.0f, 250.0f});
            panel->SetScale(0.8f, 0.8f);
            factory.GetLayer1()->AddGameObject(panel);
        });
        // One update so the level's objects exist before they are looked up by name.
        Harness().Step(1);
        camera_ = FindObjectByName<MainCameraClass>("camera0");
        body_ = FindObjectByName<Kelvane::Sprite>("body");
        ASSERT_NE(camera_, nullptr);
        ASSERT_NE(body_, nullptr);
    }
    // The zoom tests compare this z-order with the distances given to SetZoom and ZoomTo.
    float ZoomDistance() const { return Game().GetCurrentLevel()->GetLayer(2)->GetZOrder(); }
    // One update; the camera follows the body where it stood before the
    // frame's physics step.
    Math::Vector2D StepAndBodyBefore()
    {
        // The position is read before Step so the caller can compare the camera with where the
        // body stood when the frame began.
        const Math::Vector2D body = body_->GetPosition();
        Harness().Step(1);
        return body;
    }

    MainCameraClass* camera_ = nullptr;
    Kelvane::Sprite* body_ = nullptr;
};

// The object stands at the camera + offset x factor with its scales x factor.
void ExpectPlaced(const Kelvane::GameObject& object, const MainCameraClass& camera, Math::Vector2D offset, float scale,
                  float factor)
{
    // Exact float equality: the camera must compute offset times factor the same way, e.g. factor
    // 2 turns offset (-350, 250) into (-700, 500).
    EXPECT_EQ(object.GetPositionX(), camera.GetPositionX() + offset.x * factor) << object.GetName();
    EXPECT_EQ(object.GetPositionY(), camera.GetPositionY() + offset.y * factor) << object.GetName();
    EXPECT_EQ(object.GetScaleX(), scale * factor) << object.GetName();
    EXPECT_EQ(object.GetScaleY(), scale * factor) << object.GetName();
}

TEST_F(MainCamera, FollowsTheBodyAndPlacesTheMountedObjectsAtEveryZoom)
{
    StartWithPanel();
    auto* panel = FindObjectByName<MountedSpriteClass>("panel");
    auto* text = FindObjectByName<MountedTextClass>("timingText");
    // No zoom call yet.
    Harness().Step(1);
    EXPECT_EQ(camera_->GetZoomFactor(), 1.0f);
    ExpectPlaced(*panel, *camera_, {-350.0f, 250.0f}, 0.8f, 1.0f);
    ExpectPlaced(*text, *camera_, KelTest::kHudTextPlace, 1.0f, 1.0f);
    // 724.264 is the distance for factor 1, 1448.528 gives factor 2 and 4000 about 5.52. Three
    // updates per distance check that the camera tracks the body every frame, with y shifted by
    // 50.
    for (const float distance : {724.264f, 1448.528f, 4000.0f}) {
        SCOPED_TRACE(distance);
        camera_->SetZoom(distance);
        for (int i = 0; i < 3; ++i) {
            const Math::Vector2D body = StepAndBodyBefore();
            EXPECT_EQ(camera_->GetPositionX(), body.x);
            EXPECT_EQ(camera_->GetPositionY(), body.y + 50.0f);
        }
        // The factor is the distance over the base distance, e.g. 1448.528 / 724.264 = 2.
        const float factor = distance / 724.264f;
        EXPECT_EQ(camera_->GetZoomFactor(), factor);
        ExpectPlaced(*panel, *camera_, {-350.0f, 250.0f}, 0.8f, factor);
        ExpectPlaced(*text, *camera_, KelTest::kHudTextPlace, 1.0f, factor);
    }
    EXPECT_EQ(camera_->GetZoomFactor(), 4000.0f / 724.264f);
    // Setting the base distance again must bring back factor 1 and the unscaled placement.
    camera_->SetZoom(724.264f);
    Harness().Step(1);
    EXPECT_EQ(camera_->GetZoomFactor(), 1.0f);
    ExpectPlaced(*panel, *camera_, {-350.0f, 250.0f}, 0.8f, 1.0f);
    // Twice the base distance: twice the offset and scale.
    camera_->SetZoom(1448.528f);
    Harness().Step(1);
    // Worked: offset (-350, 250) and scale 0.8, each times 2, give -700, 500 and 1.6.
    EXPECT_EQ(panel->GetPositionX() - camera_->GetPositionX(), -700.0f);
    EXPECT_EQ(panel->GetPositionY() - camera_->GetPositionY(), 500.0f);
    EXPECT_EQ(panel->GetScaleX(), 1.6f);
    // A changed offset counts at the next update.
    text->SetMountOffset({10.0f, 20.0f});
    Harness().Step(1);
    // Factor 2 still holds from the last SetZoom, so the offset (10, 20) lands at (20, 40) from
    // the camera.
    ExpectPlaced(*text, *camera_, {10.0f, 20.0f}, 1.0f, 2.0f);
}

TEST_F(MainCamera, ZoomEasesOnceAtATimeAndAHoldJoinsTheEase)
{
    StartWithPanel();
    EXPECT_EQ(camera_->GetZoomFactor(), 1.0f);
    // SetZoom applies its distance by the next update, with no ease.
    camera_->SetZoom(4000.0f);
    Harness().Step(1);
    EXPECT_EQ(ZoomDistance(), 4000.0f);

    // ZoomTo eases over two seconds; the second ZoomTo at 0.5 s is dropped, so one second in the
    // distance lies on the curve from 4000 toward 724.264 at time 1 of 2, about 1133.73.
    camera_->ZoomTo(724.264f);
    Harness().Step(KelTest::UpdatesIn(0.5));
    // Ignored while the ease runs.
    camera_->ZoomTo(2000.0f);
    Harness().Step(KelTest::UpdatesIn(0.5));
    EXPECT_EQ(ZoomDistance(), EaseOutCubic(1.0f, 2.0f, 4000.0f, 724.264f));
    EXPECT_NEAR(ZoomDistance(), 1133.73f, 0.01f);
    // One second and one update more ends the ease at its target.
    Harness().Step(KelTest::UpdatesIn(1.0) + 1);
    EXPECT_FALSE(camera_->IsZooming());
    EXPECT_NEAR(ZoomDistance(), 724.264f, 0.001f);
    const float ended = ZoomDistance();
    Harness().Step(10);
    EXPECT_EQ(ZoomDistance(), ended) << "no hold after a ZoomTo";

    // Once the ease ended a new one starts; a SetZoom during it changes the
    // target both follow.
    camera_->ZoomTo(2000.0f);
    // A SetZoom at 0.5 s keeps the ease's start and clock but moves its end, so at 0.75 s the
    // distance lies on the curve from the ended distance to 3000.
    Harness().Step(KelTest::UpdatesIn(0.5));
    camera_->SetZoom(3000.0f);
    Harness().Step(KelTest::UpdatesIn(0.25));
    EXPECT_EQ(ZoomDistance(), EaseOutCubic(0.75f, 2.0f, ended, 3000.0f));
    // 150 updates outlast the two-second ease, leaving exactly 3000.
    Harness().Step(150);
    EXPECT_EQ(ZoomDistance(), 3000.0f);
}

TEST_F(MainCamera, MovesStayAndReturnsEaseBackToTheMovingBody)
{
    StartWithPanel();
    const Math::Vector2D start = camera_->GetPosition();
    const Math::Vector2D point(500.0f, -300.0f);
    // MoveTo eases over five seconds; after half a second the camera matches the curve at 0.5 of 5
    // on each axis.
    EXPECT_TRUE(camera_->MoveTo(point));
    Harness().Step(KelTest::UpdatesIn(0.5));
    EXPECT_EQ(camera_->GetPositionX(), EaseOutCubic(0.5f, 5.0f, start.x, point.x));
    EXPECT_EQ(camera_->GetPositionY(), EaseOutCubic(0.5f, 5.0f, start.y, point.y));
    // Past the move's end the camera holds the point and no longer follows the body, even when the
    // body jumps away.
    Harness().Step(KelTest::UpdatesIn(5.0));
    body_->SetPosition({-2000.0f, 400.0f});
    Harness().Step(10);
    EXPECT_EQ(camera_->GetPosition(), point);

    const Math::Vector2D fixed(-100.0f, 50.0f);
    camera_->SetFixedPosition(fixed);
    Harness().Step(1);
    EXPECT_EQ(camera_->GetPosition(), fixed);
    // The velocity makes the return chase a moving target: a 1.5 s ease from the fixed point
    // toward the body's position at the start of each frame, y plus 50.
    body_->SetVelocity({300.0f, 0.0f});
    camera_->ReturnToTarget();
    // These updates plus the one in StepAndBodyBefore make 0.75 s.
    Harness().Step(KelTest::UpdatesIn(0.75) - 1);
    const Math::Vector2D body = StepAndBodyBefore();
    EXPECT_EQ(camera_->GetPositionX(), EaseOutCubic(0.75f, 1.5f, fixed.x, body.x));
    EXPECT_EQ(camera_->GetPositionY(), EaseOutCubic(0.75f, 1.5f, fixed.y, body.y + 50.0f));
    // After the ease the camera sits on the body again with the 50 offset.
    Harness().Step(60);
    const Math::Vector2D followed = StepAndBodyBefore();
    EXPECT_EQ(camera_->GetPosition(), Math::Vector2D(followed.x, followed.y + 50.0f));
}

TEST_F(MainCamera, WithoutBodyItStaysAndWithoutLayerTwoNothingZooms)
{
    // Only the race display is added and no body, so the camera has nothing to follow: it stays at
    // the origin, and ReturnToTarget changes nothing.
    StartRace(2, [](MyLevelFactory& factory, unsigned) { KelTest::AddRaceDisplay(*factory.GetLayer1()); });
    Harness().Step(1);
    auto* camera = FindObjectByName<MainCameraClass>("camera0");
    ASSERT_NE(camera, nullptr);
    Harness().Step(5);
    EXPECT_EQ(camera->GetPosition(), Math::Vector2D(0.0f, 0.0f));
    camera->ReturnToTarget();
    Harness().Step(5);
    EXPECT_EQ(camera->GetPosition(), Math::Vector2D(0.0f, 0.0f));
}

// A level of one layer holding the camera and a mounted text.
class CameraWithoutZoomLayer : public KelTest::GameTest
{
};

TEST_F(CameraWithoutZoomLayer, KeepsFactorOne)
{
    MainCameraClass* camera = nullptr;
    // A single layer at z 0 holds only the camera and one text, so the level has no layer 2 to
    // carry a zoom distance.
    auto* factory = new KelTest::TestLevelFactory({"one layer"}, {[&camera](unsigned) {
        auto* level = new Kelvane::Level();
        auto* layer = new Kelvane::Layer(0.0f);
        level->AddLayer(layer);
        camera = new MainCameraClass();
        camera->SetName("camera0");
        layer->AddGameObject(camera);
        auto* text = new MountedTextClass();
        text->SetName("text");
        text->SetPosition({10.0f, 10.0f});
        layer->AddGameObject(text);
        return level;
    }});
    BuildGame(0, factory);
    Harness().Step(2);
    ASSERT_NE(camera, nullptr);
    // Neither zoom call takes effect: the factor stays 1, no ease runs, and the text, still
    // mounted on the camera, keeps its own position.
    camera->SetZoom(4000.0f);
    camera->ZoomTo(2000.0f);
    Harness().Step(2);
    EXPECT_EQ(camera->GetZoomFactor(), 1.0f);
    EXPECT_FALSE(camera->IsZooming());
    ASSERT_EQ(camera->GetMountedTexts().size(), 1u);
    EXPECT_EQ(camera->GetMountedTexts()[0]->GetPosition(), Math::Vector2D(10.0f, 10.0f));
}

TEST_F(RaceTest, ARestartRegistersTheNewMountedObjectsWithTheNewCamera)
{
    StartRace();
    Harness().Step(2);
    // The smart pointer holds the old camera across the restart so the test can check that it left
    // its layer.
    const Core::SmartPointer<MainCameraClass> old = FindObjectByName<MainCameraClass>("camera0");
    // The HUD's texts, then the panels'.
    const std::size_t texts = KelTest::kHudTextNames.size() + KelTest::kPanelTexts.size();
    // "background", the three digits, then the panels' sprites.
    const std::size_t sprites = 4 + KelTest::kPanelSprites.size();
    EXPECT_EQ(old->GetMountedTexts().size(), texts);
    EXPECT_EQ(old->GetMountedSprites().size(), sprites);
    // The restart builds new objects; the new camera must list the new level's objects with the
    // same counts, in the same order.
    Game().RestartLevel();
    Harness().Step(2);

    auto* camera = FindObjectByName<MainCameraClass>("camera0");
    ASSERT_NE(camera, old.Get());
    EXPECT_EQ(old->GetLayer(), nullptr) << "the old camera left its level";
    ASSERT_EQ(camera->GetMountedTexts().size(), texts);
    for (std::size_t i = 0; i < KelTest::kHudTextNames.size(); ++i)
        EXPECT_EQ(camera->GetMountedTexts()[i], FindObjectByName<MountedTextClass>(KelTest::kHudTextNames[i]));
    const auto& mounted = camera->GetMountedSprites();
    ASSERT_EQ(mounted.size(), sprites);
    EXPECT_EQ(mounted[0], FindObjectByName<MountedSpriteClass>("background"));
    for (std::size_t i = 0; i < KelTest::kDigitNames.size(); ++i)
        EXPECT_EQ(mounted[i + 1], FindObjectByName<MountedSpriteClass>(KelTest::kDigitNames[i]));
}

TEST_F(RaceTest, TheBackgroundShowsTheBackgroundAndHidesTheTile)
{
    StartRace();
    Harness().Step(1);
    auto* background = FindObjectByName<Kelvane::Sprite>("background");
    auto* tile = FindObjectByName<Kelvane::Sprite>("tileBG");
    // Other opacities first, so the checks show Initialize setting the background to 1 and the
    // tile to 0.
    background->SetOpacity(0.25f);
    tile->SetOpacity(0.5f);
    // Built outside the level, the background still finds the level's camera and its one tile.
    BackgroundClass race;
    race.Initialize();
    EXPECT_EQ(background->GetOpacity(), 1.0f);
    EXPECT_EQ(tile->GetOpacity(), 0.0f);
    EXPECT_EQ(race.GetCamera(), FindObjectByName<MainCameraClass>("camera0"));
    ASSERT_EQ(race.GetTiles().size(), 1u);
    EXPECT_EQ(race.GetTiles()[0], tile);

    // The splash screen has neither.
    Game().GoToLevel("splash");
    Harness().Step(1);
    // On a level with neither, Initialize and Update run and the tile list stays empty.
    BackgroundClass none;
    none.Initialize();
    none.Update(1.0f);
    EXPECT_TRUE(none.GetTiles().empty());
}

} // namespace
