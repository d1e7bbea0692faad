/*
 * Runs the failure panel of a race through a five-state table machine. It stays in IDLE until Show
 * records whether a checkpoint was missed and the time, and then forces SLIDE_DOWN. Entering that
 * state writes the time, shows a single reason text, places the buttons and the selector, begins
 * the slide and stops the level's music. After kPanelDropSeconds the menu waits for a confirm that
 * either restarts the level or goes to the menu level. Initialize must run before Show so that the
 * slide finds its objects.
 */
#include "game/screens/TrackFailClass.h"

#include "framework/Game.h"
#include "framework/JukeBox.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/common/NamedSounds.h"
#include "game/common/StateMachineTable.h"

#include <array>
#include <cmath>

namespace {

// These values are the SetItems order used in Initialize; retry, index 0, is also the preset
// selection.
enum FailedItem
{
    kFailedRetry = 0,
    kFailedMainMenu = 1,
};

} // namespace

Core::SmartPointer<Kelvane::StateMachine<TrackFailClass>> BuildTrackFailedSM(TrackFailClass* owner)
{
    using P = TrackFailClass;
    static constexpr std::array<StateRow<P>, 5> kStates{{
        // name             enter                update                                         exit            min
        {"RETRY", &P::Retry, nullptr, nullptr, 0.0f},
        {"GO_BACK", &P::GoBack, nullptr, nullptr, 0.0f},
        {"WAIT_FOR_INPUT", &P::EnterFirstItem, &P::UpdateInput, &P::LeaveInput, 0.0f},
        {"SLIDE_DOWN", &P::EnterSlide, &P::Slide<kPanelDropSeconds, kPanelUpShift, kPanelDownShift>, nullptr, 0.0f},
        {"IDLE", nullptr, nullptr, nullptr, 0.0f},
    }};
    // IDLE leaves only through Show's SetState, since its condition is Never; the two
    // WAIT_FOR_INPUT rows each test their own item.
    static constexpr std::array<TransitionRow<P>, 4> kTransitions{{
        // from             to             condition                          hold
        {"WAIT_FOR_INPUT", "GO_BACK", &P::ConfirmedWithSound<kFailedMainMenu>, 0.0f},
        {"WAIT_FOR_INPUT", "RETRY", &P::ConfirmedWithSound<kFailedRetry>, 0.0f},
        {"SLIDE_DOWN", "WAIT_FOR_INPUT", &P::TimerUp<kPanelDropSeconds>, 0.0f},
        {"IDLE", "SLIDE_DOWN", &Never<P>, 0.0f},
    }};
    static_assert(IsCompleteMachine<P>(kStates, kTransitions, "IDLE"));
    return BuildStateMachine<P>("trackFailedSM", kStates, kTransitions, "IDLE", owner);
}

TrackFailClass::TrackFailClass()
    : MenuPanel(BuildTrackFailedSM(this))
{
}

void TrackFailClass::Initialize()
{
    titleSprite_ = FindObjectByName<MountedSpriteClass>("trackfail");
    titleText_ = FindObjectByName<MountedTextClass>("trackFailText");
    // The background and the time text use the same object names as the clear panel: "trackClear"
    // and "trackClearTiming".
    background_ = FindObjectByName<MountedSpriteClass>("trackClear");
    timingText_ = FindObjectByName<MountedTextClass>("trackClearTiming");
    slowText_ = FindObjectByName<MountedTextClass>("slowText");
    missedText_ = FindObjectByName<MountedTextClass>("cpText");
    selector_ = FindObjectByName<MountedSpriteClass>("selector");
    retryButton_ = FindObjectByName<MountedSpriteClass>("retry");
    mainMenuButton_ = FindObjectByName<MountedSpriteClass>("mainMenu");
    nextLevelSprite_ = FindObjectByName<MountedSpriteClass>("nextlevel");
    // The slide moves these nine objects, the same count as MenuPanel's template argument;
    // "nextlevel" is left out and stays hidden.
    slide_.objects = {titleSprite_, titleText_, background_,  timingText_,    slowText_,
                      missedText_,  selector_,  retryButton_, mainMenuButton_};
    SetOpacities({nextLevelSprite_}, 0.0f);
    for (const PanelObject& object : slide_.objects)
        object.SetOpacity(0.0f);
    menu_.SetItems({retryButton_, mainMenuButton_});
    menu_.SetSelector(selector_);
    menu_.SetSelection(kFailedRetry);
    menu_.TakeCursorPosition();
}

void TrackFailClass::Update(float dt)
{
    // Mouse tracking runs before the machine step, so the confirm checks come after it.
    menu_.TrackMouse();
    machine_->Update(dt);
}

void TrackFailClass::Show(bool missed, float time)
{
    missed_ = missed;
    time_ = time;
    machine_->SetState("SLIDE_DOWN");
}

// RETRY and GO_BACK have no exits; each enter hook hands control to the game.
void TrackFailClass::Retry(TrackFailClass&, float)
{
    Kelvane::Game::GetInstance()->RestartLevel();
}

void TrackFailClass::GoBack(TrackFailClass&, float)
{
    Kelvane::Game::GetInstance()->GoToLevel("menu");
}

void TrackFailClass::EnterSlide(TrackFailClass& panel, float)
{
    // Zeroed so that Slide and TimerUp<kPanelDropSeconds> measure the drop from this point.
    panel.slideTimer_ = Kelvane::StepTime();
    if (panel.timingText_)
        panel.timingText_->SetText(FormatTiming(static_cast<int>(std::trunc(panel.time_))));
    SetOpacities({panel.titleSprite_, panel.titleText_, panel.background_, panel.timingText_}, 1.0f);
    // Only one reason appears, the checkpoint text when missed_ and the slow text otherwise;
    // Initialize hid both.
    SetOpacities({panel.missed_ ? panel.missedText_ : panel.slowText_}, 1.0f);
    SetOpacities({panel.selector_, panel.retryButton_, panel.mainMenuButton_}, 1.0f);
    // Retry starts at the upper offset together with the selector, which fits retry being the
    // preset selection; main menu starts at the lower one.
    PanelObject(panel.retryButton_).SetMountOffset({0.0f, kUpperButtonDropY});
    PanelObject(panel.mainMenuButton_).SetMountOffset({0.0f, kLowerButtonDropY});
    panel.menu_.PlaceSelector(kSelectorDropY);
    PanelObject(panel.selector_).SetMountOffset({0.0f, kUpperButtonDropY});
    panel.slide_.Begin();
    // The music stops only when a current level with a jukebox exists; the fail sound plays in
    // every case.
    if (Kelvane::Level* level = Kelvane::Game::GetInstance()->GetCurrentLevel()) {
        if (Kelvane::JukeBox* jukeBox = level->GetJukeBox())
            jukeBox->StopMusic();
    }
    PlayNamedSound("trackFail");
}
