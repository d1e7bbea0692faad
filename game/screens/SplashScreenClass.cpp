/*
 * Plays the splash level through a table-built state machine. First the maker's logo and the
 * notice fade in, hold and fade out, then the team logo does the same, and the last state shows
 * "loading" and asks for the menu level. Every enter hook zeroes the shared timer_, and the update
 * hooks advance it, with Fade also easing opacities from it. Each transition fires when timer_
 * reaches its phase length. Update steps the machine first and then polls the skip inputs.
 */
#include "game/screens/SplashScreenClass.h"

#include "framework/Game.h"
#include "framework/Sprite.h"
#include "game/common/GameInput.h"
#include "game/common/GameUtilities.h"
#include "game/common/NamedSounds.h"
#include "game/common/StateMachineTable.h"
#include "platform/EngineKeyTable.h"

#include <array>

namespace {

// Sets both the span of the eased curve in Fade and the IsTimeUp limit that ends each fade, so the
// two stay in step.
constexpr float kLogoFadeSeconds = 1.0f;
// Each logo stays fully shown this long between its fades.
constexpr float kLogoShownSeconds = 0.2f;
// Indices passed to IsMouseButtonPressed; index 1 is not checked.
constexpr int kLeftButton = 0;
constexpr int kRightButton = 2;

// Without a game instance the request is silently dropped.
void RequestMenu()
{
    if (Kelvane::Game* game = Kelvane::Game::GetInstance())
        game->GoToLevel("menu");
}

// Tests held state rather than a press edge, so as long as an input stays down, every update calls
// ShowLoading and requests the menu again.
bool IsSkipHeld()
{
    return IsKeyPressed(Input::EngineKey::kEnter) || IsKeyPressed(Input::EngineKey::kSpace) ||
           IsKeyPressed(Input::EngineKey::kEscape) || IsMouseButtonPressed(kRightButton) ||
           IsMouseButtonPressed(kLeftButton);
}

} // namespace

Core::SmartPointer<Kelvane::StateMachine<SplashScreenClass>> BuildSplashScreenSM(SplashScreenClass* owner)
{
    using S = SplashScreenClass;
    // The row order here does not matter; the transitions and the start state fix the sequence.
    // HARBROOK and TEAM only advance the timer, so their logo keeps the full opacity its fade-in
    // left. MENU has no update and no outgoing row.
    static constexpr std::array<StateRow<S>, 7> kStates{{
        // name               enter            update                  exit     min
        {"HARBROOK", &S::ResetTimer, &S::AdvanceTimer, nullptr, 0.0f},
        {"TEAM", &S::ResetTimer, &S::AdvanceTimer, nullptr, 0.0f},
        {"FADE_OUT_TEAM", &S::ResetTimer, &S::Fade<true, false>, nullptr, 0.0f},
        {"FADE_OUT_HARBROOK", &S::ResetTimer, &S::Fade<false, false>, nullptr, 0.0f},
        {"FADE_IN_TEAM", &S::StartTeam, &S::Fade<true, true>, nullptr, 0.0f},
        {"MENU", &S::EnterMenu, nullptr, nullptr, 0.0f},
        {"FADE_IN_HARBROOK", &S::StartLogo, &S::Fade<false, true>, nullptr, 0.0f},
    }};
    // Each logo takes 1 s in, 0.2 s shown and 1 s out, so MENU is entered after about 4.4 s of
    // accumulated dt.
    static constexpr std::array<TransitionRow<S>, 6> kTransitions{{
        // from                 to                   condition           hold
        {"FADE_IN_HARBROOK", "HARBROOK", &S::IsTimeUp<kLogoFadeSeconds>, 0.0f},
        {"HARBROOK", "FADE_OUT_HARBROOK", &S::IsTimeUp<kLogoShownSeconds>, 0.0f},
        {"FADE_OUT_HARBROOK", "FADE_IN_TEAM", &S::IsTimeUp<kLogoFadeSeconds>, 0.0f},
        {"FADE_IN_TEAM", "TEAM", &S::IsTimeUp<kLogoFadeSeconds>, 0.0f},
        {"TEAM", "FADE_OUT_TEAM", &S::IsTimeUp<kLogoShownSeconds>, 0.0f},
        {"FADE_OUT_TEAM", "MENU", &S::IsTimeUp<kLogoFadeSeconds>, 0.0f},
    }};
    // Compilation fails if IsCompleteMachine rejects these tables started from FADE_IN_HARBROOK.
    static_assert(IsCompleteMachine<S>(kStates, kTransitions, "FADE_IN_HARBROOK"));
    return BuildStateMachine<S>("splashScreenSM", kStates, kTransitions, "FADE_IN_HARBROOK", owner);
}

// The machine is built here, before OnStart has looked up any sprite.
SplashScreenClass::SplashScreenClass()
    : splashScreenSM_(BuildSplashScreenSM(this))
{
}

// timer_ and the sprite pointers are not written here.
void SplashScreenClass::Write(Core::File& file)
{
    Level::Write(file);
    splashScreenSM_->Write(file);
}

void SplashScreenClass::Read(Core::File& file)
{
    Level::Read(file);
    splashScreenSM_->Read(file);
}

void SplashScreenClass::OnStart()
{
    logo_ = FindObjectByName<Kelvane::Sprite>("harbrook_logo");
    notice_ = FindObjectByName<Kelvane::Sprite>("copyright");
    teamLogo_ = FindObjectByName<Kelvane::Sprite>("team_logo");
    loading_ = FindObjectByName<Kelvane::Sprite>("loading");
    // Every sprite starts transparent, so each logo first appears through its fade-in.
    for (Kelvane::Sprite* sprite : {logo_, notice_, teamLogo_, loading_})
        SetOpacityOf(sprite, 0.0f);
}

void SplashScreenClass::Update(float dt)
{
    // The machine steps before the skip check, so on a skipping frame the fade writes its
    // opacities first and ShowLoading then overrides them.
    splashScreenSM_->Update(*this, dt);
    if (IsSkipHeld())
        ShowLoading();
}

void SplashScreenClass::ShowLoading() const
{
    for (Kelvane::Sprite* sprite : {logo_, teamLogo_, notice_})
        SetOpacityOf(sprite, 0.0f);
    SetOpacityOf(loading_, 1.0f);
    RequestMenu();
}

// Enter hook of the holds and fade-outs; each phase is measured from zero, and both IsTimeUp and
// Fade read that value.
void SplashScreenClass::ResetTimer(SplashScreenClass& splash, float)
{
    splash.timer_ = Kelvane::StepTime();
}

void SplashScreenClass::AdvanceTimer(SplashScreenClass& splash, float dt)
{
    splash.timer_ += dt;
}

// Zeroes the timer like ResetTimer and starts the fade-in's sound once, on entry.
void SplashScreenClass::StartLogo(SplashScreenClass& splash, float)
{
    splash.timer_ = Kelvane::StepTime();
    PlayNamedSound("intro");
}

void SplashScreenClass::StartTeam(SplashScreenClass& splash, float)
{
    splash.timer_ = Kelvane::StepTime();
    PlayNamedSound("intro2");
}

// MENU has no outgoing row, so this runs once: "loading" is made visible before the menu level is
// requested.
void SplashScreenClass::EnterMenu(SplashScreenClass& splash, float)
{
    splash.timer_ = Kelvane::StepTime();
    SetOpacityOf(splash.loading_, 1.0f);
    RequestMenu();
}

// The team logo fades alone; the maker's logo and the notice together.
template <bool teamLogo, bool fadeIn>
void SplashScreenClass::Fade(SplashScreenClass& splash, float dt)
{
    splash.timer_ += dt;
    // The timer advances before easing, so even the first frame of a fade moves past its start
    // value; fadeIn selects the 0 to 1 or the 1 to 0 direction.
    const float opacity = EaseOutCubic(splash.timer_.Seconds(), kLogoFadeSeconds, fadeIn ? 0.0f : 1.0f, fadeIn ? 1.0f : 0.0f);
    if (teamLogo) {
        SetOpacityOf(splash.teamLogo_, opacity);
    } else {
        SetOpacityOf(splash.logo_, opacity);
        SetOpacityOf(splash.notice_, opacity);
    }
}

// The phase length is a reference template argument, so it must name a constant with linkage such
// as kLogoFadeSeconds; Reached compares timer_ with it.
template <const float& seconds>
bool SplashScreenClass::IsTimeUp(SplashScreenClass& splash, float)
{
    return splash.timer_.Reached(seconds);
}
