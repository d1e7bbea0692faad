/*
 * Tests the game object made by the fixture's creator. They check that it holds a single
 * reference, and check its window, sound, physics, title and icon settings. Further tests cover a
 * window built without the generated icon, the first frame's level and reset flags, a held F4 that
 * quits only once, and the move from the last race to the end game. Each test advances the game
 * with the harness's whole-frame steps.
 */
#include "game/common/DunehopClass.h"
#include "gui/HUD.h"
#include "platform/EngineKeyTable.h"
#include "platform/MessagePump.h"
#include "sound/SoundEngine.h"
#include "tests/support/DunehopFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using KelTest::DunehopTest;

TEST_F(DunehopTest, TheCreatorMakesTheOnlyReferenceToAGameWithItsSettings)
{
    StartFromCreator();
    DunehopClass& game = Game();
    EXPECT_EQ(game.GetReferenceCount(), 1);
    // Calling GetGame many times must add no references; the count stays 1.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(GetGame(), &game);
    EXPECT_EQ(game.GetReferenceCount(), 1);

    // The offscreen driver refuses the full-screen start: an 800 x 600 window.
    EXPECT_FALSE(game.IsFullScreen());
    int width = 0;
    int height = 0;
    game.GetWindow()->GetClientSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(game.GetDesiredFrameRate(), 60.0);
    EXPECT_TRUE(Fixture().WasFrameRateLocked());
    EXPECT_EQ(game.GetSoundEngine()->GetListenerGain(), 1.0f);
    EXPECT_EQ(Physics2D::PhysicsEngine::GetScale(), 50.0f);
    EXPECT_EQ(game.GetPhysicsEngine()->GetAccuracy(), 150u);
    EXPECT_EQ(game.GetTitle(), "Dunehop");
    EXPECT_EQ(game.GetIcon(), Kelvane::Game::GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_STREQ(game.GetClassName(), "Object");
    // Set before the first level sets them.
    EXPECT_TRUE(game.IsSoundOn());
    EXPECT_FALSE(game.IsFullscreen());
}

TEST_F(DunehopTest, TheWindowShowsTheGeneratedIconAndGoesWithoutOneWhenItIsMissing)
{
    StartFromCreator();
    EXPECT_TRUE(Game().GetWindow()->HasIcon());
    // Removing the icon folder and rebuilding gives a window without an icon. The two steps show
    // the game still reaches the splash without it.
    std::filesystem::remove(Harness().Folder().Path() + "/Resources/GameIcon");
    Fixture().Rebuild();
    EXPECT_FALSE(Game().GetWindow()->HasIcon());
    EXPECT_EQ(Harness().Step(2), 2);
    EXPECT_EQ(Game().GetCurrentLevel()->GetName(), "splash");
}

TEST_F(DunehopTest, TheFirstFrameShowsTheSplashWithTheCursorHiddenAndTheFlagsSet)
{
    StartFromCreator();
    DunehopClass& game = Game();
    // Each flag is set away from what the first frame gives. The checks after the step then show
    // that the first frame sets the cursor hidden, the sound on and the fullscreen flag to match
    // the window.
    game.GetHUD()->SetCursorVisible(true);
    game.SetSoundOn(false);
    game.SetFullscreen(!game.IsFullScreen());

    ASSERT_EQ(Harness().Step(1), 1);

    EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);
    ASSERT_NE(game.GetCurrentLevel(), nullptr);
    EXPECT_EQ(game.GetCurrentLevel()->GetName(), "splash");
    EXPECT_FALSE(game.GetHUD()->IsCursorVisible());
    EXPECT_TRUE(game.IsSoundOn());
    EXPECT_EQ(game.IsFullscreen(), game.IsFullScreen());
}

TEST_F(DunehopTest, F4HeldPostsOneQuit)
{
    StartFromCreator();
    // Keys held through the first level's start are ignored until released.
    Harness().Step(2);
    Harness().Hold(Input::EngineKey::kF4);
    // Step returns the number of steps it ran; 1 means it stopped at the quit posted on the first
    // of the ten.
    EXPECT_EQ(Harness().Step(10), 1);
    EXPECT_TRUE(Harness().ExitRequested());

    // The harness stops at the quit; the loop's own passes go on with F4
    // still held and find no second one.
    DunehopClass& game = Game();
    // Each pass pumps messages and runs one frame. PumpMessages returning true on all five passes
    // shows that no second quit was posted.
    for (int pass = 0; pass < 5; ++pass) {
        ASSERT_TRUE(PAL::PumpMessages()) << pass;
        game.BeginFrame();
        game.Update();
        game.EndFrame();
    }
}

TEST_F(DunehopTest, GoingOnFromTheLastRaceBuildsTheEndGame)
{
    StartAtLevel(11);
    Harness().Step(1);
    // From index 11 GoToNextLevel returns 13, while the level built on the next step is index 12,
    // the end game.
    EXPECT_EQ(Game().GoToNextLevel(), 13u);
    Harness().Step(1);
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 12u);
    EXPECT_EQ(Game().GetCurrentLevel()->GetName(), "endgame");
}

} // namespace
