/*
 * Drives the race HUD: setters write formatted timings and counts into text objects found by name,
 * and a table-built state machine plays the three-two-one countdown. Initialize must run before
 * the setters or the countdown show anything, since it finds the objects. StartCountdown sends the
 * machine to THREE, and each Update advances it. Each digit state restarts the shared
 * countdownTime_ on entry, eases its sprite each frame, moves on once the timer reaches one second
 * and hides its sprite on exit, ending in IDLE.
 */
#include "game/race/HUDClass.h"

#include "core/String.h"
#include "framework/SavedGameVersion.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/StateMachineTable.h"

#include <array>

namespace {

// Each digit shows for this long, shrinking from kDigitScale.
constexpr float kDigitSeconds = 1.0f;
constexpr float kDigitScale = 1.5f;
// On screen a digit shrinks to half its size through its base scale.
constexpr float kDigitEndBaseScale = 0.5f;

// A text the level lacks is skipped; every setter below relies on this.
void SetTextOf(Kelvane::Text* text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

} // namespace

// The tables are static and shared by every HUD. IDLE is both the starting and the final state,
// and its Never condition keeps it there until StartCountdown sets THREE. The static_assert checks
// the tables at compile time.
Core::SmartPointer<Kelvane::StateMachine<HUDClass>> BuildCountdownSM(HUDClass* owner)
{
    using H = HUDClass;
    static constexpr std::array<StateRow<H>, 4> kStates{{
        // name    enter                          update                            exit                          min
        {"ONE", &H::ShowDigit<&H::one_>, &H::AnimateDigit<&H::one_>, &H::HideDigit<&H::one_>, 0.0f},
        {"TWO", &H::ShowDigit<&H::two_>, &H::AnimateDigit<&H::two_>, &H::HideDigit<&H::two_>, 0.0f},
        {"THREE", &H::ShowDigit<&H::three_>, &H::AnimateDigit<&H::three_>, &H::HideDigit<&H::three_>, 0.0f},
        {"IDLE", nullptr, nullptr, nullptr, 0.0f},
    }};
    static constexpr std::array<TransitionRow<H>, 4> kTransitions{{
        // from    to      condition        hold
        {"THREE", "TWO", &H::DigitShown, 0.0f},
        {"TWO", "ONE", &H::DigitShown, 0.0f},
        {"ONE", "IDLE", &H::DigitShown, 0.0f},
        {"IDLE", "THREE", &Never<H>, 0.0f},
    }};
    static_assert(IsCompleteMachine<H>(kStates, kTransitions, "IDLE"));
    return BuildStateMachine<H>("countdownSM", kStates, kTransitions, "IDLE", owner);
}

// All three digits share countdownTime_, so entering a digit state restarts it for DigitShown.
template <Kelvane::Sprite* HUDClass::*digit>
void HUDClass::ShowDigit(HUDClass& hud, float)
{
    hud.countdownTime_ = Kelvane::StepTime();
    if (Kelvane::Sprite* sprite = hud.*digit)
        sprite->SetOpacity(1.0f);
}

// The timer advances before the sprite check, so a missing digit still moves the countdown on
// after one second. Only a MountedSpriteClass digit also eases its base scale, from 1 to 0.5.
template <Kelvane::Sprite* HUDClass::*digit>
void HUDClass::AnimateDigit(HUDClass& hud, float dt)
{
    hud.countdownTime_ += dt;
    const float t = hud.countdownTime_.Seconds();
    Kelvane::Sprite* sprite = hud.*digit;
    if (!sprite)
        return;
    sprite->SetOpacity(EaseOutCubic(t, kDigitSeconds, 1.0f, 0.0f));
    const float scale = EaseOutCubic(t, kDigitSeconds, kDigitScale, 0.0f);
    sprite->SetScaleX(scale);
    sprite->SetScaleY(scale);
    if (auto* mounted = dynamic_cast<MountedSpriteClass*>(sprite)) {
        const float baseScale = EaseOutCubic(t, kDigitSeconds, 1.0f, kDigitEndBaseScale);
        mounted->SetBaseScaleX(baseScale);
        mounted->SetBaseScaleY(baseScale);
    }
}

// Hiding on exit clears whatever opacity the last animated frame left.
template <Kelvane::Sprite* HUDClass::*digit>
void HUDClass::HideDigit(HUDClass& hud, float)
{
    if (Kelvane::Sprite* sprite = hud.*digit)
        sprite->SetOpacity(0.0f);
}

bool HUDClass::DigitShown(HUDClass& hud, float)
{
    return hud.countdownTime_.Reached(kDigitSeconds);
}

HUDClass::HUDClass()
    : countdownSM_(BuildCountdownSM(this))
{
}

// The cloned machine takes this HUD as owner; object pointers are not copied, so Initialize must
// run to find them.
HUDClass::HUDClass(const HUDClass& other)
    : Object(other)
    , countdownSM_(static_cast<Kelvane::StateMachine<HUDClass>*>(other.countdownSM_->Clone()))
{
    countdownSM_->SetOwner(this);
}

void HUDClass::Write(Core::File& file)
{
    countdownSM_->Write(file);
    countdownTime_.Write(file);
}

// A save from the previous format holds only the machine, so the timer keeps its value.
void HUDClass::Read(Core::File& file)
{
    countdownSM_->Read(file);
    if (!Kelvane::HoldsPreviousSavedGame(file))
        countdownTime_.Read(file);
}

// The digits start hidden and at the countdown's starting scale.
void HUDClass::Initialize()
{
    FindObjects();
    if (debugText_)
        debugText_->SetOpacity(0.0f);
    const std::array digits{three_, two_, one_};
    for (Kelvane::Sprite* digit : digits) {
        if (digit)
            digit->SetOpacity(0.0f);
    }
    for (Kelvane::Sprite* digit : digits) {
        if (digit) {
            digit->SetScaleX(kDigitScale);
            digit->SetScaleY(kDigitScale);
        }
    }
}

// Any name the level lacks leaves its pointer null.
void HUDClass::FindObjects()
{
    timingText_ = FindObjectByName<Kelvane::Text>("timingText");
    levelNumberText_ = FindObjectByName<Kelvane::Text>("levelNumberText");
    goldTimingText_ = FindObjectByName<Kelvane::Text>("goldTimingText");
    silverTimingText_ = FindObjectByName<Kelvane::Text>("silverTimingText");
    bronzeTimingText_ = FindObjectByName<Kelvane::Text>("bronzeTimingText");
    bestTimingText_ = FindObjectByName<Kelvane::Text>("bestTimingText");
    collectedCheckPointText_ = FindObjectByName<Kelvane::Text>("collectedCheckPointText");
    totalCheckPointText_ = FindObjectByName<Kelvane::Text>("totalCheckPointText");
    debugText_ = FindObjectByName<Kelvane::Text>("debugText");
    three_ = FindObjectByName<Kelvane::Sprite>("three");
    two_ = FindObjectByName<Kelvane::Sprite>("two");
    one_ = FindObjectByName<Kelvane::Sprite>("one");
}

// Each timing setter formats milliseconds with FormatTiming into its own text.
void HUDClass::SetTiming(int milliseconds)
{
    SetTextOf(timingText_, FormatTiming(milliseconds));
}

void HUDClass::SetGoldTiming(int milliseconds)
{
    SetTextOf(goldTimingText_, FormatTiming(milliseconds));
}

void HUDClass::SetSilverTiming(int milliseconds)
{
    SetTextOf(silverTimingText_, FormatTiming(milliseconds));
}

void HUDClass::SetBronzeTiming(int milliseconds)
{
    SetTextOf(bronzeTimingText_, FormatTiming(milliseconds));
}

void HUDClass::SetBestTiming(int milliseconds)
{
    SetTextOf(bestTimingText_, FormatTiming(milliseconds));
}

void HUDClass::SetLevelNumber(int number)
{
    SetTextOf(levelNumberText_, Core::IntToString(number));
}

void HUDClass::SetCollectedCheckPoints(int count)
{
    SetTextOf(collectedCheckPointText_, Core::IntToString(count));
}

void HUDClass::SetTotalCheckPoints(int count)
{
    SetTextOf(totalCheckPointText_, Core::IntToString(count));
}

// Goes to THREE from whichever state the machine is in, so a countdown can be restarted midway.
void HUDClass::StartCountdown()
{
    countdownSM_->SetState("THREE");
}

void HUDClass::Update(float dt)
{
    countdownSM_->Update(*this, dt);
}
