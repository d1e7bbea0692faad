/*
 * Checks what building and destroying the game sets up: the global game and HUD instances, an
 * empty collision engine, a network engine that is not in a network game, an initialised sound
 * engine and no level. Other tests cover the choice of starting level, the executable-name
 * helpers, volume clamping, window title and icon, and drawing through the scene graph.
 */
#include "collision/CollisionActor.h"
#include "collision/CollisionAnimation.h"
#include "collision/CollisionEngine.h"
#include "collision/CollisionFrame.h"
#include "framework/Game.h"
#include "gui/HUD.h"
#include "sound/SoundEngine.h"
#include "tests/support/GLHarness.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlatformHandlers.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using GameConstruction = KelTest::GameTest;

TEST_F(GameConstruction, OwnsReadyEnginesAndNoLevel)
{
    EXPECT_EQ(Kelvane::Game::GetInstance(), &Game());
    EXPECT_NE(GUI::HUD::GetInstance(), nullptr);
    ASSERT_NE(Game().GetCollisionEngine(), nullptr);
    EXPECT_EQ(Game().GetCollisionEngine()->GetLayerCount(), 0);
    EXPECT_NE(Game().GetPhysicsEngine(), nullptr);
    ASSERT_NE(Game().GetNetworkEngine(), nullptr);
    EXPECT_FALSE(Game().GetNetworkEngine()->IsNetworkGame());
    EXPECT_EQ(Game().GetCurrentLevel(), nullptr);
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 0u);

    // OpenAL's null driver stands in for a device.
    ASSERT_NE(Game().GetSoundEngine(), nullptr);
    EXPECT_TRUE(Game().GetSoundEngine()->IsInitialised());
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
    // No resource of the game's folder is needed to start: nothing is reported.
    EXPECT_TRUE(KelTest::RecordedMessageBoxes().empty());
}

TEST_F(GameConstruction, StartingLevelOutsideTheFactoryBecomesTheFirst)
{
    const unsigned count = static_cast<unsigned>(LevelNames().size());
    // Index count - 1 is kept, while count or any larger index falls back to 0; BuildGame rebuilds
    // the game for each case.
    for (const auto& [start, expected] : {std::pair{count - 1, count - 1}, {count, 0u}, {count + 5, 0u}}) {
        BuildGame(start);
        EXPECT_EQ(Game().GetCurrentLevelIndex(), expected) << start;
    }
}

TEST_F(GameConstruction, DestroyedGameLeavesNoInstanceBehind)
{
    // Assets the game frees itself, engines it never shut down.
    auto* actor = new Collision2D::CollisionActor();
    auto* animation = new Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(new Collision2D::CollisionFrame());
    actor->AddCollisionAnimation(animation);
    Game().AddCollisionAssets(actor);
    std::vector<Collision2D::CollisionActor*> assets;
    Game().GetCollisionAssets(assets);
    EXPECT_EQ(assets, std::vector<Collision2D::CollisionActor*>{actor});

    DestroyGame();
    EXPECT_EQ(Kelvane::Game::GetInstance(), nullptr);
    EXPECT_EQ(GUI::HUD::GetInstance(), nullptr);
}

TEST_F(GameConstruction, ExecutableNameLosesOnlyALowerCaseExe)
{
    // Only a lower-case ".exe" at the very end is removed, and only once: "run.exe.exe" loses one,
    // ".exe" becomes empty and "run.EXE" stays.
    for (const auto& [name, expected] : {std::pair{"run.exe", "run"}, {"run.EXE", "run.EXE"}, {"dunehop", "dunehop"},
                                         {".exe", ""}, {"run.exe.exe", "run.exe"}})
        EXPECT_EQ(Kelvane::Game::RemoveExeExtension(name), expected) << name;
    EXPECT_EQ(Kelvane::Game::GetExecutableNameNoExtension(), "framework_tests");
    EXPECT_EQ(Kelvane::Game::GetDirectory(), Folder().Path());
}

TEST_F(GameConstruction, MasterVolumeIsClampedToTen)
{
    SoundEngine& sound = *Game().GetSoundEngine();
    // 12 is clamped to 10 and -1 to 0, yet SetMasterVolume still reports success; NaN is refused
    // and the previous gain of 3 stays.
    for (const auto& [volume, gain] : {std::pair{12.0f, 10.0f}, {-1.0f, 0.0f}, {3.0f, 3.0f}}) {
        EXPECT_TRUE(Game().SetMasterVolume(volume)) << volume;
        EXPECT_FLOAT_EQ(sound.GetListenerGain(), gain) << volume;
    }
    EXPECT_FALSE(Game().SetMasterVolume(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(sound.GetListenerGain(), 3.0f);
}

TEST_F(GameConstruction, TitleAndIconAreTheWindows)
{
    Game().SetTitle("Dunehop");
    EXPECT_EQ(Game().GetTitle(), "Dunehop");
    EXPECT_EQ(Game().GetWindow()->GetTitle(), "Dunehop");
    Game().SetIcon("\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_EQ(Game().GetIcon(), "\\Resources\\GameIcon\\GameIcon.ico");
}

TEST_F(GameConstruction, SceneGraphDrawsWithTheGamesRenderer)
{
    // Clearing to green must show both at the centre (400,300) and at the corner (0,0).
    Game().GetSceneGraph()->ClearScreen({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(400, 300), (KelTest::Rgb{0, 255, 0}));
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(0, 0), (KelTest::Rgb{0, 255, 0}));
}

} // namespace
