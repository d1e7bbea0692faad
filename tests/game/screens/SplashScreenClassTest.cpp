#include "game/common/GameUtilities.h"
#include "game/screens/SplashScreenClass.h"
#include "platform/EngineKeyTable.h"
#include "tests/game/screens/ScreenFixture.h"

#include <cmath>
#include <functional>

namespace {

using namespace KelTest;

constexpr int kF1 = Input::EngineKey::kF4 - 3;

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

TEST_F(Splash, WithoutInputTheLogosFadeInTurnAndTheMenuFollows)
{
    for (int update = 1; update <= 286; ++update) {
        Harness().Step();
        ASSERT_EQ(RequestedLevel(), -1) << update;
        ASSERT_EQ(Sprite("loading")->GetOpacity(), 0.0f) << update;
        if (update == 1) {
            EXPECT_EQ(Count("intro", NamedSoundAction::kPlay), 1);
        }
        EXPECT_EQ(Count("intro2", NamedSoundAction::kPlay), update >= 144 ? 1 : 0) << update;
        if (update <= 64) {
            const float expected = EaseOutCubic(static_cast<float>(update) / 64.0f, 1.0f, 0.0f, 1.0f);
            EXPECT_FLOAT_EQ(Sprite("harbrook_logo")->GetOpacity(), expected) << update;
            EXPECT_FLOAT_EQ(Sprite("copyright")->GetOpacity(), expected) << update;
            EXPECT_EQ(State<SplashScreenClass>(), "FADE_IN_HARBROOK");
        }
    }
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
    Harness().Step(100);
    ExpectSavedScreenLoads<SplashScreenClass>();
}

} // namespace
