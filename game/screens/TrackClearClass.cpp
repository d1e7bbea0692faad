/*
 * Runs the medal panel shown after a finished race through a five-state table machine. The panel
 * stays in IDLE until Show stores the medal, the new-best flag and the time and forces SLIDE_DOWN.
 * The enter hook of that state fills in and shows the panel objects, sets the start offsets and
 * begins MenuPanel's slide. After kPanelDropSeconds the menu takes input, and confirming an item
 * either restarts the level or moves on. Initialize must run before Show, because EnterSlide uses
 * the pointers it finds.
 */
#include "game/screens/TrackClearClass.h"

#include "framework/Game.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/common/NamedSounds.h"
#include "game/common/StateMachineTable.h"

#include <array>
#include <cmath>

namespace {

// These values are item indices in the order Initialize passes to SetItems: next level 0, retry 1.
enum ClearedItem
{
    kClearedNextLevel = 0,
    kClearedRetry = 1,
};

} // namespace

Core::SmartPointer<Kelvane::StateMachine<TrackClearClass>> BuildTrackClearedSM(TrackClearClass* owner)
{
    using P = TrackClearClass;
    static constexpr std::array<StateRow<P>, 5> kStates{{
        // name             enter                update                                         exit            min
        {"RESTART", &P::Restart, nullptr, nullptr, 0.0f},
        {"IDLE", nullptr, nullptr, nullptr, 0.0f},
        {"WAIT_FOR_INPUT", &P::EnterFirstItem, &P::UpdateInput, &P::LeaveInput, 0.0f},
        {"SLIDE_DOWN", &P::EnterSlide, &P::Slide<kPanelDropSeconds, kPanelUpShift, kPanelDownShift>, nullptr, 0.0f},
        {"NEXT_LEVEL", &P::NextLevel, nullptr, nullptr, 0.0f},
    }};
    // IDLE's only row is Never, so leaving it depends on Show's SetState. The two WAIT_FOR_INPUT
    // rows each test their own item, and RESTART and NEXT_LEVEL have no exits.
    static constexpr std::array<TransitionRow<P>, 4> kTransitions{{
        // from             to             condition                          hold
        {"IDLE", "SLIDE_DOWN", &Never<P>, 0.0f},
        {"WAIT_FOR_INPUT", "RESTART", &P::ConfirmedWithSound<kClearedRetry>, 0.0f},
        {"WAIT_FOR_INPUT", "NEXT_LEVEL", &P::ConfirmedWithSound<kClearedNextLevel>, 0.0f},
        {"SLIDE_DOWN", "WAIT_FOR_INPUT", &P::TimerUp<kPanelDropSeconds>, 0.0f},
    }};
    static_assert(IsCompleteMachine<P>(kStates, kTransitions, "IDLE"));
    return BuildStateMachine<P>("trackClearedSM", kStates, kTransitions, "IDLE", owner);
}

TrackClearClass::TrackClearClass()
    : MenuPanel(BuildTrackClearedSM(this))
{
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
    // The slide moves these ten objects, the same count as MenuPanel's template argument; the
    // main-menu sprite is not among them.
    slide_.objects = {newBestText_, panelSprite_, timingText_, goldMedal_,       titleText_,
                      silverMedal_, bronzeMedal_, selector_,   nextLevelButton_, retryButton_};
    // This panel offers no main-menu item, so that sprite only gets hidden.
    SetOpacities({mainMenuSprite_}, 0.0f);
    for (const PanelObject& object : slide_.objects)
        object.SetOpacity(0.0f);
    menu_.SetItems({nextLevelButton_, retryButton_});
    menu_.SetSelector(selector_);
    menu_.SetSelection(kClearedNextLevel);
    menu_.TakeCursorPosition();
}

void TrackClearClass::Update(float dt)
{
    // Mouse tracking runs before the machine step, so this frame's hooks and confirm checks come
    // after it.
    menu_.TrackMouse();
    machine_->Update(dt);
}

void TrackClearClass::Show(int medal, bool newBest, float time)
{
    medal_ = medal;
    newBest_ = newBest;
    time_ = time;
    // Forcing the state bypasses IDLE's Never row; EnterSlide then reads the three values stored
    // above.
    machine_->SetState("SLIDE_DOWN");
}

// Enter hook of RESTART; the state has no exits, and control passes to the game's restart.
void TrackClearClass::Restart(TrackClearClass&, float)
{
    Kelvane::Game::GetInstance()->RestartLevel();
}

void TrackClearClass::EnterSlide(TrackClearClass& panel, float)
{
    // Zeroed here because Slide and TimerUp<kPanelDropSeconds> both measure the drop from it.
    panel.slideTimer_ = Kelvane::StepTime();
    if (panel.newBest_)
        SetOpacities({panel.newBestText_}, 1.0f);
    SetOpacities({panel.titleText_, panel.panelSprite_, panel.timingText_}, 1.0f);
    if (panel.timingText_)
        panel.timingText_->SetText(FormatTiming(static_cast<int>(std::trunc(panel.time_))));
    SetOpacities({panel.selector_, panel.nextLevelButton_, panel.retryButton_}, 1.0f);
    // The selector and the next-level button get the same upper offset so they start level with
    // each other, and retry starts at the lower offset.
    panel.menu_.PlaceSelector(kSelectorDropY);
    PanelObject(panel.selector_).SetMountOffset({0.0f, kUpperButtonDropY});
    PanelObject(panel.nextLevelButton_).SetMountOffset({0.0f, kUpperButtonDropY});
    PanelObject(panel.retryButton_).SetMountOffset({0.0f, kLowerButtonDropY});
    panel.slide_.Begin();
    const std::array<MountedSpriteClass*, 3> medals{panel.goldMedal_, panel.silverMedal_, panel.bronzeMedal_};
    // A medal outside 1 to 3, such as 0 or 4, shows no medal image; medal 2 gives index 1, silver.
    if (panel.medal_ >= 1 && panel.medal_ <= 3)
        SetOpacities({medals[static_cast<std::size_t>(panel.medal_ - 1)]}, 1.0f);
    PlayNamedSound("trackClear");
}

void TrackClearClass::NextLevel(TrackClearClass&, float)
{
    // The destination depends on the current level's name; when there is no current level,
    // GoToNextLevel is used.
    Kelvane::Game* game = Kelvane::Game::GetInstance();
    const Kelvane::Level* level = game->GetCurrentLevel();
    // The last track leads back to the menu, never on to the end-game screen.
    if (level && level->GetName() == "level10")
        game->GoToLevel("menu");
    else
        game->GoToNextLevel();
}
