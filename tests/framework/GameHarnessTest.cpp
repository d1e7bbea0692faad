// The headless game harness itself: input helpers, and harnesses one after
// the other in one process.
#include "framework/Game.h"
#include "platform/EngineKeyTable.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using KelTest::GameHarness;
using KelTest::MouseButton;

// Each harness gets a fresh game built from a level factory with the single level "only"; the
// unique_ptr lets a test end the harness, and with it the game, at a chosen point.
std::unique_ptr<GameHarness> MakeHarness()
{
    return std::make_unique<GameHarness>(KelTest::TestGameCreator(new KelTest::TestLevelFactory({"only"})));
}

TEST(GameHarness, InputHelpersDriveTheGamesKeyboardAndMouse)
{
    const std::unique_ptr<GameHarness> harness = MakeHarness();
    Kelvane::Game& game = harness->Game();
    harness->Step(2);
    // The cursor starts outside: the mouse reports the top-left corner.
    int x = -1;
    int y = -1;
    game.GetMouse()->GetPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 599);

    // A tap shows as pressed for exactly one step: pressed after the first Step, released after
    // the next, with no Release call.
    harness->Tap(Input::EngineKey::kLeft);
    harness->Step(1);
    EXPECT_TRUE(game.GetKeyboard()->IsPressed(Input::EngineKey::kLeft));
    harness->Step(1);
    EXPECT_FALSE(game.GetKeyboard()->IsPressed(Input::EngineKey::kLeft));

    // Hold, unlike Tap, stays pressed across steps until Release, and the release shows only after
    // the next Step.
    harness->Hold(Input::EngineKey::kLeft);
    harness->Step(2);
    EXPECT_TRUE(game.GetKeyboard()->IsPressed(Input::EngineKey::kLeft));
    harness->Release(Input::EngineKey::kLeft);
    harness->Step(1);
    EXPECT_FALSE(game.GetKeyboard()->IsPressed(Input::EngineKey::kLeft));

    // Moving and clicking before one Step: both show together after it, and the click, like a tap,
    // is gone one step later.
    harness->MoveMouse(120, 30);
    harness->Click(MouseButton::kRight);
    harness->Step(1);
    game.GetMouse()->GetPosition(&x, &y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 30);
    EXPECT_TRUE(game.GetMouse()->IsPressed(static_cast<int>(MouseButton::kRight)));
    harness->Step(1);
    EXPECT_FALSE(game.GetMouse()->IsPressed(static_cast<int>(MouseButton::kRight)));
    harness->Press(MouseButton::kLeft);
    harness->Step(1);
    EXPECT_TRUE(game.GetMouse()->IsPressed(static_cast<int>(MouseButton::kLeft)));
    harness->Release(MouseButton::kLeft);
    harness->Step(1);
    EXPECT_FALSE(game.GetMouse()->IsPressed(static_cast<int>(MouseButton::kLeft)));
}

TEST(GameHarness, HarnessesFollowEachOtherInOneProcess)
{
    // Two runs in a row check that a second harness starts cleanly after the first is gone.
    for (int run = 0; run < 2; ++run) {
        std::unique_ptr<GameHarness> harness = MakeHarness();
        // Step's result is compared with the count asked; on the second run, this is where a quit
        // carried over from the first run would show.
        EXPECT_EQ(harness->Step(3), 3) << run;
        ASSERT_NE(harness->Game().GetCurrentLevel(), nullptr);
        // A quit left pending does not reach the next harness.
        harness->Game().Exit();
        harness.reset();
        // Resetting the harness must also clear the game's global instance before the next run
        // builds one.
        EXPECT_EQ(Kelvane::Game::GetInstance(), nullptr);
    }
}

} // namespace
