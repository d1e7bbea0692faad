/*
 * Tests for TrackPauseClass, the pause panel opened over a race from PanelTest. Open makes the
 * panel drop onto its main page of four items (resume, restart, options and quit) in SELECTION.
 * Confirming an item slides the panel up or fades to the quit or options page, and Update returns
 * true only once the rise after a resume ends. The tests check the hover boxes, the timing of each
 * slide and fade, Escape from any page or transition, the options switches for full screen and
 * sound, and that each choice requests the right level.
 */
#include "framework/Sound.h"
#include "game/screens/TrackPauseClass.h"
#include "tests/game/screens/PanelFixture.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using KelTest::kPanelDt;
using Input::EngineKey::kDown;
using Input::EngineKey::kEnter;
using Input::EngineKey::kEscape;
using Input::EngineKey::kUp;

// The sprites that the rise leaves hidden.
constexpr std::array<const char*, 13> kSprites{"trackClear", "resume",     "restart", "quit",   "yes",
                                               "no",         "cancel",     "options", "fullscreen", "audio",
                                               "cross1",     "cross2",     "selector"};

// A slide lasts half a second of updates and ends on its last.
constexpr int kSlideUpdates = KelTest::UpdatesIn(0.5);
// How near a slide's end its objects rest.
constexpr float kRest = 0.02f;
// A fade's last step likewise passes its end a little.
constexpr float kFaded = 0.001f;

class TrackPause : public KelTest::PanelTest
{
protected:
    void Start()
    {
        StartPanelRace();
        panel_ = new TrackPauseClass();
        panel_->Initialize();
    }
    // Opened and dropped onto the main page.
    void StartOnMainPage()
    {
        Start();
        panel_->Open();
        ASSERT_GT(FramesUntil(*panel_, "SELECTION"), 0);
    }
    // Confirms item n of the main page by keys and waits for state.
    void ConfirmMainItem(int item, const std::string& state)
    {
        // Item n is reached by n Down taps from the top; the wait then fails unless the machine
        // enters the given state.
        Taps(*panel_, kDown, item);
        TapFrame(*panel_, kEnter);
        ASSERT_GT(FramesUntil(*panel_, state), 0) << state;
    }
    std::string State() const { return panel_->GetMachine().GetCurrentStateName(); }
    int Selection() const { return panel_->GetMenu().GetSelection(); }
    // The updates, after one quiet game pass, until Update answers true,
    // checking it does so once.
    int FramesUntilResume()
    {
        // Stays -1 if Update never answers true within 100 frames.
        int resumedAt = -1;
        // The game update runs before the panel's own updates, as it does in the tests that tap a
        // key and then step.
        Harness().Step();
        for (int frame = 1; frame <= 100; ++frame) {
            if (panel_->Update(kPanelDt)) {
                EXPECT_EQ(resumedAt, -1) << "resumed twice";
                resumedAt = frame;
            }
        }
        return resumedAt;
    }

    Core::SmartPointer<TrackPauseClass> panel_;
};

TEST_F(TrackPause, OpenDropsThePanelOntoResumeInHalfASecond)
{
    Start();
    for (const char* name : kSprites)
        EXPECT_EQ(Opacity(name), 0.0f) << name;
    EXPECT_EQ(Opacity("pauseText"), 0.0f);
    EXPECT_EQ(Opacity("confirm"), 0.0f);
    EXPECT_FALSE(panel_->IsOpen());

    panel_->Open();
    EXPECT_TRUE(panel_->IsOpen());
    // The first update after Open only starts SLIDE_DOWN, with the panel's sprites and pause text
    // fully shown; it does not resume.
    EXPECT_FALSE(panel_->Update(kPanelDt));
    EXPECT_EQ(State(), "SLIDE_DOWN");
    for (const char* name : {"trackClear", "resume", "restart", "quit", "options", "selector", "pauseText"})
        EXPECT_EQ(Opacity(name), 1.0f) << name;
    // Counted from that first update, the drop ends on the half-second's last update, resting on
    // item 0.
    EXPECT_EQ(FramesUntil(*panel_, "SELECTION"), kSlideUpdates);
    EXPECT_EQ(Selection(), 0);
    EXPECT_NEAR(Offset("selector").x, 0.0f, kRest);
    EXPECT_NEAR(Offset("selector").y, 76.0f, kRest);
    EXPECT_NEAR(Offset("resume").y, 76.0f, kRest);
    EXPECT_NEAR(Offset("quit").y, -113.0f, kRest);
    EXPECT_NEAR(Offset("pauseText").y, 135.0f, kRest);
    EXPECT_TRUE(CursorShown());
}

TEST_F(TrackPause, TheMainPageHoverBoxesLetTheUpperItemWin)
{
    StartOnMainPage();
    const KelTest::HoverCase cases[] = {
        {400, 409, 0}, {400, 344, 0}, {400, 300, 1}, {400, 281, 1}, {400, 250, 2}, {400, 218, 2}, {400, 154, 3},
        {400, 410, -1}, {400, 153, -1}, {275, 380, -1}, {525, 380, -1}, {524, 380, 0}, {276, 170, 3},
    };
    for (const KelTest::HoverCase& c : cases) {
        // The starting item differs from the one expected, so a hit always shows as a change: item
        // 1 is tested from 2 and every other item from 1. A point outside every box must leave the
        // start item in place.
        const int start = c.item == 1 ? 2 : 1;
        Taps(*panel_, kUp, 3);
        Taps(*panel_, kDown, start);
        ASSERT_EQ(Selection(), start);
        MoveFrame(*panel_, c.x, c.y);
        EXPECT_EQ(Selection(), c.item < 0 ? start : c.item) << c.x << "," << c.y;
    }
    EXPECT_EQ(State(), "SELECTION");
}

TEST_F(TrackPause, TheEndsOfTheMainPageStayPutAndTheChosenItemIsSilent)
{
    StartOnMainPage();
    // Up on item 0 still plays the sound once.
    TapFrame(*panel_, kUp);
    EXPECT_EQ(Selection(), 0);
    EXPECT_EQ(Restarts("selection"), 1);
    EXPECT_NEAR(Offset("selector").y, 76.0f, kRest);
    MoveFrame(*panel_, 400, 380);
    // Moving the cursor within the item already chosen plays no sound.
    MoveFrame(*panel_, 401, 381);
    EXPECT_EQ(Restarts("selection"), 1);

    // Three of the four Down taps move the selection and the fourth hits the bottom, but all four
    // play the sound, bringing the count to five; the 40 frames let the selector settle on quit.
    Taps(*panel_, kDown, 4);
    Frame(*panel_, 40);
    EXPECT_EQ(Selection(), 3);
    EXPECT_EQ(Restarts("selection"), 5);
    EXPECT_NEAR(Offset("selector").y, -113.0f, kRest);
}

TEST_F(TrackPause, ResumeRisesForHalfASecondThenAnswersTrueOnce)
{
    StartOnMainPage();
    Harness().Tap(kEnter);
    Harness().Step();
    // The confirming frame starts SLIDE_UP and hides the cursor, and Update still answers false.
    EXPECT_FALSE(panel_->Update(kPanelDt));
    EXPECT_EQ(State(), "SLIDE_UP");
    EXPECT_EQ(Restarts("enter"), 1);
    EXPECT_FALSE(CursorShown());
    EXPECT_EQ(FramesUntilResume(), kSlideUpdates);
    EXPECT_FALSE(panel_->IsOpen());
    EXPECT_EQ(Opacity("restarting"), 0.0f);
    for (const char* name : kSprites)
        EXPECT_EQ(Opacity(name), 0.0f) << name;
    // At the end of the rise the panel sits 600 above its rest, with every sprite hidden and no
    // level requested.
    EXPECT_NEAR(Offset("trackClear").y, 600.0f, kRest);
    EXPECT_EQ(RequestedLevel(), -1);
}

TEST_F(TrackPause, RestartShowsRestartingRisesAndRebuildsTheTrack)
{
    StartOnMainPage();
    // The opacity given to "paused" here is handed to "restarting" by Restart, which then hides
    // "paused".
    Text("paused")->SetOpacity(0.5f);
    TapFrame(*panel_, kDown);
    TapFrame(*panel_, kEnter);
    EXPECT_EQ(State(), "SLIDE_UP");
    EXPECT_EQ(Opacity("restarting"), 0.5f);
    EXPECT_EQ(Opacity("paused"), 0.0f);
    EXPECT_EQ(Restarts("enter"), 1);
    EXPECT_EQ(FramesUntil(*panel_, "RESTART"), kSlideUpdates);
    EXPECT_EQ(RequestedLevel(), 2);
    Harness().Step();
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 2u);
}

TEST_F(TrackPause, QuitAndOptionsRoundTrips)
{
    StartOnMainPage();
    ConfirmMainItem(3, "QUIT");
    // The quit page opens on item 0 with its question faded fully in.
    EXPECT_EQ(Selection(), 0);
    EXPECT_NEAR(Opacity("confirm"), 1.0f, kFaded);
    EXPECT_NEAR(Offset("selector").y, -50.0f, kRest);
    TapFrame(*panel_, kDown);
    Frame(*panel_, 40);
    TapFrame(*panel_, kEnter);
    EXPECT_EQ(Restarts("enter"), 1);
    // Going back from the quit page takes a fade out and a fade in of 0.3 seconds each, and
    // restores the selection to quit, item 3.
    EXPECT_EQ(FramesUntil(*panel_, "SELECTION"), 2 * KelTest::UpdatesIn(0.3));
    EXPECT_EQ(Selection(), 3);
    EXPECT_NEAR(Offset("selector").y, -113.0f, kRest);
    EXPECT_NEAR(Opacity("confirm"), 0.0f, kFaded);

    TapFrame(*panel_, kUp);
    Frame(*panel_, 40);
    ASSERT_EQ(Selection(), 2);
    TapFrame(*panel_, kEnter);
    ASSERT_GT(FramesUntil(*panel_, "OPTIONS"), 0);
    // Two Downs reach the options page's third row, and confirming it starts FADE_OUT_OPTIONS,
    // after which the main page returns with options still chosen.
    Taps(*panel_, kDown, 2);
    TapFrame(*panel_, kEnter);
    EXPECT_EQ(State(), "FADE_OUT_OPTIONS");
    ASSERT_GT(FramesUntil(*panel_, "SELECTION"), 0);
    EXPECT_EQ(Selection(), 2);
    EXPECT_EQ(Offset("selector").x, 0.0f);
    EXPECT_EQ(Offset("selector").y, -50.0f);

    TapFrame(*panel_, kDown);
    TapFrame(*panel_, kEnter);
    ASSERT_GT(FramesUntil(*panel_, "QUIT"), 0);
    const float restY = Offset("trackClear").y;
    // Confirming item 0 of the quit page requests level 1 at once and leaves the panel where it
    // rests.
    TapFrame(*panel_, kEnter);
    EXPECT_EQ(State(), "YES");
    EXPECT_EQ(RequestedLevel(), 1);
    EXPECT_EQ(Offset("trackClear").y, restY);
    Harness().Step();
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 1u);
}

TEST_F(TrackPause, EscapeFromAnyPageOrFadeResumes)
{
    const struct
    {
        int item;
        const char* state;
    } cases[] = {{3, "QUIT"}, {2, "OPTIONS"}, {3, "FADE_OUT"}, {3, "FADE_IN_QUIT"}, {2, "FADE_IN_OPTIONS"}};
    for (const auto& c : cases) {
        StartOnMainPage();
        ConfirmMainItem(c.item, c.state);
        Harness().Tap(kEscape);
        Harness().Step();
        EXPECT_FALSE(panel_->Update(kPanelDt));
        EXPECT_EQ(State(), "SLIDE_UP") << c.state;
        // Escape puts the selection back to 0 and hides the cursor before the rise.
        EXPECT_EQ(Selection(), 0) << c.state;
        EXPECT_FALSE(CursorShown()) << c.state;
        EXPECT_EQ(FramesUntilResume(), kSlideUpdates) << c.state;
        EXPECT_FALSE(panel_->IsOpen()) << c.state;
    }
}

TEST_F(TrackPause, EscapeDuringTheRiseStartsItAgainWithTheSpritesHidden)
{
    StartOnMainPage();
    TapFrame(*panel_, kEnter);
    // Ten frames into the rise, an Escape must not cut the rise short.
    Frame(*panel_, 10);
    ASSERT_EQ(State(), "SLIDE_UP");
    Harness().Tap(kEscape);
    Harness().Step();
    EXPECT_FALSE(panel_->Update(kPanelDt));
    EXPECT_EQ(State(), "SLIDE_UP");
    for (const char* name : kSprites)
        EXPECT_EQ(Opacity(name), 0.0f) << name;
    // The rise restarts from the bottom: after one update of kPanelDt on a half-second ease from 0
    // to 600, and then it takes the full half second again.
    EXPECT_EQ(Offset("trackClear").y, EaseOutCubic(kPanelDt, 0.5f, 0.0f, 600.0f));
    EXPECT_EQ(FramesUntilResume(), kSlideUpdates);
}

TEST_F(TrackPause, AnEscapeFromTheQuitBoxLeavesNoQuestionAtTheNextOpening)
{
    StartOnMainPage();
    ConfirmMainItem(3, "QUIT");
    ASSERT_NEAR(Opacity("confirm"), 1.0f, kFaded);
    TapFrame(*panel_, kEscape);
    ASSERT_EQ(FramesUntilResume(), kSlideUpdates);
    panel_->Open();
    // Open must clear the quit question's opacity left by the Escape, and it must still be zero
    // once the panel reaches SELECTION.
    EXPECT_EQ(Opacity("confirm"), 0.0f);
    ASSERT_GT(FramesUntil(*panel_, "SELECTION"), 0);
    EXPECT_EQ(Opacity("confirm"), 0.0f);
}

TEST_F(TrackPause, TheOptionsPageSwitchesFullScreenAndSound)
{
    StartOnMainPage();
    ConfirmMainItem(2, "OPTIONS");
    EXPECT_EQ(Selection(), 0);
    EXPECT_NEAR(Offset("selector").y, 76.0f, kRest);
    EXPECT_FALSE(Game().IsFullscreen());
    // cross1 shows while full screen is off and cross2 while sound is off; here sound starts on.
    EXPECT_EQ(Opacity("cross1"), 1.0f);
    EXPECT_EQ(Opacity("cross2"), 0.0f);
    for (const char* name : {"fullscreen", "audio", "cancel", "selector"})
        EXPECT_NEAR(Opacity(name), 1.0f, kFaded) << name;

    PAL::Window& window = *Game().GetWindow();
    const int minimized = window.GetMinimizeCount();
    const int restored = window.GetRestoreCount();
    const int enters = Restarts("enter");
    // Turning full screen on minimizes the window once and leaves a restore pending; the next
    // frame restores it, and the frame after that does nothing more.
    TapFrame(*panel_, kEnter);
    EXPECT_TRUE(Game().IsFullscreen());
    EXPECT_EQ(Opacity("cross1"), 0.0f);
    EXPECT_EQ(window.GetMinimizeCount(), minimized + 1);
    EXPECT_EQ(window.GetRestoreCount(), restored);
    EXPECT_TRUE(panel_->IsWindowRestorePending());
    EXPECT_EQ(Restarts("enter"), enters + 1);
    Frame(*panel_);
    EXPECT_EQ(window.GetRestoreCount(), restored + 1);
    EXPECT_FALSE(panel_->IsWindowRestorePending());
    Frame(*panel_);
    EXPECT_EQ(window.GetMinimizeCount(), minimized + 1);
    EXPECT_EQ(window.GetRestoreCount(), restored + 1);

    TapFrame(*panel_, kDown);
    // Each Enter on the sound row toggles it, off then on, and every race sound's volume follows,
    // 0 when off and 1 when on.
    for (const float volume : {0.0f, 1.0f}) {
        Taps(*panel_, kEnter, 1);
        EXPECT_EQ(Game().IsSoundOn(), volume == 1.0f);
        EXPECT_EQ(Opacity("cross2"), 1.0f - volume);
        for (const char* name : KelTest::kRaceSoundNames)
            EXPECT_EQ(FindObjectByName<Kelvane::Sound>(name)->GetVolume(), volume) << name;
    }
    EXPECT_EQ(State(), "OPTIONS");

    // The crosses follow flags changed elsewhere at once.
    Game().SetSoundOn(false);
    Game().SetFullscreen(false);
    Frame(*panel_);
    EXPECT_EQ(Opacity("cross1"), 1.0f);
    EXPECT_EQ(Opacity("cross2"), 1.0f);
}

TEST_F(TrackPause, AClickOnASwitchActsAtOnceAndOnCancelOneFrameLater)
{
    StartOnMainPage();
    ConfirmMainItem(2, "OPTIONS");
    // The sound row rests at y 13 + 300.
    MoveFrame(*panel_, 400, 313);
    ASSERT_EQ(Selection(), 1);
    // A click on the sound switch acts on the click's own frame, and the next frame must not
    // toggle it back.
    ClickFrame(*panel_);
    EXPECT_FALSE(Game().IsSoundOn());
    Frame(*panel_);
    EXPECT_FALSE(Game().IsSoundOn());
    EXPECT_EQ(State(), "OPTIONS");

    MoveFrame(*panel_, 400, 187);
    ASSERT_EQ(Selection(), 2);
    // A click on cancel waits for the next frame before fading out the options page.
    ClickFrame(*panel_);
    EXPECT_EQ(State(), "OPTIONS");
    Frame(*panel_);
    EXPECT_EQ(State(), "FADE_OUT_OPTIONS");
}

TEST_F(TrackPause, AStillCursorIsIgnored)
{
    StartOnMainPage();
    // With the cursor left over item 2, the Up tap's choice of item 1 must survive three more
    // frames.
    MoveFrame(*panel_, 400, 250);
    ASSERT_EQ(Selection(), 2);
    TapFrame(*panel_, kUp);
    Frame(*panel_, 3);
    EXPECT_EQ(Selection(), 1);
}

bool DriverIs(const char* name)
{
    // When the variable is unset, getenv gives null and the test reads false.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, name) == 0;
}

// Adds nothing to TrackPause; only the fixture name differs.
class X11TrackPause : public TrackPause
{
};

TEST_F(X11TrackPause, TwoFullScreenConfirmsSwitchTheDisplayAndBack)
{
    // Runs only when SDL_VIDEODRIVER is exactly "x11" and is skipped on any other driver.
    if (!DriverIs("x11"))
        GTEST_SKIP() << "runs under Xvfb only";
    StartOnMainPage();
    ConfirmMainItem(2, "OPTIONS");
    ASSERT_FALSE(Game().IsFullScreen());
    TapFrame(*panel_, kEnter);
    EXPECT_TRUE(Game().IsFullScreen());
    // A frame between the two confirms lets the pending window restore complete before the second
    // switch.
    Frame(*panel_);
    TapFrame(*panel_, kEnter);
    EXPECT_FALSE(Game().IsFullScreen());
    EXPECT_FALSE(Game().IsFullscreen());
}

} // namespace
