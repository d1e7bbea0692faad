#pragma once

#include "core/SmartPointer.h"
#include "framework/Level.h"
#include "framework/StateMachine.h"
#include "framework/StepTime.h"

namespace Kelvane {
class Sprite;
}

class SplashScreenClass;

// Seven states from "FADE_IN_HARBROOK" to "MENU", each timed.
Core::SmartPointer<Kelvane::StateMachine<SplashScreenClass>> BuildSplashScreenSM(SplashScreenClass* owner);

// The level "splash": the maker's logo with the notice, then the team logo,
// each fading in and out with its intro sound, then "loading" and the menu.
// Enter, Space or Escape held, or the left or right button held, skips to
// the menu at once. Sprites the content lacks are skipped.
class SplashScreenClass : public Kelvane::Level
{
    KEL_CREATABLE_CLASS(SplashScreenClass, "SplashScreenClass")

    SplashScreenClass();

    // The level, then the machine.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // Neither runs the level's script hooks.
    void OnStart() override;
    void Update(float dt) override;

    const Kelvane::StateMachine<SplashScreenClass>& GetMachine() const { return *splashScreenSM_; }

private:
    friend Core::SmartPointer<Kelvane::StateMachine<SplashScreenClass>> BuildSplashScreenSM(SplashScreenClass* owner);

    // "loading" shown, the rest hidden, the menu requested.
    void ShowLoading() const;

    static void ResetTimer(SplashScreenClass& splash, float dt);
    static void AdvanceTimer(SplashScreenClass& splash, float dt);
    static void StartLogo(SplashScreenClass& splash, float dt);
    static void StartTeam(SplashScreenClass& splash, float dt);
    static void EnterMenu(SplashScreenClass& splash, float dt);
    template <bool teamLogo, bool fadeIn>
    static void Fade(SplashScreenClass& splash, float dt);
    // A phase of that many seconds lasts that many updates' worth.
    template <const float& seconds>
    static bool IsTimeUp(SplashScreenClass& splash, float dt);

    Core::SmartPointer<Kelvane::StateMachine<SplashScreenClass>> splashScreenSM_;
    Kelvane::StepTime timer_;
    // Not owned: the level's layers hold them.
    Kelvane::Sprite* logo_ = nullptr;
    Kelvane::Sprite* teamLogo_ = nullptr;
    Kelvane::Sprite* notice_ = nullptr;
    Kelvane::Sprite* loading_ = nullptr;
};
