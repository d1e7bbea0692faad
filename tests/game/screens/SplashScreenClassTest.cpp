/*
 * Tests for SplashScreenClass, driven through the ScreenTest fixture, with the splash screen
 * started afresh in SetUp. With no input, the screen must pass through six timed phases: a fade
 * in, a short hold and a fade out for each of two logos. It must then request the menu level on
 * the following update. Other tests check which held keys or mouse buttons cut the sequence short,
 * that a splash with its objects and sounds left out still reaches the menu, and that its state
 * machine and saved screen survive being written and read back.
 */
#include "game/common/GameUtilities.h"
#include "game/screens/SplashScreenClass.h"
#include "platform/EngineKeyTable.h"
#include "tests/game/screens/ScreenFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace KelTest;

// Taken as three key codes below kF4, so this relies on the key table numbering the function keys
// consecutively; the test below expects this key not to skip the splash.
constexpr int kF1 = Input::EngineKey::kF4 - 3;

// A fade's second and a logo's fifth of a second, in the game's updates.
constexpr int kFadeUpdates = UpdatesIn(1.0);
constexpr int kShownUpdates = UpdatesIn(0.2);

class Splash : public ScreenTest
{
protected:
    void SetUp() override { StartScreen(kSplashIndex); }
    SplashScreenClass& Level() const { return Screen<SplashScreenClass>(); }
    void ExpectSkipped() const
    {
        for (const char* name : {"harbrook_logo", "team_logo", "copyright"})
            EXPECT_EQ(Sprite(name)->GetOpacity(), 0.0f) << name;
        EXPECT_EQ(Sprite("loading")->GetOpacity(), 1.0f);
        EXPECT_EQ(RequestedLevel(), static_cast<int>(kMenuIndex));
    }
};

// Each phase lasts its seconds' updates exactly, and each fade ends fully
// in or out on its last update.
TEST_F(Splash, WithoutInputTheLogosFadeInTurnAndTheMenuFollows)
{
    const std::vector<std::pair<std::string, int>> phases = {
        {"FADE_IN_HARBROOK", kFadeUpdates}, {"HARBROOK", kShownUpdates}, {"FADE_OUT_HARBROOK", kFadeUpdates},
        {"FADE_IN_TEAM", kFadeUpdates},     {"TEAM", kShownUpdates},     {"FADE_OUT_TEAM", kFadeUpdates},
    };
    // The first update of FADE_IN_TEAM, which follows one fade in, one hold and one fade out, so
    // "intro2" must have played on this update and on no earlier one.
    const int teamStart = 2 * kFadeUpdates + kShownUpdates + 1;
    std::vector<std::pair<std::string, int>> seen;
    // Runs through all six phases, 4 fades plus 2 holds, and stops one update before the change to
    // MENU.
    for (int update = 1; update < 4 * kFadeUpdates + 2 * kShownUpdates + 1; ++update) {
        Harness().Step();
        ASSERT_EQ(RequestedLevel(), -1) << update;
        ASSERT_EQ(Sprite("loading")->GetOpacity(), 0.0f) << update;
        if (update == 1) {
            EXPECT_EQ(Count("intro", NamedSoundAction::kPlay), 1);
        }
        EXPECT_EQ(Count("intro2", NamedSoundAction::kPlay), update >= teamStart ? 1 : 0) << update;
        if (update <= kFadeUpdates) {
            // The fraction of the one-second fade that has passed, running from 1/F up to exactly
            // 1 on update F, where F is the number of updates in a fade, so the last fade-in
            // update must show full opacity.
            const float t = static_cast<float>(static_cast<double>(update) / kFadeUpdates);
            const float expected = EaseOutCubic(t, 1.0f, 0.0f, 1.0f);
            EXPECT_FLOAT_EQ(Sprite("harbrook_logo")->GetOpacity(), expected) << update;
            EXPECT_FLOAT_EQ(Sprite("copyright")->GetOpacity(), expected) << update;
        }
        // The last update of FADE_OUT_HARBROOK, on which the fade out must end at exactly zero.
        if (update == 2 * kFadeUpdates + kShownUpdates) {
            EXPECT_EQ(Sprite("harbrook_logo")->GetOpacity(), 0.0f);
        }
        const std::string state = State<SplashScreenClass>();
        // Counts consecutive updates in each state, so comparing with phases checks the order of
        // the phases and each phase's length at the same time.
        if (seen.empty() || seen.back().first != state)
            seen.emplace_back(state, 0);
        ++seen.back().second;
    }
    EXPECT_EQ(seen, phases);
    EXPECT_EQ(Sprite("team_logo")->GetOpacity(), 0.0f);
    Harness().Step();
    EXPECT_EQ(State<SplashScreenClass>(), "MENU");
    EXPECT_EQ(Sprite("loading")->GetOpacity(), 1.0f);
    EXPECT_EQ(RequestedLevel(), static_cast<int>(kMenuIndex));
    Harness().Step();
    EXPECT_EQ(Game().GetCurrentLevelIndex(), kMenuIndex);
}

struct SkipCase
{
    const char* name;
    std::function<void(GameHarness&)> press;
    bool skips;
};

TEST_F(Splash, HeldSkipInputsSkipInTheirUpdateAndOthersDoNothing)
{
    const SkipCase cases[] = {
        {"Space", [](GameHarness& h) { h.Hold(Input::EngineKey::kSpace); }, true},
        {"Enter", [](GameHarness& h) { h.Hold(Input::EngineKey::kEnter); }, true},
        {"Escape", [](GameHarness& h) { h.Hold(Input::EngineKey::kEscape); }, true},
        {"right", [](GameHarness& h) { h.Press(MouseButton::kRight); }, true},
        {"left", [](GameHarness& h) { h.Press(MouseButton::kLeft); }, true},
        {"middle", [](GameHarness& h) { h.Press(MouseButton::kMiddle); }, false},
        {"F1", [](GameHarness& h) { h.Hold(kF1); }, false},
        {"A", [](GameHarness& h) { h.Hold(Input::EngineKey::kA); }, false},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartScreen(kSplashIndex);
        // Inputs arrive during the 40th update, which is still inside the first fade: the cases
        // that do not skip must still read FADE_IN_HARBROOK after it.
        Harness().Step(39);
        c.press(Harness());
        Harness().Step();
        if (c.skips) {
            ExpectSkipped();
        } else {
            EXPECT_EQ(RequestedLevel(), -1);
            EXPECT_EQ(Sprite("loading")->GetOpacity(), 0.0f);
            EXPECT_EQ(State<SplashScreenClass>(), "FADE_IN_HARBROOK");
        }
    }
}

TEST_F(Splash, AKeyHeldFromTheStartSkipsOnlyWhenTheKeyboardReportsIt)
{
    StartScreen(kSplashIndex, {}, [](GameHarness& harness) { harness.Hold(Input::EngineKey::kSpace); });
    int update = 0;
    // The cap of 200 updates stops the loop if no skip ever comes; the skip must come after the
    // first update and by update 121.
    while (RequestedLevel() < 0 && update < 200) {
        Harness().Step();
        ++update;
    }
    EXPECT_GT(update, 1);
    EXPECT_LE(update, 121);
    ExpectSkipped();
}

TEST_F(Splash, AMouseButtonHeldFromTheStartNeverSkips)
{
    StartScreen(kSplashIndex, {}, [](GameHarness& harness) { harness.Press(MouseButton::kLeft); });
    // A left button held from the very first update must not count as a skip at any point in 250
    // updates.
    for (int update = 1; update <= 250; ++update) {
        Harness().Step();
        ASSERT_EQ(RequestedLevel(), -1) << update;
    }
}

TEST_F(Splash, WithoutItsObjectsTheSplashStillReachesTheMenu)
{
    StartScreen(kSplashIndex, {"harbrook_logo", "copyright", "team_logo", "loading", "intro", "intro2"});
    EXPECT_GT(StepsUntil<SplashScreenClass>("MENU", 400), 0);
    EXPECT_EQ(RequestedLevel(), static_cast<int>(kMenuIndex));
}

TEST(SplashScreen, AStreamCarriesTheMachine)
{
    ExpectMachineRoundTrip<SplashScreenClass>(100);
}

TEST_F(Splash, ASavedGameBringsTheScreenBackWithItsContent)
{
    // The game is saved partway through the sequence rather than at its start.
    Harness().Step(100);
    ExpectSavedScreenLoads<SplashScreenClass>();
}

} // namespace
