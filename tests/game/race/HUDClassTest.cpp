/*
 * Checks HUDClass against a running race's content. Once StartCountdown is called, the countdown
 * steps through THREE, TWO, ONE and IDLE, easing each digit sprite's opacity and scale over one
 * second of fixed updates. The setters write formatted text into the named texts, and Write and
 * Read carry the countdown across a stream. A HUD initialized with none of these objects still
 * runs. Each fixture test builds its own HUDClass and initializes it once the race's objects
 * exist.
 */
#include "core/MemoryFile.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/race/HUDClass.h"
#include "tests/support/RaceTestContent.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using KelTest::RaceTest;

using KelTest::kDt;

// Each digit's second of updates.
constexpr int kDigitUpdates = KelTest::UpdatesIn(1.0);

class Countdown : public RaceTest
{
protected:
    void SetUp() override
    {
        StartRace();
        // Two frames bring the race level in, so its digit sprites and texts can be found by name
        // before Initialize.
        Harness().Step(2);
        for (std::size_t i = 0; i < digits_.size(); ++i) {
            digits_[i] = FindObjectByName<MountedSpriteClass>(KelTest::kDigitNames[i]);
            ASSERT_NE(digits_[i], nullptr);
        }
        hud_.Initialize();
    }

    std::string Current() const { return hud_.GetCountdown().GetCurrentStateName(); }

    HUDClass hud_;
    // "three", "two", "one".
    std::array<MountedSpriteClass*, 3> digits_{};
};

// Each digit shows for exactly a second of updates, the next one from the
// update after; none after the third second.
TEST_F(Countdown, EachDigitFadesAndShrinksForOneSecond)
{
    // Before the countdown starts, every digit is hidden at 1.5 scale.
    for (MountedSpriteClass* digit : digits_) {
        EXPECT_EQ(digit->GetOpacity(), 0.0f);
        EXPECT_EQ(digit->GetScaleX(), 1.5f);
        EXPECT_EQ(digit->GetScaleY(), 1.5f);
    }
    EXPECT_EQ(FindObjectByName<Kelvane::Text>("debugText")->GetOpacity(), 0.0f);

    hud_.StartCountdown();
    const char* states[] = {"THREE", "TWO", "ONE"};
    // 200 updates cover all three digits and some idle ones after; at 60 updates a second that is
    // 180 and 20.
    for (int update = 1; update <= 200; ++update) {
        hud_.Update(kDt);
        // Index of the digit on show: with kDigitUpdates at 60, updates 1 to 60 give 0 and update
        // 61 gives 1.
        const int shown = (update - 1) / kDigitUpdates;
        if (shown >= 3) {
            EXPECT_EQ(Current(), "IDLE") << update;
            continue;
        }
        ASSERT_EQ(Current(), states[shown]) << update;
        // Fraction of the current digit's second reached by this update, from 1/kDigitUpdates on
        // its first update to 1 on its last; the checks below compare floats exactly, so the HUD
        // must compute these same values.
        const auto t = static_cast<float>(static_cast<double>(update - shown * kDigitUpdates) / kDigitUpdates);
        const MountedSpriteClass& digit = *digits_[static_cast<std::size_t>(shown)];
        EXPECT_EQ(digit.GetOpacity(), EaseOutCubic(t, 1.0f, 1.0f, 0.0f)) << update;
        EXPECT_EQ(digit.GetScaleX(), EaseOutCubic(t, 1.0f, 1.5f, 0.0f)) << update;
        EXPECT_EQ(digit.GetScaleY(), EaseOutCubic(t, 1.0f, 1.5f, 0.0f)) << update;
        EXPECT_EQ(digit.GetBaseScaleX(), EaseOutCubic(t, 1.0f, 1.0f, 0.5f)) << update;
        EXPECT_EQ(digit.GetBaseScaleY(), EaseOutCubic(t, 1.0f, 1.0f, 0.5f)) << update;
        // The digit before has been left.
        if (shown > 0) {
            EXPECT_EQ(digits_[static_cast<std::size_t>(shown - 1)]->GetOpacity(), 0.0f) << update;
        }
    }
    EXPECT_EQ(digits_[2]->GetOpacity(), 0.0f);
}

TEST_F(Countdown, NeverStartedItStaysIdleAndTouchesNoDigit)
{
    // A value the countdown would overwrite, so it shows whether any digit was touched.
    for (MountedSpriteClass* digit : digits_)
        digit->SetOpacity(0.3f);
    for (int update = 0; update < 200; ++update)
        hud_.Update(kDt);
    EXPECT_EQ(Current(), "IDLE");
    for (MountedSpriteClass* digit : digits_) {
        EXPECT_EQ(digit->GetOpacity(), 0.3f);
        EXPECT_EQ(digit->GetScaleX(), 1.5f);
    }
}

TEST_F(Countdown, ALongFrameSkipsNoDigit)
{
    hud_.StartCountdown();
    hud_.Update(kDt);
    // After a 1.5 s update the countdown is still at THREE, and each further 1.5 s update moves it
    // just one state.
    hud_.Update(1.5f);
    EXPECT_EQ(Current(), "THREE");
    for (const char* state : {"TWO", "ONE", "IDLE"}) {
        hud_.Update(1.5f);
        EXPECT_EQ(Current(), state);
    }
}

TEST_F(Countdown, TheSettersFillTheirTexts)
{
    // -1 shows as dashes; times truncate to hundredths, 61234 ms giving 01:01:23, and minutes may
    // pass two digits, 6000000 ms giving 100:00:00.
    hud_.SetBestTiming(-1);
    hud_.SetTiming(0);
    hud_.SetGoldTiming(61234);
    hud_.SetSilverTiming(83456);
    hud_.SetBronzeTiming(6000000);
    hud_.SetLevelNumber(7);
    hud_.SetCollectedCheckPoints(2);
    hud_.SetTotalCheckPoints(12);
    const std::pair<const char*, const char*> shown[] = {
        {"bestTimingText", "--:--:--"},        {"timingText", "00:00:00"},     {"goldTimingText", "01:01:23"},
        {"silverTimingText", "01:23:45"},      {"bronzeTimingText", "100:00:00"}, {"levelNumberText", "7"},
        {"collectedCheckPointText", "2"},      {"totalCheckPointText", "12"}};
    for (const auto& [name, text] : shown)
        EXPECT_EQ(FindObjectByName<Kelvane::Text>(name)->GetText(), text) << name;
}

// The machine and the time of the digit it shows: read back mid-digit, the
// countdown shows the digit as far faded and moves on on the same update.
TEST_F(Countdown, AStreamCarriesTheMachineAndTheTimeOfItsDigit)
{
    hud_.StartCountdown();
    // Seventy updates leave the countdown partway through TWO, so both the state and its elapsed
    // time must survive the stream.
    for (int update = 0; update < 70; ++update)
        hud_.Update(kDt);
    Core::MemoryFile file;
    hud_.Write(file);
    HUDClass read;
    read.Read(file);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_EQ(read.GetCountdown().GetCurrentStateName(), "TWO");
    // The read countdown answers to the HUD it was read into, not to hud_.
    EXPECT_EQ(read.GetCountdown().GetOwner(), &read);
    EXPECT_EQ(read.GetCountdownTime(), hud_.GetCountdownTime());
    for (int update = 70; update < 200; ++update) {
        hud_.Update(kDt);
        read.Update(kDt);
        ASSERT_EQ(read.GetCountdown().GetCurrentStateName(), Current()) << update;
    }
}

// The content builder adds nothing, so none of the HUD's texts or digits exist; every setter and a
// whole countdown run without them.
TEST_F(RaceTest, WithoutItsTextsTheHUDDoesNothing)
{
    StartRace(2, [](MyLevelFactory&, unsigned) {});
    Harness().Step(2);
    HUDClass hud;
    hud.Initialize();
    hud.SetBestTiming(-1);
    hud.SetTiming(0);
    hud.SetGoldTiming(1);
    hud.SetSilverTiming(1);
    hud.SetBronzeTiming(1);
    hud.SetLevelNumber(7);
    hud.SetCollectedCheckPoints(1);
    hud.SetTotalCheckPoints(1);
    hud.StartCountdown();
    for (int update = 0; update < 200; ++update)
        hud.Update(kDt);
    EXPECT_EQ(hud.GetCountdown().GetCurrentStateName(), "IDLE");
}

} // namespace
