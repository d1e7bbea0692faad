#include "core/MemoryFile.h"
#include "game/screens/TrackClearClass.h"
#include "tests/game/screens/PanelFixture.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using KelTest::kPanelDt;
using Input::EngineKey::kDown;
using Input::EngineKey::kEnter;
using Input::EngineKey::kUp;

// Start asserts that each of these names exists before any test checks their opacity.
constexpr std::array<const char*, 11> kClearObjects{"trackClear",  "goldMedal",        "silverMedal", "bronzeMedal",
                                               "trackCleared", "newBestTiming",    "trackClearTiming",
                                               "selector",    "nextlevel",        "retry",       "mainMenu"};
// In the order Show lights them: medal 1 lights index 0, medal 2 index 1 and medal 3 index 2.
constexpr std::array<const char*, 3> kMedals{"goldMedal", "silverMedal", "bronzeMedal"};

// Tests for TrackClearClass, the panel shown when a track is finished, built over a started race
// from PanelTest. Start creates and initializes a fresh panel, and StartWaiting also shows it and
// runs frames until it rests in WAIT_FOR_INPUT. The tests check which medal and lines Show lights,
// the one-second slide and where its objects end up, keyboard and mouse choice between the next
// level and a retry, the level that a confirmation requests, and a stream round trip and a clone
// of the panel's state machine.
class TrackClear : public KelTest::PanelTest
{
protected:
    void Start(unsigned index = 2)
    {
        StartPanelRace(index);
        for (const char* name : kClearObjects)
            ASSERT_TRUE(Exists(name)) << name;
        // The SmartPointer takes the new panel, so each Start in a loop replaces the panel of the
        // case before.
        panel_ = new TrackClearClass();
        panel_->Initialize();
    }
    // Shown and slid to rest, waiting for input.
    void StartWaiting(unsigned index = 2)
    {
        Start(index);
        // Medal 1, no new best, and a time of 1000.
        panel_->Show(1, false, 1000.0f);
        ASSERT_GT(FramesUntil(*panel_, "WAIT_FOR_INPUT"), 0);
    }
    int Selection() const { return panel_->GetMenu().GetSelection(); }

    Core::SmartPointer<TrackClearClass> panel_;
};

TEST_F(TrackClear, InitializeHidesEveryObject)
{
    Start();
    for (const char* name : kClearObjects)
        EXPECT_EQ(Opacity(name), 0.0f) << name;
    EXPECT_EQ(panel_->GetMachine().GetCurrentStateName(), "IDLE");
    Frame(*panel_, 10);
    EXPECT_EQ(panel_->GetMachine().GetCurrentStateName(), "IDLE");
}

TEST_F(TrackClear, ShowLightsTheMedalWonAndTheNewBestLineOnlyWhenAsked)
{
    const struct
    {
        int medal;
        bool newBest;
        int lit;
    } cases[] = {{1, true, 0}, {2, false, 1}, {3, false, 2}, {0, true, -1}};
    for (const auto& c : cases) {
        Start();
        panel_->Show(c.medal, c.newBest, 83456.7f);
        Frame(*panel_);
        EXPECT_EQ(panel_->GetMachine().GetCurrentStateName(), "SLIDE_DOWN");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Sprite(kMedals[i])->GetOpacity(), i == c.lit ? 1.0f : 0.0f) << c.medal << kMedals[i];
        EXPECT_EQ(Text("newBestTiming")->GetOpacity(), c.newBest ? 1.0f : 0.0f) << c.medal;
        // 83456.7 is read as milliseconds: 83 seconds gives 01 minute 23 seconds, and the 456.7 ms
        // left over shows as 45 hundredths, so the digits beyond the hundredths are dropped.
        EXPECT_EQ(Text("trackClearTiming")->GetText(), "01:23:45");
        for (const char* shown : {"trackCleared", "trackClear", "trackClearTiming", "selector", "nextlevel", "retry"})
            EXPECT_EQ(Opacity(shown), 1.0f) << shown;
        EXPECT_EQ(Sprite("mainMenu")->GetOpacity(), 0.0f);
        EXPECT_EQ(Count("trackClear", NamedSoundAction::kPlay), 1);
        // sounds_ lives on the fixture and keeps growing across cases, so it is cleared to keep
        // each case's count at one.
        sounds_.clear();
    }
}

TEST_F(TrackClear, TheSlideRestsAfterOneSecondAndInputWaitsForTheNextFrame)
{
    Start();
    panel_->Show(1, false, 1000.0f);
    Frame(*panel_);
    ASSERT_EQ(panel_->GetMachine().GetCurrentStateName(), "SLIDE_DOWN");
    EXPECT_EQ(Sprite("selector")->GetPositionY(), 676.0f);
    EXPECT_FALSE(CursorShown());
    // Counted from the first SLIDE_DOWN frame above, the slide reaches rest after exactly one
    // second of updates; only then does the cursor show.
    EXPECT_EQ(FramesUntil(*panel_, "WAIT_FOR_INPUT"), KelTest::UpdatesIn(1.0));
    EXPECT_NEAR(Offset("nextlevel").x, 0.0f, 0.01f);
    EXPECT_NEAR(Offset("nextlevel").y, -50.0f, 0.01f);
    EXPECT_NEAR(Offset("retry").y, -113.0f, 0.01f);
    EXPECT_NEAR(Offset("selector").y, -50.0f, 0.01f);
    EXPECT_NEAR(Offset("trackClear").y, 0.0f, 0.01f);
    EXPECT_NEAR(Offset("trackClearTiming").x, -89.0f, 0.01f);
    EXPECT_NEAR(Offset("trackClearTiming").y, 13.0f, 0.01f);
    EXPECT_TRUE(CursorShown());
    EXPECT_EQ(Selection(), 0);

    // Confirming the first item leaves WAIT_FOR_INPUT on the same frame and hides the cursor.
    TapFrame(*panel_, kEnter);
    EXPECT_NE(panel_->GetMachine().GetCurrentStateName(), "WAIT_FOR_INPUT");
    EXPECT_FALSE(CursorShown());
}

TEST_F(TrackClear, UpAndDownStopAtTheEndsAndTheSelectorEasesOverHalfASecond)
{
    StartWaiting();
    const float restY = Offset("selector").y;
    // Up at the top keeps the selection at 0 but still restarts the "selection" sound, and the
    // selector does not move.
    TapFrame(*panel_, kUp);
    EXPECT_EQ(Selection(), 0);
    EXPECT_EQ(Restarts("selection"), 1);
    EXPECT_EQ(Offset("selector").y, restY);

    TapFrame(*panel_, kDown);
    EXPECT_EQ(Selection(), 1);
    EXPECT_EQ(Restarts("selection"), 2);
    const float retryY = Offset("retry").y;
    // EaseOutCubic takes elapsed seconds, duration, start and end, so at 0 seconds the selector is
    // still at the rest position of the first item.
    EXPECT_EQ(Offset("selector").y, EaseOutCubic(0.0f, 0.5f, restY, retryY));
    for (int frame = 1; frame < KelTest::UpdatesIn(0.5); ++frame) {
        Frame(*panel_);
        // frame / UpdatesIn(1.0) is the number of seconds passed, so the half-second ease ends
        // after UpdatesIn(0.5) frames.
        const auto t = static_cast<float>(static_cast<double>(frame) / KelTest::UpdatesIn(1.0));
        EXPECT_EQ(Offset("selector").y, EaseOutCubic(t, 0.5f, restY, retryY)) << frame;
    }
    // Two more frames let the ease finish, leaving the selector on the retry row.
    Frame(*panel_, 2);
    EXPECT_NEAR(Offset("selector").y, retryY, 0.01f);

    // Down at the bottom stays on item 1 and still plays the sound, now its third restart.
    TapFrame(*panel_, kDown);
    EXPECT_EQ(Selection(), 1);
    EXPECT_EQ(Restarts("selection"), 3);
    EXPECT_NEAR(Offset("selector").y, retryY, 0.01f);
}

TEST_F(TrackClear, HoverChoosesTheFirstButtonHoldingTheCursor)
{
    StartWaiting();
    ExpectHover(*panel_, KelTest::kTwoButtonHover);
    EXPECT_EQ(panel_->GetMachine().GetCurrentStateName(), "WAIT_FOR_INPUT");
}

TEST_F(TrackClear, AStillCursorIsIgnoredAndAClickConfirmsOneFrameLater)
{
    StartWaiting();
    // The cursor at (400, 160) is over the second item, so the selection moves to 1.
    MoveFrame(*panel_, 400, 160);
    ASSERT_EQ(Selection(), 1);
    TapFrame(*panel_, kUp);
    ASSERT_EQ(Selection(), 0);
    const int before = Restarts("selection");
    // A cursor that does not move must not choose its item again: the selection stays at 0 and no
    // sound plays.
    Frame(*panel_, 3);
    EXPECT_EQ(Selection(), 0);
    EXPECT_EQ(Restarts("selection"), before);

    // The click applies the hover at once, setting the selection to 1, but the level request only
    // comes on the next frame.
    ClickFrame(*panel_);
    EXPECT_EQ(Selection(), 1);
    EXPECT_EQ(RequestedLevel(), -1);
    Frame(*panel_);
    EXPECT_EQ(panel_->GetMachine().GetCurrentStateName(), "RESTART");
    // Retry requests the track that was started, 2 by default in Start.
    EXPECT_EQ(RequestedLevel(), 2);
    EXPECT_EQ(Restarts("enter"), 1);
}

TEST_F(TrackClear, EnterGoesToTheNextTrackToTheMenuAfterTheLastOrRetries)
{
    const struct
    {
        unsigned index;
        bool retry;
        unsigned built;
    } cases[] = {{5, false, 6}, {11, false, 1}, {5, true, 5}};
    for (const auto& c : cases) {
        StartWaiting(c.index);
        if (c.retry)
            TapFrame(*panel_, kDown);
        TapFrame(*panel_, kEnter);
        EXPECT_EQ(Restarts("enter"), 1) << c.index;
        EXPECT_EQ(RequestedLevel(), static_cast<int>(c.built)) << c.index;
        // One game step builds the requested level, checked through the current level index.
        Harness().Step();
        EXPECT_EQ(Game().GetCurrentLevelIndex(), c.built) << c.index;
        sounds_.clear();
    }
}

TEST_F(TrackClear, AStreamCarriesTheMachineAndACloneOwnsItsOwn)
{
    StartWaiting();
    Core::MemoryFile file;
    // The whole stream must be read back with no failure and no bytes left over, and the copy must
    // come back in the same state.
    panel_->Write(file);
    TrackClearClass read;
    read.Read(file);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_EQ(read.GetMachine().GetCurrentStateName(), "WAIT_FOR_INPUT");

    Core::SmartPointer<TrackClearClass> clone(static_cast<TrackClearClass*>(panel_->Clone()));
    // The clone's machine must belong to the clone and not to the panel it was cloned from.
    EXPECT_EQ(clone->GetMachine().GetOwner(), clone.Get());
    EXPECT_EQ(clone->GetMachine().GetCurrentStateName(), "WAIT_FOR_INPUT");
}

} // namespace
