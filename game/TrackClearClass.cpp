/*
 * Runs the track-cleared panel as a state machine. It waits in IDLE until Show stores the medal,
 * the new-best flag and the time, then jumps to SLIDE_DOWN, which reveals the panel and drops it
 * over kDropSeconds. WAIT_FOR_INPUT then hands input to the PanelMenu until the player confirms
 * Next level or Retry. Initialize must run before Show, since it finds the named objects, hides
 * them and sets up the menu. Update calls TrackMouse before the machine so the menu sees this
 * frame's mouse movement.
 */
#include "game/TrackClearClass.h"

#include "framework/Game.h"
#include "game/GameUtilities.h"
#include "game/MountedSpriteClass.h"
#include "game/MountedTextClass.h"
#include "game/NamedSounds.h"
#include "game/StateMachineTable.h"

#include <array>
#include <cmath>

namespace {

// The panel falls this far, in this long, onto its resting place.
constexpr float kDropHeight = 600.0f;
constexpr float kDropSeconds = 1.0f;
// Where the panel puts the selector and the buttons before the drop.
constexpr float kSelectorStartPositionY = 676.0f;
constexpr float kUpperButtonStartY = 550.0f;
constexpr float kLowerButtonStartY = 487.0f;

// These values are positions in the menu's item list, in the order given to SetItems.
enum Selection
{
    kNextLevel = 0,
    kRetry = 1,
};

} // namespace

Core::SmartPointer<Kelvane::StateMachine<TrackClearClass>> BuildTrackClearedSM(TrackClearClass* owner)
{
    using P = TrackClearClass;
    // Each row gives a name, then the enter, update and exit callbacks, then a minimum time; a
    // null callback does nothing.
    static constexpr std::array<StateRow<P>, 5> kStates{{
        // name             enter             update            exit             min
        {"RESTART", &P::Restart, nullptr, nullptr, 0.0f},
        {"IDLE", nullptr, nullptr, nullptr, 0.0f},
        {"WAIT_FOR_INPUT", &P::EnterInput, &P::UpdateInput, &P::LeaveInput, 0.0f},
        {"SLIDE_DOWN", &P::EnterSlide, &P::UpdateSlide, nullptr, 0.0f},
        {"NEXT_LEVEL", &P::NextLevel, nullptr, nullptr, 0.0f},
    }};
    // IDLE never leaves on its own, because its condition is Never; only Show moves the machine
    // out of it.
    static constexpr std::array<TransitionRow<P>, 4> kTransitions{{
        // from             to             condition                hold
        {"IDLE", "SLIDE_DOWN", &Never<P>, 0.0f},
        {"WAIT_FOR_INPUT", "RESTART", &P::Confirmed<kRetry>, 0.0f},
        {"WAIT_FOR_INPUT", "NEXT_LEVEL", &P::Confirmed<kNextLevel>, 0.0f},
        {"SLIDE_DOWN", "WAIT_FOR_INPUT", &P::SlideDone, 0.0f},
    }};
    // Checked when compiling, against the same tables and start state that are built below.
    static_assert(IsCompleteMachine<P>(kStates, kTransitions, "IDLE"));
    return BuildStateMachine<P>("trackClearedSM", kStates, kTransitions, "IDLE", owner);
}

TrackClearClass::TrackClearClass()
    : machine_(BuildTrackClearedSM(this))
{
}

TrackClearClass::TrackClearClass(const TrackClearClass& other)
    : Object(other)
    , machine_(static_cast<Kelvane::StateMachine<TrackClearClass>*>(other.machine_->Clone()))
{
    // Points the cloned machine at the copy rather than at other.
    machine_->SetOwner(this);
}

void TrackClearClass::Write(Core::File& file)
{
    // Only the machine is saved; the object pointers, medal, best flag and time are not.
    machine_->Write(file);
}

void TrackClearClass::Read(Core::File& file)
{
    machine_->Read(file);
}

void TrackClearClass::Initialize()
{
    panelSprite_ = FindObjectByName<MountedSpriteClass>("trackClear");
    goldMedal_ = FindObjectByName<MountedSpriteClass>("goldMedal");
    silverMedal_ = FindObjectByName<MountedSpriteClass>("silverMedal");
    bronzeMedal_ = FindObjectByName<MountedSpriteClass>("bronzeMedal");
    titleText_ = FindObjectByName<MountedTextClass>("trackCleared");
    newBestText_ = FindObjectByName<MountedTextClass>("newBestTiming");
    timingText_ = FindObjectByName<MountedTextClass>("trackClearTiming");
    selector_ = FindObjectByName<MountedSpriteClass>("selector");
    nextLevelButton_ = FindObjectByName<MountedSpriteClass>("nextlevel");
    retryButton_ = FindObjectByName<MountedSpriteClass>("retry");
    mainMenuSprite_ = FindObjectByName<MountedSpriteClass>("mainMenu");
    slide_.objects = {newBestText_, panelSprite_, timingText_,     goldMedal_,  titleText_,
                      silverMedal_, bronzeMedal_, selector_, nextLevelButton_, retryButton_};
    // The main-menu sprite is hidden and kept out of the slide.
    SetOpacities({mainMenuSprite_}, 0.0f);
    for (const PanelObject& object : slide_.objects)
        object.SetOpacity(0.0f);
    // The order must match Selection: Next level at 0, Retry at 1.
    menu_.SetItems({nextLevelButton_, retryButton_});
    menu_.SetSelector(selector_);
    menu_.SetSelection(kNextLevel);
    menu_.TakeCursorPosition();
}

void TrackClearClass::Update(float dt)
{
    menu_.TrackMouse();
    machine_->Update(dt);
}

void TrackClearClass::Show(int medal, bool newBest, float time)
{
    medal_ = medal;
    newBest_ = newBest;
    time_ = time;
    // Jumps straight to SLIDE_DOWN from whatever state the machine is in.
    machine_->SetState("SLIDE_DOWN");
}

void TrackClearClass::Restart(TrackClearClass&, float)
{
    Kelvane::Game::GetInstance()->RestartLevel();
}

void TrackClearClass::EnterInput(TrackClearClass& panel, float)
{
    // Each entry resets the selection to Next level.
    panel.menu_.SetSelection(kNextLevel);
    panel.menu_.Enter();
}

void TrackClearClass::UpdateInput(TrackClearClass& panel, float dt)
{
    panel.menu_.Update(dt);
}

void TrackClearClass::LeaveInput(TrackClearClass& panel, float)
{
    panel.menu_.Leave();
}

void TrackClearClass::EnterSlide(TrackClearClass& panel, float)
{
    panel.slideTimer_ = 0.0f;
    if (panel.newBest_)
        SetOpacities({panel.newBestText_}, 1.0f);
    SetOpacities({panel.titleText_, panel.panelSprite_, panel.timingText_}, 1.0f);
    if (panel.timingText_)
        panel.timingText_->SetText(FormatTiming(static_cast<int>(std::trunc(panel.time_))));
    SetOpacities({panel.selector_, panel.nextLevelButton_, panel.retryButton_}, 1.0f);
    panel.menu_.PlaceSelector(kSelectorStartPositionY);
    PanelObject(panel.selector_).SetMountOffset({0.0f, kUpperButtonStartY});
    PanelObject(panel.nextLevelButton_).SetMountOffset({0.0f, kUpperButtonStartY});
    // The retry button starts 63 units below the next-level button.
    PanelObject(panel.retryButton_).SetMountOffset({0.0f, kLowerButtonStartY});
    panel.slide_.Begin();
    const std::array<MountedSpriteClass*, 3> medals{panel.goldMedal_, panel.silverMedal_, panel.bronzeMedal_};
    // Medal 1 shows gold, 2 silver and 3 bronze; for example, medal 2 shows medals[1]. Any other
    // value shows none.
    if (panel.medal_ >= 1 && panel.medal_ <= 3)
        SetOpacities({medals[static_cast<std::size_t>(panel.medal_ - 1)]}, 1.0f);
    PlayNamedSound("trackClear");
}

void TrackClearClass::UpdateSlide(TrackClearClass& panel, float dt)
{
    panel.slideTimer_ += dt;
    // Place gets the elapsed time, the duration and the range from 0 to -600.
    panel.slide_.Place(panel.slideTimer_, kDropSeconds, 0.0f, -kDropHeight);
}

void TrackClearClass::NextLevel(TrackClearClass&, float)
{
    Kelvane::Game* game = Kelvane::Game::GetInstance();
    const Kelvane::Level* level = game->GetCurrentLevel();
    // The last track leads back to the menu, never on to the end-game screen.
    if (level && level->GetName() == "level10")
        game->GoToLevel("menu");
    else
        game->GoToNextLevel();
}

template <int item>
bool TrackClearClass::Confirmed(TrackClearClass& panel, float)
{
    // The enter sound plays only when this item is the one confirmed.
    return panel.menu_.ConfirmsWithSound(item);
}

bool TrackClearClass::SlideDone(TrackClearClass& panel, float)
{
    // Strictly greater, so at exactly 1.0 s the panel still counts as sliding.
    return panel.slideTimer_ > kDropSeconds;
}
