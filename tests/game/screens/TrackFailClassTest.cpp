/*
 * Tests for TrackFailClass, the panel shown when a track is failed, built over a race started by
 * PanelTest. Show is given whether a checkpoint was missed and the time taken: it picks which
 * reason line shows, sets the time text, stops the level's music and plays the failure sound. At
 * rest the panel offers a retry above a main menu item. Each way of confirming, by keys or by a
 * click, is checked against the level it requests and builds.
 */
#include "framework/JukeBox.h"
#include "game/screens/TrackFailClass.h"
#include "tests/game/screens/PanelFixture.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using Input::EngineKey::kDown;
using Input::EngineKey::kEnter;
using Input::EngineKey::kUp;

// Start is expected to leave every one of these at zero opacity; Show then lights all of them but
// one reason line and nextlevel.
constexpr std::array<const char*, 10> kFailObjects{"trackfail", "trackFailText", "trackClear", "trackClearTiming",
                                               "slowText",  "cpText",        "selector",   "retry",
                                               "mainMenu",  "nextlevel"};

class TrackFail : public KelTest::PanelTest
{
protected:
    void Start()
    {
        // Unlike TrackClear's Start, this one does not check that the objects exist before
        // creating the panel.
        StartPanelRace();
        panel_ = new TrackFailClass();
        panel_->Initialize();
    }
    void StartWaiting()
    {
        Start();
        panel_->Show(false, 1000.0f);
        ASSERT_GT(FramesUntil(*panel_, "WAIT_FOR_INPUT"), 0);
    }
    int Selection() const { return panel_->GetMenu().GetSelection(); }

    Core::SmartPointer<TrackFailClass> panel_;
};

TEST_F(TrackFail, ShowGivesTheReasonAndTheTimeStopsTheMusicAndPlaysTheFailure)
{
    const struct
    {
        bool missed;
        float time;
        const char* shown;
        const char* hidden;
        const char* text;
    } cases[] = {{true, 20000.0f, "cpText", "slowText", "00:20:00"},
                 {false, 83456.7f, "slowText", "cpText", "01:23:45"}};
    for (const auto& c : cases) {
        Start();
        for (const char* name : kFailObjects)
            EXPECT_EQ(Opacity(name), 0.0f) << name;
        const Kelvane::JukeBox* music = Game().GetCurrentLevel()->GetJukeBox();
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->IsPlaying());

        panel_->Show(c.missed, c.time);
        Frame(*panel_);
        EXPECT_EQ(panel_->GetMachine().GetCurrentStateName(), "SLIDE_DOWN");
        EXPECT_EQ(Opacity(c.shown), 1.0f) << c.shown;
        EXPECT_EQ(Opacity(c.hidden), 0.0f) << c.hidden;
        EXPECT_EQ(Text("trackClearTiming")->GetText(), c.text);
        for (const char* name : {"trackfail", "trackFailText", "trackClear", "trackClearTiming", "selector", "retry",
                                 "mainMenu"})
            EXPECT_EQ(Opacity(name), 1.0f) << name;
        EXPECT_EQ(Opacity("nextlevel"), 0.0f);
        EXPECT_FALSE(music->IsPlaying());
        EXPECT_EQ(Count("trackFail", NamedSoundAction::kPlay), 1);
        // Cleared so that the next case's single "trackFail" sound is counted by itself.
        sounds_.clear();
    }
}

TEST_F(TrackFail, AtRestRetryIsChosenAboveMainMenu)
{
    Start();
    panel_->Show(false, 1000.0f);
    Frame(*panel_);
    // Counted from the first frame after Show, the slide reaches WAIT_FOR_INPUT after exactly one
    // second of updates.
    EXPECT_EQ(FramesUntil(*panel_, "WAIT_FOR_INPUT"), KelTest::UpdatesIn(1.0));
    EXPECT_NEAR(Offset("retry").x, 0.0f, 0.01f);
    EXPECT_NEAR(Offset("retry").y, -50.0f, 0.01f);
    EXPECT_NEAR(Offset("mainMenu").y, -113.0f, 0.01f);
    EXPECT_NEAR(Offset("selector").y, -50.0f, 0.01f);
    // Here the title rests at 107 above the centre, where TrackClear's rests at 0.
    EXPECT_NEAR(Offset("trackfail").y, 107.0f, 0.01f);
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(Selection(), 0);

    TapFrame(*panel_, kUp);
    EXPECT_EQ(Selection(), 0);
    // One Up at the top and two Downs make three "selection" restarts, and the selection stops at
    // 1, the last item.
    Taps(*panel_, kDown, 2);
    EXPECT_EQ(Selection(), 1);
    EXPECT_EQ(Restarts("selection"), 3);
}

TEST_F(TrackFail, HoverChoosesTheFirstButtonHoldingTheCursor)
{
    StartWaiting();
    ExpectHover(*panel_, KelTest::kTwoButtonHover);
    EXPECT_EQ(panel_->GetMachine().GetCurrentStateName(), "WAIT_FOR_INPUT");
}

TEST_F(TrackFail, EnterRetriesOrGoesToTheMenuAndAClickActsOneFrameLater)
{
    const struct
    {
        bool down;
        bool click;
        unsigned built;
    } cases[] = {{false, false, 2}, {true, false, 1}, {false, true, 2}, {true, true, 1}};
    for (const auto& c : cases) {
        StartWaiting();
        if (c.click) {
            // The cursor at y 180 is over main menu and at y 250 over retry; the click's action
            // only follows one frame later.
            MoveFrame(*panel_, 400, c.down ? 180 : 250);
            ClickFrame(*panel_);
            EXPECT_EQ(RequestedLevel(), -1);
            Frame(*panel_);
        } else {
            if (c.down)
                TapFrame(*panel_, kDown);
            TapFrame(*panel_, kEnter);
        }
        EXPECT_EQ(Restarts("enter"), 1);
        EXPECT_EQ(RequestedLevel(), static_cast<int>(c.built)) << c.down << c.click;
        // Confirming hides the cursor whichever way it was done.
        EXPECT_FALSE(CursorShown());
        Harness().Step();
        EXPECT_EQ(Game().GetCurrentLevelIndex(), c.built);
        sounds_.clear();
    }
}

} // namespace
