// Levels: their lists, the listener, the teardown and the viewport pass.
#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sprite.h"
#include "framework/Viewport.h"
#include "sound/SoundEngine.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using FrameworkTesting::Probe;
using KelTest::Rgb;
using KelTest::Skeleton;
using KelTest::TestLevelFactory;

using KelTest::kRed;
using KelTest::kGreen;
using KelTest::kBlue;
using KelTest::kYellow;

class Levels : public KelTest::GameTest
{
protected:
    // A game of one skeleton level, which extend adapts, built by the first
    // pass.
    void BuildSkeletonGame(const std::function<void(Skeleton&)>& extend = nullptr)
    {
        // The builder keeps the parts in skeleton and lets extend add to the level before it is
        // returned; the Step that follows runs the pass that builds it.
        BuildGame(0, new TestLevelFactory({"skeleton"}, {[this, extend](unsigned index) {
                      skeleton = KelTest::BuildSkeleton(index);
                      if (extend)
                          extend(skeleton);
                      return skeleton.level;
                  }}));
        Harness().Step(1);
    }

    // The listener's position as (x, y, z).
    std::vector<float> Listener()
    {
        // Returned as a vector so that tests can compare all three values at once.
        const Math::Vector3D& p = Game().GetSoundEngine()->GetListenerPosition();
        return {p.x, p.y, p.z};
    }

    Skeleton skeleton;
};

TEST_F(Levels, ListenerFollowsTheListeningCamera)
{
    BuildSkeletonGame();
    ASSERT_TRUE(skeleton.camera->IsActiveListener());
    skeleton.camera->SetPosition({12.0f, 34.0f});
    Harness().Step(1);
    // The listener takes the camera's x and y and the z of the camera's layer.
    EXPECT_EQ(Listener(), (std::vector<float>{12.0f, 34.0f, KelTest::kCameraLayerZ}));

    // A camera in no layer listens from z 0.
    Core::SmartPointer<Kelvane::Camera> loose = new Kelvane::Camera(45.0f);
    loose->SetPosition({-5.0f, 6.0f});
    // A camera in no layer, once made the active listener, replaces the skeleton camera.
    loose->MakeActiveListener();
    Harness().Step(1);
    EXPECT_EQ(Listener(), (std::vector<float>{-5.0f, 6.0f, 0.0f}));

    // Without a listening camera the listener stays.
    loose->Release();
    // Releasing the only listening camera leaves none, and the pass below then leaves a position
    // set by hand untouched.
    ASSERT_EQ(Kelvane::Camera::GetActiveListener(), nullptr);
    Game().GetSoundEngine()->SetListenerPosition({1.0f, 2.0f, 3.0f});
    Harness().Step(1);
    EXPECT_EQ(Listener(), (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST_F(Levels, ListsAnswerNullOutOfRangeAndForUnknownNames)
{
    BuildSkeletonGame();
    Kelvane::Level& level = *skeleton.level;
    EXPECT_EQ(level.GetLayer(2), skeleton.layer2);
    // Indexes run from 0 to 2; a null layer is not added, so the count stays at 3.
    EXPECT_EQ(level.GetLayer(3), nullptr);
    EXPECT_EQ(level.GetLayerByName("layer1"), skeleton.layer1);
    EXPECT_EQ(level.GetLayerByName("layer9"), nullptr);
    EXPECT_EQ(skeleton.layer2->GetIndex(), 2);
    level.AddLayer(nullptr);
    EXPECT_EQ(level.GetLayersCount(), 3u);

    skeleton.viewport->SetName("main");
    // The skeleton's viewport is already in the level, so neither this add nor the null one
    // changes the count of 1.
    level.AddViewport(skeleton.viewport);
    level.AddViewport(nullptr);
    EXPECT_EQ(level.GetViewportsCount(), 1u);
    EXPECT_EQ(level.GetViewport(0), skeleton.viewport);
    EXPECT_EQ(level.GetViewport(1), nullptr);
    EXPECT_EQ(level.GetViewportByName("main"), skeleton.viewport);
    EXPECT_EQ(level.GetViewportByName("other"), nullptr);
    Core::SmartPointer<Kelvane::Viewport> viewport = skeleton.viewport;
    EXPECT_TRUE(level.RemoveViewport(viewport.Get()));
    // The first removal drops the level's reference and leaves only the local one; a second
    // removal finds nothing.
    EXPECT_FALSE(level.RemoveViewport(viewport.Get()));
    EXPECT_EQ(viewport->GetReferenceCount(), 1);

    Core::SmartPointer<Kelvane::JukeBox> first = new Kelvane::JukeBox();
    level.CreateJukeBox(first.Get());
    // The level takes a reference to its jukebox and drops it when a new one replaces it.
    EXPECT_EQ(first->GetReferenceCount(), 2);
    level.CreateJukeBox(new Kelvane::JukeBox());
    EXPECT_EQ(first->GetReferenceCount(), 1);
}

TEST_F(Levels, GameObjectsComeLayerByLayerInIdOrder)
{
    Core::SmartPointer<Probe> a;
    Core::SmartPointer<Probe> b;
    Core::SmartPointer<Probe> c;
    BuildSkeletonGame([&](Skeleton& parts) {
        a = new Probe("x");
        b = new Probe("y");
        c = new Probe("x");
        parts.layer2->AddGameObject(a.Get());
        parts.layer1->AddGameObject(b.Get());
        parts.layer1->AddGameObject(c.Get());
    });
    // Objects added during the build are queued; this pass attaches them.
    Harness().Step(1);
    // Pre-filled so the call is seen to clear the vector before filling it.
    std::vector<Kelvane::GameObject*> objects = {nullptr};
    skeleton.level->GetAllGameObjects(objects);
    // layer1's b and c come first, then the camera, then layer2's a.
    EXPECT_EQ(objects, (std::vector<Kelvane::GameObject*>{b.Get(), c.Get(), skeleton.camera, a.Get()}));
    skeleton.level->GetGameObjects("x", objects);
    // The name filter keeps the same order: c from layer1 comes before a from layer2.
    EXPECT_EQ(objects, (std::vector<Kelvane::GameObject*>{c.Get(), a.Get()}));
}

TEST_F(Levels, TeardownRunsOnce)
{
    Core::SmartPointer<Probe> probe;
    BuildSkeletonGame([&](Skeleton& parts) {
        probe = new Probe("p");
        parts.layer1->AddGameObject(probe.Get());
    });
    const SoundFixtures::Bytes wav =
        SoundFixtures::PcmWav(1, 22050, 16, SoundFixtures::Pcm(SoundFixtures::Sine(22050, 22050, 440.0, 0.5), 16));
    Folder().WriteFile("track.wav", std::string(wav.begin(), wav.end()));
    Core::SmartPointer<Kelvane::JukeBox> jukeBox = new Kelvane::JukeBox({Folder().Path() + "/track.wav"});
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    skeleton.level->CreateJukeBox(jukeBox.Get());
    Core::SmartPointer<Probe> managed = new Probe("managed");
    skeleton.level->AddManagedObject(managed.Get(), "managed");
    Harness().Step(1);

    Kelvane::Level& level = *skeleton.level;
    // Teardown destroys the layers' objects, empties the layers, viewports and managed objects,
    // stops and drops the jukebox and detaches everything from the scene graph; the managed probe
    // is left with only the test's reference.
    level.Teardown();
    EXPECT_TRUE(level.IsTornDown());
    EXPECT_TRUE(probe->IsDestroyed());
    EXPECT_EQ(level.GetLayersCount(), 0u);
    EXPECT_EQ(level.GetViewportsCount(), 0u);
    EXPECT_EQ(level.GetJukeBox(), nullptr);
    EXPECT_FALSE(jukeBox->IsPlaying());
    EXPECT_TRUE(Game().GetSceneGraph()->GetChildren().empty());
    EXPECT_EQ(level.GetManagedObjectsCount(), 0u);
    EXPECT_EQ(managed->GetReferenceCount(), 1);

    // Again: nothing more happens, and what is attached afterwards stays.
    Core::SmartPointer<Kelvane::Layer> later = new Kelvane::Layer(0.0f);
    Game().GetSceneGraph()->Attach(later->GetNode());
    level.Teardown();
    // A second Teardown leaves alone the layer attached after the first one.
    EXPECT_EQ(Game().GetSceneGraph()->GetChildren().size(), 1u);
    // Detached so the scene graph is empty again when the test ends.
    Game().GetSceneGraph()->DetachAll();
}

TEST_F(Levels, ViewportsDrawInOrderAndTheHudInTheLast)
{
    const std::string image = KelTest::WriteSolidImage(Harness(), "hud.png", 16, kYellow);
    BuildSkeletonGame([&](Skeleton& parts) {
        // The skeleton's single viewport gives way to two halves of the window, each cleared in
        // its own colour and both using the same camera.
        parts.level->RemoveViewport(parts.viewport);
        auto* left = new Kelvane::Viewport(0, 0, 400, 600);
        left->SetClearColor({0.0f, 1.0f, 0.0f, 1.0f});
        left->SetCamera(parts.camera);
        auto* right = new Kelvane::Viewport(400, 0, 400, 600);
        right->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
        right->SetCamera(parts.camera);
        parts.level->AddViewport(left);
        parts.level->AddViewport(right);
        // Over the whole window in the last pass: on the right half, which
        // the right viewport cleared before.
        KelTest::AddSprite(*parts.hud, "hud", image, {200.0f, 0.0f})->SetHUDObject(true);
    });
    // Pixels in the left half, in the right half, and inside the HUD sprite on the right half.
    const std::vector<Rgb> pixels = Harness().StepAndRead({{100, 100}, {700, 100}, {600, 300}});
    EXPECT_RGB_NEAR(pixels[0], kGreen);
    EXPECT_RGB_NEAR(pixels[1], kBlue);
    // The HUD sprite, drawn in the last viewport's pass, appears over the right viewport's clear
    // colour.
    EXPECT_RGB_NEAR(pixels[2], kYellow);
}

TEST_F(Levels, ClearFlagClearsTheWholeWindowFirst)
{
    BuildSkeletonGame([](Skeleton& parts) {
        // The viewport now covers only the left half of the window.
        parts.viewport->Set(0, 0, 400, 600);
        parts.level->SetClearColor({1.0f, 0.0f, 0.0f, 1.0f});
        parts.level->SetClearBackBuffer(true);
    });
    const std::vector<Rgb> pixels = Harness().StepAndRead({{100, 100}, {700, 100}});
    // The left half shows the viewport's own clear colour; the right half keeps the level's red,
    // which was cleared across the whole window first.
    EXPECT_RGB_NEAR(pixels[0], kBlue);
    EXPECT_RGB_NEAR(pixels[1], kRed);
}

} // namespace
