#pragma once

#include "core/SmartPointer.h"
#include "framework/Level.h"
#include "framework/StateMachine.h"
#include "framework/StepTime.h"
#include "game/common/GameInput.h"
#include "game/common/SaveFiles.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace Kelvane {
class GameObject;
class Sprite;
class Text;
}

class LevelButtonClass;
class MenuClass;
class SelectorClass;
struct MenuFlight;

// Twenty states from "FADE_IN" through the main menu, the level selection,
// the options, the quit box and the credits to "GOTO_LEVEL" or "EXIT".
Core::SmartPointer<Kelvane::StateMachine<MenuClass>> BuildLevelSelectionSM(MenuClass* owner);

// The level "menu": the car drives in, the entries fly in, and the player
// picks an entry or a level with the arrows and Enter or the mouse; choosing
// an open level drives the car off and asks the game for that track. Which
// tracks are open comes from the best-time file at every visit. Objects and
// sounds the content lacks are skipped.
class MenuClass : public Kelvane::Level
{
    KEL_CREATABLE_CLASS(MenuClass, "MenuClass")

    static constexpr int kCreditLineCount = 23;
    // The credits roll this far in this time; lines fade in over the 20
    // units above the bottom band and out over the 20 above the top one.
    static constexpr float kCreditsSeconds = 18.0f;
    static constexpr float kCreditsClimb = 1450.0f;
    // A highlight fades in over this.
    static constexpr float kHighlightFadeSeconds = 0.5f;

    MenuClass();

    // A credit line's opacity at height y: fading in over the band above
    // -160, out over the band above 80, 0 beyond them; none (the line keeps
    // its opacity) between the bands and on their inner edges.
    static std::optional<float> CreditLineOpacity(float y);

    // The level, then the machine.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // Neither runs the level's script hooks.
    void OnStart() override;
    void Update(float dt) override;

    // Locks every level, then opens those whose record's flag is 0 (or no
    // number) and the first one still locked. path is relative to the
    // executable's folder; records of levels other than 1 to 10 are ignored.
    void LoadUnlocks(std::string path);

    const Kelvane::StateMachine<MenuClass>& GetMachine() const { return *levelSelectionSM_; }
    int GetSelection() const { return selection_; }
    bool IsGoBackSelected() const { return goBackSelected_; }
    bool IsLocked(int level) const { return locked_[static_cast<std::size_t>(level)]; }
    float GetTimer() const { return timer_.Seconds(); }
    int GetCreditStartHeight(int line) const { return creditStartHeights_[static_cast<std::size_t>(line)]; }

private:
    friend Core::SmartPointer<Kelvane::StateMachine<MenuClass>> BuildLevelSelectionSM(MenuClass* owner);
    // The moves of the fly states, as data.
    friend struct MenuTables;

    // A fly state's update: the timer, then its moves.
    template <const MenuFlight& flight>
    static void Fly(MenuClass& menu, float dt);
    void RunFlight(const MenuFlight& flight);

    // Shared by the selection states.
    int HoverIndex(std::span<Kelvane::Sprite* const> entries) const;
    void FadeInMenuSelector() const;
    void TargetMenuSelector(Kelvane::Sprite* entry) const;
    // After a side page: the highlight waits, hidden, at x 0 on entry's row.
    void ParkMenuSelector(int selection, Kelvane::Sprite* entry, bool atCentre);
    // The confirm conditions: guard, then "enter" restarted on a confirm.
    bool IsConfirmed(bool guard) const;
    void ShowCrosses() const;
    void SetMenuVolumes() const;
    // The credits' logo and copyright notice, which fade together.
    void SetLogoOpacity(float opacity) const;

    // The states' operations, in the order of the machine's table.
    static void ResetTimer(MenuClass& menu, float dt);
    static void OptionsFlyInEnter(MenuClass& menu, float dt);
    static void LevelSelectFlyInEnter(MenuClass& menu, float dt);
    static void LevelSelectFlyInExit(MenuClass& menu, float dt);
    static void GoToLevelEnter(MenuClass& menu, float dt);
    static void LevelSelectFlyOutExit(MenuClass& menu, float dt);
    static void QuitFlyInExit(MenuClass& menu, float dt);
    static void QuitFlyOutExit(MenuClass& menu, float dt);
    static void OptionsFlyOutExit(MenuClass& menu, float dt);
    static void ExitEnter(MenuClass& menu, float dt);
    static void SelectionEnter(MenuClass& menu, float dt);
    static void SelectionExit(MenuClass& menu, float dt);
    static void MenuSelectUpdate(MenuClass& menu, float dt);
    static void LevelSelectionEnter(MenuClass& menu, float dt);
    static void LevelSelectionUpdate(MenuClass& menu, float dt);
    static void LevelSelectionExit(MenuClass& menu, float dt);
    static void QuitUpdate(MenuClass& menu, float dt);
    static void OptionsEnter(MenuClass& menu, float dt);
    static void OptionsUpdate(MenuClass& menu, float dt);
    static void CreditsFlyInExit(MenuClass& menu, float dt);
    static void CreditsUpdate(MenuClass& menu, float dt);
    static void CreditsExit(MenuClass& menu, float dt);
    static void FadeInEnter(MenuClass& menu, float dt);

    // Moves the highlight of the quit box or the options: Up, else Down,
    // else the hovered entry; every arrow plays "selection".
    void UpdateList(std::span<Kelvane::Sprite* const> entries, float dt);
    void LevelGridKeys();
    void LevelGridMouse();
    void GoBackHighlight();
    void ConfirmOption();
    void ExpandSelection(int level, bool expand) const;

    // The machine's conditions. A phase of that many seconds lasts that
    // many updates' worth.
    template <const float& seconds>
    static bool IsTimeUp(MenuClass& menu, float dt);
    template <int entry>
    static bool IsEntryChosen(MenuClass& menu, float dt);
    template <int entry>
    static bool IsEntryConfirmed(MenuClass& menu, float dt);
    static bool IsMenuEntryConfirmed(MenuClass& menu, float dt);
    static bool IsLevelConfirmed(MenuClass& menu, float dt);
    static bool IsGoBackConfirmed(MenuClass& menu, float dt);
    static bool IsSkipPressed(MenuClass& menu, float dt);
    static bool IsCreditsOver(MenuClass& menu, float dt);

    Core::SmartPointer<Kelvane::StateMachine<MenuClass>> levelSelectionSM_;
    // Object pointers are not owned: the level's layers hold them.
    SelectorClass* selector_ = nullptr;
    std::array<LevelButtonClass*, kTrackCount> buttons_{};
    int selection_ = 0;
    int previousSelection_ = 0;
    std::array<LevelButtonClass*, kTrackCount> locks_{};
    std::array<bool, kTrackCount> locked_{};
    Kelvane::StepTime timer_;
    Kelvane::Text* title_ = nullptr;
    Kelvane::Sprite* track_ = nullptr;
    Kelvane::Sprite* wheelLeft_ = nullptr;
    Kelvane::Sprite* wheelRight_ = nullptr;
    Kelvane::Sprite* rover_ = nullptr;
    Kelvane::Sprite* options_ = nullptr;
    Kelvane::Sprite* levelSelect_ = nullptr;
    Kelvane::Sprite* credits_ = nullptr;
    Kelvane::Sprite* quit_ = nullptr;
    SelectorClass* menuSelector_ = nullptr;
    Kelvane::Sprite* copyright_ = nullptr;
    Kelvane::Sprite* logo_ = nullptr;
    std::array<Kelvane::Text*, kCreditLineCount> creditLines_{};
    std::array<int, kCreditLineCount> creditStartHeights_{};
    Kelvane::Sprite* yes_ = nullptr;
    Kelvane::Sprite* no_ = nullptr;
    Kelvane::Sprite* quitText_ = nullptr;
    Kelvane::Sprite* goBack_ = nullptr;
    bool goBackSelected_ = false;
    Kelvane::Sprite* fullScreen_ = nullptr;
    Kelvane::Sprite* audio_ = nullptr;
    Kelvane::Sprite* fullScreenCross_ = nullptr;
    Kelvane::Sprite* audioCross_ = nullptr;
    bool restorePending_ = false;
    bool confirm_ = false;
    // The last pointer position and whether the mouse is active.
    MouseActivity mouse_;
};
