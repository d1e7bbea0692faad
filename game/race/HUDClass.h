#pragma once

#include "core/SmartPointer.h"
#include "framework/StateMachine.h"
#include "framework/StepTime.h"

#include <string>

namespace Kelvane {
class Sprite;
class Text;
}

class HUDClass;

// The countdown machine: "THREE", "TWO", "ONE" one second each, then "IDLE",
// which only StartCountdown leaves.
Core::SmartPointer<Kelvane::StateMachine<HUDClass>> BuildCountdownSM(HUDClass* owner);

// The race's head-up display: fills the texts the track content placed on
// the screen and plays the start countdown on the digit sprites "three",
// "two" and "one", each fading and shrinking over one second. The race level
// holds it as a member; a saved game stores its countdown: the machine and
// the time of the digit it shows.
class HUDClass : public Core::Object
{
    KEL_CLASS(HUDClass, "HUDClass")

    HUDClass();
    // A clone of the machine, owned by the copy; no text or sprite found yet.
    HUDClass(const HUDClass& other);

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // Finds the texts and digits; hides "debugText" and the digits.
    void Initialize();
    // Finds them only: after a load they show what they showed.
    void FindObjects();
    // Each does nothing when its text was not found. Times show "--:--:--"
    // when negative.
    void SetTiming(int milliseconds);
    void SetGoldTiming(int milliseconds);
    void SetSilverTiming(int milliseconds);
    void SetBronzeTiming(int milliseconds);
    void SetBestTiming(int milliseconds);
    void SetLevelNumber(int number);
    void SetCollectedCheckPoints(int count);
    void SetTotalCheckPoints(int count);

    // "THREE" is entered at the next Update.
    void StartCountdown();
    void Update(float dt);

    const Kelvane::StateMachine<HUDClass>& GetCountdown() const { return *countdownSM_; }
    // Seconds in the current digit's state.
    float GetCountdownTime() const { return countdownTime_.Seconds(); }

private:
    friend Core::SmartPointer<Kelvane::StateMachine<HUDClass>> BuildCountdownSM(HUDClass* owner);

    // The countdown's operations on one digit.
    template <Kelvane::Sprite* HUDClass::*digit>
    static void ShowDigit(HUDClass& hud, float dt);
    template <Kelvane::Sprite* HUDClass::*digit>
    static void AnimateDigit(HUDClass& hud, float dt);
    template <Kelvane::Sprite* HUDClass::*digit>
    static void HideDigit(HUDClass& hud, float dt);
    static bool DigitShown(HUDClass& hud, float dt);

    Core::SmartPointer<Kelvane::StateMachine<HUDClass>> countdownSM_;
    // Not owned: the level's layers hold them.
    Kelvane::Text* timingText_ = nullptr;
    Kelvane::Text* levelNumberText_ = nullptr;
    Kelvane::Text* goldTimingText_ = nullptr;
    Kelvane::Text* silverTimingText_ = nullptr;
    Kelvane::Text* bronzeTimingText_ = nullptr;
    Kelvane::Text* bestTimingText_ = nullptr;
    Kelvane::Text* collectedCheckPointText_ = nullptr;
    Kelvane::Text* totalCheckPointText_ = nullptr;
    Kelvane::Text* debugText_ = nullptr;
    Kelvane::StepTime countdownTime_;
    Kelvane::Sprite* three_ = nullptr;
    Kelvane::Sprite* two_ = nullptr;
    Kelvane::Sprite* one_ = nullptr;
};
