/*
 * Runs the in-race pause panel as a fifteen-state table machine whose three pages share one
 * selector and one timer: the main page, a quit box and an options page. Open forces SLIDE_DOWN.
 * The exit hooks of the fades reset the selection, and the transitions out of SLIDE_UP and
 * FADE_OUT read the selection left by the last confirm to pick their target. Update clears
 * resumeRequest_, makes Escape start SLIDE_UP while the panel is open, steps the machine, and
 * returns true on the frame in which RESUME was entered, which also closes the panel.
 */
#include "game/screens/TrackPauseClass.h"

#include "framework/Game.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/common/NamedSounds.h"
#include "game/common/StateMachineTable.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"

#include <array>

namespace {

// The selector's row in the quit box (yes).
constexpr float kYesRowY = -50.0f;
// Restarting shows dimmed in place of "Paused".
constexpr float kRestartingOpacity = 0.5f;

// The main page's items; the quit box's are yes 0 and no 1.
enum MainItem
{
    // These must match EnterMainPage's SetItems order, where options comes before quit.
    kResume = 0,
    kRestart = 1,
    kOptions = 2,
    kQuit = 3,
};
// These must match EnterQuitBox's SetItems order.
enum QuitItem
{
    kYes = 0,
    kNo = 1,
};

} // namespace

Core::SmartPointer<Kelvane::StateMachine<TrackPauseClass>> BuildTrackPauseSM(TrackPauseClass* owner)
{
    using P = TrackPauseClass;
    // RESTART and RESUME fall back to IDLE at once through Always rows, and YES has no outgoing
    // row. FADE_IN is reached both from the quit box and from the options page on the way back to
    // the main page.
    static constexpr std::array<StateRow<P>, 15> kStates{{
        // name                enter                   update                 exit               min
        {"IDLE", nullptr, nullptr, nullptr, 0.0f},
        {"RESTART", &P::Restart, nullptr, nullptr, 0.0f},
        {"RESUME", &P::RequestResume, nullptr, nullptr, 0.0f},
        {"FADE_IN_QUIT", &P::EnterQuitFadeIn, &P::FadeQuitBox<P::kHidden, P::kShown>, nullptr, 0.0f},
        {"SLIDE_DOWN", &P::EnterDrop, &P::Slide<P::kSlideSeconds, kPanelUpShift, kPanelDownShift>, nullptr, 0.0f},
        {"FADE_OUT_QUIT", &P::StartTimer, &P::FadeQuitBox<P::kShown, P::kHidden>, &P::ChooseQuit, 0.0f},
        {"FADE_IN", &P::StartTimer, &P::FadeMainPage<P::kHidden, P::kShown>, nullptr, 0.0f},
        {"QUIT", &P::EnterQuitBox, &P::UpdateInput, &P::LeaveInput, 0.0f},
        {"OPTIONS", &P::EnterOptionsPage, &P::UpdateOptionsPage, &P::LeaveInput, 0.0f},
        {"SELECTION", &P::EnterMainPage, &P::UpdateInput, &P::LeaveInput, 0.0f},
        {"SLIDE_UP", &P::StartTimer, &P::Slide<P::kSlideSeconds, kPanelDownShift, kPanelUpShift>, &P::HideSprites, 0.0f},
        {"FADE_OUT", &P::StartTimer, &P::FadeMainPage<P::kShown, P::kHidden>, &P::ChooseResume, 0.0f},
        {"FADE_IN_OPTIONS", &P::EnterOptionsFadeIn, &P::FadeOptions<P::kHidden, P::kShown>, nullptr, 0.0f},
        {"FADE_OUT_OPTIONS", &P::StartTimer, &P::FadeOptions<P::kShown, P::kHidden>, &P::LeaveOptions, 0.0f},
        {"YES", &P::GoToMenu, nullptr, nullptr, 0.0f},
    }};
    // Wherever two rows leave the same state, they test different items or selections, so at most
    // one can fire: the QUIT rows test no and yes, SLIDE_UP tests resume or restart, and FADE_OUT
    // tests quit or options.
    static constexpr std::array<TransitionRow<P>, 18> kTransitions{{
        // from                to                   condition                       hold
        {"IDLE", "SLIDE_DOWN", &Never<P>, 0.0f},
        {"RESTART", "IDLE", &Always<P>, 0.0f},
        {"RESUME", "IDLE", &Always<P>, 0.0f},
        {"FADE_IN_QUIT", "QUIT", &P::TimerUp<P::kFadeSeconds>, 0.0f},
        {"SLIDE_DOWN", "SELECTION", &P::TimerUp<P::kSlideSeconds>, 0.0f},
        {"FADE_OUT_QUIT", "FADE_IN", &P::TimerUp<P::kFadeSeconds>, 0.0f},
        {"FADE_IN", "SELECTION", &P::TimerUp<P::kFadeSeconds>, 0.0f},
        {"QUIT", "FADE_OUT_QUIT", &P::NoConfirmed, 0.0f},
        {"QUIT", "YES", &P::YesConfirmed, 0.0f},
        {"OPTIONS", "FADE_OUT_OPTIONS", &P::CancelConfirmed, 0.0f},
        {"SELECTION", "SLIDE_UP", &P::ResumeOrRestartConfirmed, 0.0f},
        {"SELECTION", "FADE_OUT", &P::OptionsOrQuitConfirmed, 0.0f},
        {"SLIDE_UP", "RESUME", &P::ResumeSlideDone, 0.0f},
        {"SLIDE_UP", "RESTART", &P::RestartSlideDone, 0.0f},
        {"FADE_OUT", "FADE_IN_QUIT", &P::QuitFadeDone, 0.0f},
        {"FADE_OUT", "FADE_IN_OPTIONS", &P::OptionsFadeDone, 0.0f},
        {"FADE_IN_OPTIONS", "OPTIONS", &P::TimerUp<P::kFadeSeconds>, 0.0f},
        {"FADE_OUT_OPTIONS", "FADE_IN", &P::TimerUp<P::kFadeSeconds>, 0.0f},
    }};
    static_assert(IsCompleteMachine<P>(kStates, kTransitions, "IDLE"));
    return BuildStateMachine<P>("trackPauseSM", kStates, kTransitions, "IDLE", owner);
}

TrackPauseClass::TrackPauseClass()
    : MenuPanel(BuildTrackPauseSM(this))
{
}

void TrackPauseClass::Initialize()
{
    background_ = FindObjectByName<MountedSpriteClass>("trackClear");
    resume_ = FindObjectByName<MountedSpriteClass>("resume");
    restart_ = FindObjectByName<MountedSpriteClass>("restart");
    quit_ = FindObjectByName<MountedSpriteClass>("quit");
    yes_ = FindObjectByName<MountedSpriteClass>("yes");
    no_ = FindObjectByName<MountedSpriteClass>("no");
    cancel_ = FindObjectByName<MountedSpriteClass>("cancel");
    options_ = FindObjectByName<MountedSpriteClass>("options");
    fullScreen_ = FindObjectByName<MountedSpriteClass>("fullscreen");
    sound_ = FindObjectByName<MountedSpriteClass>("audio");
    fullScreenCross_ = FindObjectByName<MountedSpriteClass>("cross1");
    soundCross_ = FindObjectByName<MountedSpriteClass>("cross2");
    selector_ = FindObjectByName<MountedSpriteClass>("selector");
    restartingText_ = FindObjectByName<MountedTextClass>("restarting");
    pausedText_ = FindObjectByName<MountedTextClass>("paused");
    pauseTitle_ = FindObjectByName<MountedTextClass>("pauseText");
    quitQuestion_ = FindObjectByName<MountedTextClass>("confirm");
    // Fifteen objects move with the slide; restartingText_ and pausedText_ are not among them.
    slide_.objects = {background_, resume_,     restart_,         quit_,       options_,
                      selector_,   yes_,        no_,              cancel_,     fullScreen_,
                      sound_,      fullScreenCross_, soundCross_, pauseTitle_, quitQuestion_};
    // All but the texts the race level shows in the middle of the view.
    for (const PanelObject& object : slide_.objects)
        object.SetOpacity(0.0f);
    menu_.SetSelector(selector_);
    // Resume is selected before the menu has any items; EnterMainPage supplies them when SELECTION
    // is entered.
    menu_.SetSelection(kResume);
    menu_.TakeCursorPosition();
    windowRestore_ = false;
}

void TrackPauseClass::Open()
{
    // The drop is forced from whatever state the machine is in.
    machine_->SetState("SLIDE_DOWN");
    open_ = true;
    // An Escape from the quit box left the question visible; the main page
    // never shows it.
    SetOpacities({quitQuestion_}, 0.0f);
}

bool TrackPauseClass::Update(float dt)
{
    // Cleared on every frame, so the return value is true only on the update in which RESUME's
    // enter hook ran.
    resumeRequest_ = false;
    menu_.TrackMouse();
    Kelvane::Game* game = Kelvane::Game::GetInstance();
    // Escape counts only while open_ is set and a game instance exists. Selecting resume makes
    // SLIDE_UP end in RESUME rather than RESTART, even after restart was confirmed.
    if (open_ && game && game->GetKeyboard()->IsTriggered(Input::EngineKey::kEscape)) {
        menu_.SetSelection(kResume);
        machine_->SetState("SLIDE_UP");
    }
    machine_->Update(dt);
    // A restart leaves open_ set, because only RESUME sets resumeRequest_.
    if (resumeRequest_)
        open_ = false;
    return resumeRequest_;
}

void TrackPauseClass::Restart(TrackPauseClass&, float)
{
    Kelvane::Game::GetInstance()->RestartLevel();
}

void TrackPauseClass::RequestResume(TrackPauseClass& panel, float)
{
    panel.resumeRequest_ = true;
    // A restart confirmed and then cancelled by Escape would leave
    // "Restarting" over the resumed race.
    SetOpacities({panel.restartingText_}, 0.0f);
}

void TrackPauseClass::EnterQuitFadeIn(TrackPauseClass& panel, float)
{
    // The selector moves to the yes row before it fades in, next to yes, which EnterQuitBox
    // preselects.
    panel.slideTimer_ = Kelvane::StepTime();
    panel.menu_.PlaceSelector(kYesRowY);
}

template <const float& from, const float& to>
void TrackPauseClass::FadeQuitBox(TrackPauseClass& panel, float dt)
{
    // The quit box's two items, its question and the selector all share one eased opacity; from
    // and to are the kHidden and kShown references.
    panel.slideTimer_ += dt;
    SetOpacities({panel.yes_, panel.no_, panel.quitQuestion_, panel.selector_},
                 EaseOutCubic(panel.slideTimer_.Seconds(), kFadeSeconds, from, to));
}

void TrackPauseClass::EnterDrop(TrackPauseClass& panel, float)
{
    panel.slideTimer_ = Kelvane::StepTime();
    // The main page is shown at full opacity and every quit-box and options sprite is hidden, so
    // the panel always opens on the main page, whichever page was showing before.
    SetOpacities({panel.background_, panel.resume_, panel.restart_, panel.quit_, panel.options_, panel.selector_,
                  panel.pauseTitle_},
                 1.0f);
    SetOpacities({panel.yes_, panel.no_, panel.cancel_, panel.fullScreen_, panel.sound_, panel.fullScreenCross_,
                  panel.soundCross_},
                 0.0f);
    panel.menu_.PlaceSelector(kSelectorDropY);
    panel.slide_.Begin();
    // Resume is preselected on every drop.
    panel.menu_.SetSelection(kResume);
    panel.menu_.SetSlide(kSelectorDropY, kSelectorDropY);
}

// Exit hook of FADE_OUT_QUIT: the main page fades back in with quit selected, the item that opened
// the box.
void TrackPauseClass::ChooseQuit(TrackPauseClass& panel, float)
{
    panel.menu_.SetSelection(kQuit);
}

template <const float& from, const float& to>
void TrackPauseClass::FadeMainPage(TrackPauseClass& panel, float dt)
{
    panel.slideTimer_ += dt;
    SetOpacities({panel.resume_, panel.restart_, panel.quit_, panel.options_, panel.selector_},
                 EaseOutCubic(panel.slideTimer_.Seconds(), kFadeSeconds, from, to));
}

// Replaces the menu's items with the two quit-box sprites, so QuitItem indices apply until
// EnterMainPage restores the main items.
void TrackPauseClass::EnterQuitBox(TrackPauseClass& panel, float)
{
    panel.menu_.SetItems({panel.yes_, panel.no_});
    panel.menu_.SetSelection(kYes);
    panel.menu_.SetSlide(kSelectorDropY, kSelectorDropY);
    panel.menu_.Enter();
}

void TrackPauseClass::EnterMainPage(TrackPauseClass& panel, float)
{
    // Runs every time SELECTION is entered and undoes EnterQuitBox's replacement; the selection is
    // kept as earlier hooks left it.
    panel.menu_.SetItems({panel.resume_, panel.restart_, panel.options_, panel.quit_});
    panel.menu_.Enter();
}

// Exit hook of SLIDE_UP; pauseTitle_, quitQuestion_ and the race texts are not in this list.
void TrackPauseClass::HideSprites(TrackPauseClass& panel, float)
{
    SetOpacities({panel.background_, panel.resume_, panel.restart_, panel.quit_, panel.yes_, panel.no_,
                  panel.cancel_, panel.options_, panel.fullScreen_, panel.sound_, panel.fullScreenCross_,
                  panel.soundCross_, panel.selector_},
                 0.0f);
}

// Exit hook of FADE_OUT: it runs after QuitFadeDone or OptionsFadeDone has already read quit or
// options, and then resets the selection to resume.
void TrackPauseClass::ChooseResume(TrackPauseClass& panel, float)
{
    panel.menu_.SetSelection(kResume);
}

// YES has no outgoing row, so the level change ends the panel.
void TrackPauseClass::GoToMenu(TrackPauseClass&, float)
{
    Kelvane::Game::GetInstance()->GoToLevel("menu");
}

// Uses plain Confirms, without the sound that the main page's checks play.
bool TrackPauseClass::NoConfirmed(TrackPauseClass& panel, float)
{
    return panel.menu_.Confirms(kNo);
}

bool TrackPauseClass::YesConfirmed(TrackPauseClass& panel, float)
{
    return panel.menu_.Confirms(kYes);
}

bool TrackPauseClass::ResumeOrRestartConfirmed(TrackPauseClass& panel, float)
{
    // Resume is checked first; through short-circuiting, restart is checked only when resume was
    // not confirmed.
    if (!panel.menu_.ConfirmsWithSound(kResume) && !panel.menu_.ConfirmsWithSound(kRestart))
        return false;
    // The selection shows which of the two matched; only a restart replaces "Paused" with the
    // dimmed "Restarting".
    if (panel.menu_.GetSelection() == kRestart) {
        SetOpacities({panel.restartingText_}, kRestartingOpacity);
        SetOpacities({panel.pausedText_}, 0.0f);
    }
    return true;
}

bool TrackPauseClass::OptionsOrQuitConfirmed(TrackPauseClass& panel, float)
{
    return panel.menu_.ConfirmsWithSound(kOptions) || panel.menu_.ConfirmsWithSound(kQuit);
}

// Both SLIDE_UP rows wait on the same timer, and the selection, set by the confirm or by Escape,
// decides which one fires.
bool TrackPauseClass::ResumeSlideDone(TrackPauseClass& panel, float dt)
{
    return panel.menu_.GetSelection() == kResume && TimerUp<kSlideSeconds>(panel, dt);
}

bool TrackPauseClass::RestartSlideDone(TrackPauseClass& panel, float dt)
{
    return panel.menu_.GetSelection() == kRestart && TimerUp<kSlideSeconds>(panel, dt);
}

// Both FADE_OUT rows share the fade timer; ChooseResume changes the selection only after one of
// them has fired.
bool TrackPauseClass::QuitFadeDone(TrackPauseClass& panel, float dt)
{
    return panel.menu_.GetSelection() == kQuit && TimerUp<kFadeSeconds>(panel, dt);
}

bool TrackPauseClass::OptionsFadeDone(TrackPauseClass& panel, float dt)
{
    return panel.menu_.GetSelection() == kOptions && TimerUp<kFadeSeconds>(panel, dt);
}
