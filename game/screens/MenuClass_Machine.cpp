// The menu's machine: its tables, the fly states' moves, the opening, the
// main menu, the level selection and the drive to a level.
#include "game/screens/MenuClass.h"

#include "core/String.h"
#include "framework/Game.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/common/GameUtilities.h"
#include "game/common/NamedSounds.h"
#include "game/common/StateMachineTable.h"
#include "game/screens/LevelButtonClass.h"
#include "game/screens/SelectorClass.h"
#include "platform/EngineKeyTable.h"
#include "platform/Mouse.h"

#include <array>
#include <cstddef>
#include <span>

namespace {

// Every fly and drive takes one second for its x moves.
constexpr float kFlySeconds = 1.0f;
// The opening fade-in and the fade-out before a level.
constexpr float kScreenFadeSeconds = 0.5f;
// The credits open with their logo: a second's fade-in, then a second shown.
constexpr float kCreditsFlyInSeconds = 2.0f;
// The rover stands at 0 between its drives; the wheels hang at its sides.
constexpr float kRoverOffScreenRightX = 560.0f;
// The drive-in starts at the right-hand x and the drive-out ends here, so the rover enters from
// the right and leaves to the left.
constexpr float kRoverOffScreenLeftX = -560.0f;
// Each drive update places the left wheel 70 left of the rover's x and the right wheel 70 right of
// it.
constexpr float kWheelOffsetX = 70.0f;
// Degrees per update at the start of a drive, falling to 0 after a second.
constexpr float kWheelSpin = 20.0f;
// Grid keys: two rows of five.
constexpr int kGridRowLength = 5;
// Index of the last button; Right stops there and at index 4, the end of the first row.
constexpr int kLastLevel = 9;
// The level buttons' hover box, and the go-back box of the level selection,
// which stays where the go-back entry lands.
constexpr float kButtonBoxSize = 64.0f;
// Unlike the button boxes, this box is given straight in the pointer's coordinates, with no
// half-view shift.
constexpr float kGoBackBoxX = 400.0f;
constexpr float kGoBackBoxY = 200.0f;
constexpr float kGoBackBoxWidth = 250.0f;
constexpr float kGoBackBoxHeight = 67.0f;
// The go-back highlight: the level frame dims to a quarter while go-back is lit.
constexpr float kDimmedSelectorOpacity = 0.25f;
// Timer values of the go-back highlight's fades (see GoBackHighlight).
constexpr float kGoBackLitTimer = 1.0f;
// Set when go-back goes out: its fade runs while the timer climbs from -1 to -0.5.
constexpr float kGoBackUnlitTimer = -1.0f;
// Two lies past both the level frame's fade-in window (0 to 0.5) and the lit fade (1 to 1.5), so
// jumping here before the timer reaches 0 keeps LevelSelectionUpdate from fading the frame in
// again.
constexpr float kGoBackFadeDoneTimer = 2.0f;
// The opening spreads the level buttons this far to the right.
constexpr float kButtonSpreadX = 800.0f;
// Button i is shifted by 800 + 50 * i, so button 0 moves 800 and button 9 moves 1250.
constexpr float kButtonSpreadStepX = 50.0f;
// Lines of the credits the opening hides; the others keep the content's opacity.
constexpr int kHiddenCreditLines = 15;

// One entry per button index, not per screen column: its x in the grid and the x it flies from or
// to.
struct GridColumn
{
    float gridX;
    float offScreenX;
};
// Indices 0 to 4 are the top row and 5 to 9 the bottom one, so gridX repeats every five;
// offScreenX grows by 170 per button, and the bottom row starts 250 further out, e.g. button 7
// flies in from 1150 to 0.
constexpr std::array<GridColumn, 10> kGrid{{
    {-240.0f, 560.0f},
    {-120.0f, 730.0f},
    {0.0f, 900.0f},
    {120.0f, 1070.0f},
    {240.0f, 1240.0f},
    {-240.0f, 810.0f},
    {-120.0f, 980.0f},
    {0.0f, 1150.0f},
    {120.0f, 1320.0f},
    {240.0f, 1490.0f},
}};

// Shifts an object's x by dx, skipping a null object.
void AddXOf(Kelvane::GameObject* object, float dx)
{
    if (object)
        object->SetPositionX(object->GetPositionX() + dx);
}

} // namespace

// What a fly state moves: an object's x (over a second) or its opacity (over
// duration), eased from one value to another.
enum class Property
{
    kX,
    kOpacity,
};
// Whether a move stops once the timer passes its duration.
enum class Bound
{
    // Applied on every update of the state, whatever t is.
    kNone,
    // Skipped once t reaches the duration, so the last write comes from the update before.
    kBelowDuration,
    // Also applied when t equals the duration exactly, then skipped.
    kUpToDuration,
};
// Whether the flight moves the level buttons: kIn from off-screen to the grid, kOut back, kNone
// not at all.
enum class GridFlight
{
    kNone,
    kIn,
    kOut,
};

// One eased change of one object's x or opacity within a flight.
struct MenuMove
{
    // An accessor rather than a pointer, so the constexpr tables read the menu's pointers as
    // OnStart left them, at the time the move runs.
    Kelvane::GameObject* (*object)(const MenuClass& menu);
    Property property;
    float from;
    float to;
    // Every x move in the tables uses kFlySeconds; opacity moves use half a second or a second.
    float duration;
    Bound bound;
};

struct MenuFlight
{
    std::span<const MenuMove> moves;
    // The level buttons between their grid and off-screen x; the locks follow.
    GridFlight grid;
    // The wheels follow the rover and spin.
    bool drive;
};

// As a friend of MenuClass, it can let Of read the menu's private object pointers.
struct MenuTables
{
    // Reads the given member from the menu and hands it back as a GameObject pointer.
    template <auto member>
    static Kelvane::GameObject* Of(const MenuClass& menu)
    {
        return menu.*member;
    }
    using M = MenuClass;
    // Short names keep each table row on one line.
    static constexpr Property X = Property::kX;
    static constexpr Property O = Property::kOpacity;
    static constexpr Bound kNone = Bound::kNone;
    static constexpr Bound kBelow = Bound::kBelowDuration;
    static constexpr Bound kUpTo = Bound::kUpToDuration;

    // clang-format off
    static constexpr std::array<MenuMove, 5> kOptionsFlyInMoves{{
        {&Of<&M::fullScreen_>, X, 800.0f, 0.0f, kFlySeconds, kUpTo},
        {&Of<&M::audio_>, X, 850.0f, 0.0f, kFlySeconds, kUpTo},
        {&Of<&M::fullScreenCross_>, X, 800.0f, 0.0f, kFlySeconds, kUpTo},
        {&Of<&M::audioCross_>, X, 850.0f, 0.0f, kFlySeconds, kUpTo},
        {&Of<&M::goBack_>, X, 900.0f, 0.0f, kFlySeconds, kUpTo},
    }};
    // Only go-back is listed; the buttons and locks move through the flight's grid setting.
    static constexpr std::array<MenuMove, 1> kLevelSelectFlyInMoves{{
        {&Of<&M::goBack_>, X, 900.0f, 0.0f, kFlySeconds, kNone},
    }};
    // The rover leaves to the left, go-back flies out and the level frame fades from 1 over half a
    // second, while the grid flies out.
    static constexpr std::array<MenuMove, 3> kDriveOutMoves{{
        {&Of<&M::rover_>, X, 0.0f, kRoverOffScreenLeftX, kFlySeconds, kNone},
        {&Of<&M::goBack_>, X, 0.0f, 850.0f, kFlySeconds, kNone},
        {&Of<&M::selector_>, O, 1.0f, 0.0f, 0.5f, kBelow},
    }};
    static constexpr std::array<MenuMove, 2> kFadeOutMoves{{
        {&Of<&M::track_>, O, 1.0f, 0.0f, 0.5f, kNone},
        {&Of<&M::title_>, O, 1.0f, 0.0f, 0.5f, kNone},
    }};
    // Reached only through a confirmed go-back, so it starts from the go-back-lit look: its
    // highlight at 1 and the level frame at a quarter.
    static constexpr std::array<MenuMove, 3> kLevelSelectFlyOutMoves{{
        {&Of<&M::menuSelector_>, O, 1.0f, 0.0f, 0.5f, kBelow},
        {&Of<&M::selector_>, O, kDimmedSelectorOpacity, 0.0f, 0.5f, kBelow},
        {&Of<&M::goBack_>, X, 0.0f, 850.0f, kFlySeconds, kNone},
    }};
    static constexpr std::array<MenuMove, 1> kDriveInMoves{{
        {&Of<&M::rover_>, X, kRoverOffScreenRightX, 0.0f, kFlySeconds, kNone},
    }};
    // Starts each entry 800 to 950 to the right, the offsets FadeInEnter added, and ends all four
    // at x 0.
    static constexpr std::array<MenuMove, 4> kMenuFlyInMoves{{
        {&Of<&M::levelSelect_>, X, 800.0f, 0.0f, kFlySeconds, kNone},
        {&Of<&M::options_>, X, 850.0f, 0.0f, kFlySeconds, kNone},
        {&Of<&M::credits_>, X, 900.0f, 0.0f, kFlySeconds, kNone},
        {&Of<&M::quit_>, X, 950.0f, 0.0f, kFlySeconds, kNone},
    }};
    // The question text fades in over half a second while yes and no fly in.
    static constexpr std::array<MenuMove, 3> kQuitFlyInMoves{{
        {&Of<&M::quitText_>, O, 0.0f, 1.0f, 0.5f, kBelow},
        {&Of<&M::yes_>, X, 800.0f, 0.0f, kFlySeconds, kNone},
        {&Of<&M::no_>, X, 850.0f, 0.0f, kFlySeconds, kNone},
    }};
    static constexpr std::array<MenuMove, 4> kQuitFlyOutMoves{{
        {&Of<&M::quitText_>, O, 1.0f, 0.0f, 0.5f, kBelow},
        {&Of<&M::menuSelector_>, O, 1.0f, 0.0f, 0.5f, kBelow},
        {&Of<&M::yes_>, X, 0.0f, 800.0f, kFlySeconds, kNone},
        {&Of<&M::no_>, X, 0.0f, 850.0f, kFlySeconds, kNone},
    }};
    // Each cross flies with its option, from the same x to the same x, so the two stay together.
    static constexpr std::array<MenuMove, 6> kOptionsFlyOutMoves{{
        {&Of<&M::menuSelector_>, O, 1.0f, 0.0f, 0.5f, kBelow},
        {&Of<&M::fullScreen_>, X, 0.0f, 800.0f, kFlySeconds, kNone},
        {&Of<&M::audio_>, X, 0.0f, 850.0f, kFlySeconds, kNone},
        {&Of<&M::fullScreenCross_>, X, 0.0f, 800.0f, kFlySeconds, kNone},
        {&Of<&M::audioCross_>, X, 0.0f, 850.0f, kFlySeconds, kNone},
        {&Of<&M::goBack_>, X, 0.0f, 900.0f, kFlySeconds, kNone},
    }};
    static constexpr std::array<MenuMove, 5> kMenuFlyOutMoves{{
        {&Of<&M::levelSelect_>, X, 0.0f, 800.0f, kFlySeconds, kNone},
        {&Of<&M::options_>, X, 0.0f, 850.0f, kFlySeconds, kNone},
        {&Of<&M::credits_>, X, 0.0f, 900.0f, kFlySeconds, kNone},
        {&Of<&M::quit_>, X, 0.0f, 950.0f, kFlySeconds, kNone},
        {&Of<&M::menuSelector_>, O, 1.0f, 0.0f, 0.5f, kBelow},
    }};
    static constexpr std::array<MenuMove, 2> kCreditsFlyInMoves{{
        {&Of<&M::copyright_>, O, 0.0f, 1.0f, 1.0f, kUpTo},
        {&Of<&M::logo_>, O, 0.0f, 1.0f, 1.0f, kUpTo},
    }};
    static constexpr std::array<MenuMove, 2> kFadeInMoves{{
        {&Of<&M::title_>, O, 0.0f, 1.0f, 0.5f, kNone},
        {&Of<&M::track_>, O, 0.0f, 1.0f, 0.5f, kNone},
    }};

    static constexpr MenuFlight kOptionsFlyIn{kOptionsFlyInMoves, GridFlight::kNone, false};
    static constexpr MenuFlight kLevelSelectFlyIn{kLevelSelectFlyInMoves, GridFlight::kIn, false};
    // The only flight that moves the rover, the wheels and the grid at once.
    static constexpr MenuFlight kDriveOut{kDriveOutMoves, GridFlight::kOut, true};
    static constexpr MenuFlight kFadeOut{kFadeOutMoves, GridFlight::kNone, false};
    static constexpr MenuFlight kLevelSelectFlyOut{kLevelSelectFlyOutMoves, GridFlight::kOut, false};
    // Spins the wheels but leaves the grid where FadeInEnter put it.
    static constexpr MenuFlight kDriveIn{kDriveInMoves, GridFlight::kNone, true};
    static constexpr MenuFlight kMenuFlyIn{kMenuFlyInMoves, GridFlight::kNone, false};
    static constexpr MenuFlight kQuitFlyIn{kQuitFlyInMoves, GridFlight::kNone, false};
    static constexpr MenuFlight kQuitFlyOut{kQuitFlyOutMoves, GridFlight::kNone, false};
    static constexpr MenuFlight kOptionsFlyOut{kOptionsFlyOutMoves, GridFlight::kNone, false};
    static constexpr MenuFlight kMenuFlyOut{kMenuFlyOutMoves, GridFlight::kNone, false};
    static constexpr MenuFlight kCreditsFlyIn{kCreditsFlyInMoves, GridFlight::kNone, false};
    static constexpr MenuFlight kFadeIn{kFadeInMoves, GridFlight::kNone, false};
    // clang-format on
};

// Starts in FADE_IN and runs DRIVE_IN and MENU_FLY_IN into MENU_SELECT. From there a confirmed
// entry leads through MENU_FLY_OUT to a page, and each page's way back ends in MENU_FLY_IN.
// GOTO_LEVEL and EXIT have no transitions out.
Core::SmartPointer<Kelvane::StateMachine<MenuClass>> BuildLevelSelectionSM(MenuClass* owner)
{
    using M = MenuClass;
    using T = MenuTables;
    // clang-format off
    static constexpr std::array<StateRow<M>, 20> kStates{{
        // name             enter                      update                           exit                       min
        {"O_FLY_IN",        &M::OptionsFlyInEnter,     &M::Fly<T::kOptionsFlyIn>,       nullptr,                   0.0f},
        {"LS_FLY_IN",       &M::LevelSelectFlyInEnter, &M::Fly<T::kLevelSelectFlyIn>,   &M::LevelSelectFlyInExit,  0.0f},
        {"DRIVE_OUT",       &M::ResetTimer,            &M::Fly<T::kDriveOut>,           nullptr,                   0.0f},
        {"FADE_OUT",        &M::ResetTimer,            &M::Fly<T::kFadeOut>,            nullptr,                   0.0f},
        {"GOTO_LEVEL",      &M::GoToLevelEnter,        nullptr,                         nullptr,                   0.0f},
        {"LS_FLY_OUT",      &M::ResetTimer,            &M::Fly<T::kLevelSelectFlyOut>,  &M::LevelSelectFlyOutExit, 0.0f},
        {"DRIVE_IN",        &M::ResetTimer,            &M::Fly<T::kDriveIn>,            nullptr,                   0.0f},
        {"MENU_FLY_IN",     &M::ResetTimer,            &M::Fly<T::kMenuFlyIn>,          nullptr,                   0.0f},
        {"Q_FLY_IN",        &M::ResetTimer,            &M::Fly<T::kQuitFlyIn>,          &M::QuitFlyInExit,         0.0f},
        {"Q_FLY_OUT",       &M::ResetTimer,            &M::Fly<T::kQuitFlyOut>,         &M::QuitFlyOutExit,        0.0f},
        {"O_FLY_OUT",       &M::ResetTimer,            &M::Fly<T::kOptionsFlyOut>,      &M::OptionsFlyOutExit,     0.0f},
        {"EXIT",            &M::ExitEnter,             nullptr,                         nullptr,                   0.0f},
        {"MENU_FLY_OUT",    &M::ResetTimer,            &M::Fly<T::kMenuFlyOut>,         nullptr,                   0.0f},
        {"MENU_SELECT",     &M::SelectionEnter,        &M::MenuSelectUpdate,            &M::SelectionExit,         0.0f},
        {"LEVEL_SELECTION", &M::LevelSelectionEnter,   &M::LevelSelectionUpdate,        &M::LevelSelectionExit,    0.0f},
        {"QUIT",            &M::SelectionEnter,        &M::QuitUpdate,                  &M::SelectionExit,         0.0f},
        {"OPTIONS",         &M::OptionsEnter,          &M::OptionsUpdate,               &M::SelectionExit,         0.0f},
        {"C_FLY_IN",        &M::ResetTimer,            &M::Fly<T::kCreditsFlyIn>,       &M::CreditsFlyInExit,      0.0f},
        {"CREDITS",         &M::ResetTimer,            &M::CreditsUpdate,               &M::CreditsExit,           0.0f},
        {"FADE_IN",         &M::FadeInEnter,           &M::Fly<T::kFadeIn>,             nullptr,                   0.0f},
    }};
    // MENU_FLY_OUT's four rows choose the page by the selected entry (0 levels, 1 options, 2
    // credits, 3 quit), each waiting for the fly-out's second.
    static constexpr std::array<TransitionRow<M>, 24> kTransitions{{
        // from             to                 condition                        hold
        {"O_FLY_IN",        "OPTIONS",         &M::IsTimeUp<kFlySeconds>,     0.0f},
        {"LS_FLY_IN",       "LEVEL_SELECTION", &M::IsTimeUp<kFlySeconds>,     0.0f},
        {"DRIVE_OUT",       "FADE_OUT",        &M::IsTimeUp<kFlySeconds>,     0.0f},
        {"FADE_OUT",        "GOTO_LEVEL",      &M::IsTimeUp<kScreenFadeSeconds>,    0.0f},
        {"LS_FLY_OUT",      "MENU_FLY_IN",     &M::IsTimeUp<kFlySeconds>,     0.0f},
        {"DRIVE_IN",        "MENU_FLY_IN",     &M::IsTimeUp<kFlySeconds>,  0.0f},
        {"MENU_FLY_IN",     "MENU_SELECT",     &M::IsTimeUp<kFlySeconds>,  0.0f},
        {"Q_FLY_IN",        "QUIT",            &M::IsTimeUp<kFlySeconds>,     0.0f},
        {"Q_FLY_OUT",       "MENU_FLY_IN",     &M::IsTimeUp<kFlySeconds>,     0.0f},
        {"O_FLY_OUT",       "MENU_FLY_IN",     &M::IsTimeUp<kFlySeconds>,     0.0f},
        {"MENU_FLY_OUT",    "O_FLY_IN",        &M::IsEntryChosen<1>,            0.0f},
        {"MENU_FLY_OUT",    "C_FLY_IN",        &M::IsEntryChosen<2>,            0.0f},
        {"MENU_FLY_OUT",    "Q_FLY_IN",        &M::IsEntryChosen<3>,            0.0f},
        {"MENU_FLY_OUT",    "LS_FLY_IN",       &M::IsEntryChosen<0>,            0.0f},
        {"MENU_SELECT",     "MENU_FLY_OUT",    &M::IsMenuEntryConfirmed,        0.0f},
        {"LEVEL_SELECTION", "DRIVE_OUT",       &M::IsLevelConfirmed,            0.0f},
        {"LEVEL_SELECTION", "LS_FLY_OUT",      &M::IsGoBackConfirmed,           0.0f},
        {"QUIT",            "EXIT",            &M::IsEntryConfirmed<0>,         0.0f},
        {"QUIT",            "Q_FLY_OUT",       &M::IsEntryConfirmed<1>,         0.0f},
        {"OPTIONS",         "O_FLY_OUT",       &M::IsEntryConfirmed<2>,         0.0f},
        {"C_FLY_IN",        "CREDITS",         &M::IsTimeUp<kCreditsFlyInSeconds>, 0.0f},
        {"C_FLY_IN",        "MENU_FLY_IN",     &M::IsSkipPressed,               0.0f},
        {"CREDITS",         "MENU_FLY_IN",     &M::IsCreditsOver,               0.0f},
        {"FADE_IN",         "DRIVE_IN",        &M::IsTimeUp<kScreenFadeSeconds>, 0.0f},
    }};
    // clang-format on
    static_assert(IsCompleteMachine<M>(kStates, kTransitions, "FADE_IN"));
    return BuildStateMachine<M>("levelSelectionSM", kStates, kTransitions, "FADE_IN", owner);
}

// The timer advances before the moves, so a state's first update, after an enter that reset the
// timer, eases at t equal to dt.
template <const MenuFlight& flight>
void MenuClass::Fly(MenuClass& menu, float dt)
{
    menu.timer_ += dt;
    menu.RunFlight(flight);
}

void MenuClass::RunFlight(const MenuFlight& flight)
{
    const float t = timer_.Seconds();
    for (const MenuMove& move : flight.moves) {
        if ((move.bound == Bound::kBelowDuration && !(t < move.duration)) ||
            (move.bound == Bound::kUpToDuration && !(t <= move.duration)))
            continue;
        Kelvane::GameObject* object = move.object(*this);
        const float value = EaseOutCubic(t, move.duration, move.from, move.to);
        if (move.property == Property::kX)
            SetPositionXOf(object, value);
        else
            SetOpacityOf(object, value);
    }
    if (flight.drive && rover_) {
        // 20 degrees per update at t 0, 10 at t 0.5, 0 at t 1.
        const float spin = kWheelSpin - kWheelSpin * t;
        // Wheels are placed after the rover's own move in this update, so they follow its new x.
        for (auto [wheel, offset] : {std::pair{wheelLeft_, -kWheelOffsetX}, std::pair{wheelRight_, kWheelOffsetX}}) {
            if (!wheel)
                continue;
            wheel->SetPositionX(rover_->GetPositionX() + offset);
            wheel->SetRotationAngle(wheel->GetRotationAngle() + spin);
        }
    }
    if (flight.grid == GridFlight::kNone)
        return;
    for (std::size_t i = 0; i < kGrid.size(); ++i) {
        const GridColumn& column = kGrid[i];
        const bool in = flight.grid == GridFlight::kIn;
        // Button 5 flying in goes from 810 at t 0 to -240 at one second; flying out, the ends
        // swap.
        SetPositionXOf(buttons_[i], EaseOutCubic(t, kFlySeconds, in ? column.offScreenX : column.gridX,
                                         in ? column.gridX : column.offScreenX));
    }
    // A separate pass, after all buttons have moved, puts each lock at its button's x; a lock
    // without a button stays where it is.
    for (std::size_t i = 0; i < kGrid.size(); ++i) {
        if (buttons_[i])
            SetPositionXOf(locks_[i], buttons_[i]->GetPositionX());
    }
}

void MenuClass::ResetTimer(MenuClass& menu, float)
{
    menu.timer_ = Kelvane::StepTime();
}

// Moves the entries, options, quit box and buttons off to the right and hides the title, track,
// highlights, logo and first credit lines, so the opening flights bring them in over a blank
// screen.
void MenuClass::FadeInEnter(MenuClass& menu, float)
{
    for (std::size_t i = 0; i < menu.buttons_.size(); ++i) {
        LevelButtonClass* button = menu.buttons_[i];
        if (!button)
            continue;
        AddXOf(button, kButtonSpreadX + kButtonSpreadStepX * static_cast<float>(i));
        // Each lock takes its button's new x.
        SetPositionXOf(menu.locks_[i], button->GetPositionX());
    }
    AddXOf(menu.levelSelect_, 800.0f);
    AddXOf(menu.options_, 850.0f);
    AddXOf(menu.credits_, 900.0f);
    AddXOf(menu.quit_, 950.0f);
    AddXOf(menu.yes_, 800.0f);
    AddXOf(menu.no_, 850.0f);
    SetOpacityOf(menu.quitText_, 0.0f);
    if (menu.yes_)
        SetPositionXOf(menu.goBack_, menu.yes_->GetPositionX() + 900.0f);
    AddXOf(menu.fullScreen_, 800.0f);
    AddXOf(menu.fullScreenCross_, 800.0f);
    AddXOf(menu.audio_, 850.0f);
    AddXOf(menu.audioCross_, 850.0f);
    AddXOf(menu.goBack_, 900.0f);
    SetOpacityOf(menu.selector_, 0.0f);
    SetOpacityOf(menu.title_, 0.0f);
    SetOpacityOf(menu.track_, 0.0f);
    SetOpacityOf(menu.menuSelector_, 0.0f);
    menu.SetLogoOpacity(0.0f);
    // Only the first fifteen of the 23 credit lines are hidden here.
    for (int i = 0; i < kHiddenCreditLines; ++i)
        SetOpacityOf(menu.creditLines_[static_cast<std::size_t>(i)], 0.0f);
    // Selection and previousSelection_ both start on the first entry, so the first update sees no
    // change.
    menu.selection_ = 0;
    menu.timer_ = Kelvane::StepTime();
    menu.previousSelection_ = 0;
}

// Shared by MENU_SELECT and QUIT: the reset lets FadeInMenuSelector run its half second, and
// clearing confirm_ drops a click left over from the page before.
void MenuClass::SelectionEnter(MenuClass& menu, float)
{
    menu.timer_ = Kelvane::StepTime();
    SetGuiCursorVisible(true);
    menu.confirm_ = false;
}

// Clearing confirm_ here too keeps a click that ended this page from confirming the next one.
void MenuClass::SelectionExit(MenuClass& menu, float)
{
    SetGuiCursorVisible(false);
    menu.confirm_ = false;
}

void MenuClass::MenuSelectUpdate(MenuClass& menu, float dt)
{
    // Entries 0 to 3 are level select, options, credits and quit.
    constexpr int kLastEntry = 3;
    menu.timer_ += dt;
    menu.FadeInMenuSelector();
    const std::array<Kelvane::Sprite*, 4> entries{menu.levelSelect_, menu.options_, menu.credits_, menu.quit_};
    // Up wins over Down, and both win over the pointer; neither goes past the first or last entry.
    if (IsKeyTriggered(Input::EngineKey::kUp)) {
        if (menu.selection_ > 0)
            --menu.selection_;
    } else if (IsKeyTriggered(Input::EngineKey::kDown)) {
        if (menu.selection_ < kLastEntry)
            ++menu.selection_;
    } else if (const int hovered = menu.HoverIndex(entries); hovered >= 0) {
        // A resting pointer selects nothing; a click makes the mouse active.
        if (menu.mouse_.IsActive())
            menu.selection_ = hovered;
        // A click on a hovered entry confirms it even while the mouse is not active.
        if (IsMouseButtonTriggered(0))
            menu.confirm_ = true;
    }
    // Any change, by key or pointer, moves the highlight's target and restarts "selection".
    if (menu.selection_ != menu.previousSelection_) {
        menu.TargetMenuSelector(entries[static_cast<std::size_t>(menu.selection_)]);
        menu.previousSelection_ = menu.selection_;
        RestartNamedSound("selection");
    }
}

void MenuClass::LevelSelectFlyInEnter(MenuClass& menu, float)
{
    // Go-back starts unlit each time the level page opens.
    menu.goBackSelected_ = false;
    menu.timer_ = Kelvane::StepTime();
}

void MenuClass::LevelSelectFlyInExit(MenuClass& menu, float)
{
    // The main-menu highlight waits hidden on go-back's spot, so GoBackHighlight only has to fade
    // it in.
    menu.ParkMenuSelector(0, menu.goBack_, false);
}

// Button 0 is expanded and the level frame is placed on it directly, not given it as a target, so
// the frame does not slide in from where it was.
void MenuClass::LevelSelectionEnter(MenuClass& menu, float)
{
    menu.timer_ = Kelvane::StepTime();
    menu.selection_ = 0;
    menu.previousSelection_ = 0;
    menu.ExpandSelection(0, true);
    if (menu.selector_ && menu.buttons_[0])
        menu.selector_->SetPosition(menu.buttons_[0]->GetPosition());
    SetGuiCursorVisible(true);
    menu.confirm_ = false;
}

void MenuClass::LevelSelectionUpdate(MenuClass& menu, float dt)
{
    menu.timer_ += dt;
    const float t = menu.timer_.Seconds();
    // The timer values the go-back fades set are kept out of this window, so only the page's first
    // half second fades the frame in.
    if (t > 0.0f && t < kHighlightFadeSeconds)
        SetOpacityOf(menu.selector_, EaseOutCubic(t, kHighlightFadeSeconds, 0.0f, 1.0f));
    // An arrow takes over from the pointer for that update; the pointer is read only while the
    // mouse is active.
    const bool arrow = IsKeyTriggered(Input::EngineKey::kUp) || IsKeyTriggered(Input::EngineKey::kDown) ||
                       IsKeyTriggered(Input::EngineKey::kLeft) || IsKeyTriggered(Input::EngineKey::kRight);
    if (arrow)
        menu.LevelGridKeys();
    else if (menu.mouse_.IsActive())
        menu.LevelGridMouse();
    // Runs after the input, so a go-back change made in this update shows at once.
    menu.GoBackHighlight();
    // Shrinks the old level, grows the new one and sends the frame toward it.
    if (menu.selection_ != menu.previousSelection_) {
        menu.ExpandSelection(menu.previousSelection_, false);
        menu.ExpandSelection(menu.selection_, true);
        const LevelButtonClass* button = menu.buttons_[static_cast<std::size_t>(menu.selection_)];
        if (menu.selector_ && button)
            menu.selector_->SetTarget(button->GetPositionX(), button->GetPositionY());
        menu.previousSelection_ = menu.selection_;
    }
}

// The first arrow that went down, in the order Up, Down, Left, Right; rows
// do not wrap into each other, and go-back takes only Up.
void MenuClass::LevelGridKeys()
{
    // From go-back, Up only unlights it and keeps the level; from the bottom row it moves five
    // back.
    if (IsKeyTriggered(Input::EngineKey::kUp)) {
        if (goBackSelected_) {
            goBackSelected_ = false;
            timer_ = Kelvane::StepTime(kGoBackUnlitTimer);
        } else if (selection_ >= kGridRowLength) {
            selection_ -= kGridRowLength;
        }
    } else if (IsKeyTriggered(Input::EngineKey::kDown)) {
        // Down from the top row goes to the same column below; from the bottom row it lights
        // go-back; on go-back it does nothing.
        if (!goBackSelected_) {
            if (selection_ < kGridRowLength) {
                selection_ += kGridRowLength;
            } else {
                goBackSelected_ = true;
                timer_ = Kelvane::StepTime(kGoBackLitTimer);
            }
        }
    } else if (IsKeyTriggered(Input::EngineKey::kLeft)) {
        // Left stops at 0 and 5, the row starts: 6 goes to 5, and 5 stays.
        if (selection_ != 0 && selection_ != kGridRowLength && !goBackSelected_)
            --selection_;
    } else if (selection_ != kGridRowLength - 1 && selection_ != kLastLevel && !goBackSelected_) {
        ++selection_;
    }
    // Every arrow restarts "selection", even one that moves nothing.
    RestartNamedSound("selection");
}

// The first button under the pointer sets the selection, with a sound only when the selection
// changes; the go-back box is tested on its own and lights or unlights go-back.
void MenuClass::LevelGridMouse()
{
    const Input::Mouse* mouse = GameMouse();
    const float x = static_cast<float>(mouse->GetPositionX());
    const float y = static_cast<float>(mouse->GetPositionY());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const LevelButtonClass* button = buttons_[i];
        if (!button || !IsPointInBox(x, y, button->GetPositionX() + kViewHalfWidth,
                                     button->GetPositionY() + kViewHalfHeight, kButtonBoxSize, kButtonBoxSize))
            continue;
        selection_ = static_cast<int>(i);
        if (selection_ != previousSelection_)
            RestartNamedSound("selection");
        if (mouse->IsTriggered(0))
            confirm_ = true;
        break;
    }
    if (IsPointInBox(x, y, kGoBackBoxX, kGoBackBoxY, kGoBackBoxWidth, kGoBackBoxHeight)) {
        if (!goBackSelected_) {
            RestartNamedSound("selection");
            timer_ = Kelvane::StepTime(kGoBackLitTimer);
            goBackSelected_ = true;
        }
        if (mouse->IsTriggered(0))
            confirm_ = true;
    } else if (goBackSelected_) {
        goBackSelected_ = false;
        timer_ = Kelvane::StepTime(kGoBackUnlitTimer);
    }
}

// The timer runs from 1 while go-back lights up and from -1 while it goes
// out; once out it jumps to 2, past the level frame's own fade-in.
void MenuClass::GoBackHighlight()
{
    // Lit: at timer 1.25, t is 0.25, halfway through the fade of the frame toward a quarter and of
    // the highlight toward 1; past 1.5 nothing is set. Unlit: the fade runs from -1 to -0.5, then
    // any value still below 0 jumps to 2.
    const float timer = timer_.Seconds();
    if (goBackSelected_) {
        if (timer < kGoBackLitTimer + kHighlightFadeSeconds) {
            const float t = timer - kGoBackLitTimer;
            SetOpacityOf(selector_, EaseOutCubic(t, kHighlightFadeSeconds, 1.0f, kDimmedSelectorOpacity));
            SetOpacityOf(menuSelector_, EaseOutCubic(t, kHighlightFadeSeconds, 0.0f, 1.0f));
        }
        return;
    }
    if (timer < kGoBackUnlitTimer + kHighlightFadeSeconds) {
        const float t = timer - kGoBackUnlitTimer;
        SetOpacityOf(selector_, EaseOutCubic(t, kHighlightFadeSeconds, kDimmedSelectorOpacity, 1.0f));
        SetOpacityOf(menuSelector_, EaseOutCubic(t, kHighlightFadeSeconds, 1.0f, 0.0f));
    } else if (timer < 0.0f) {
        timer_ = Kelvane::StepTime(kGoBackFadeDoneTimer);
    }
}

void MenuClass::LevelSelectionExit(MenuClass& menu, float)
{
    menu.ExpandSelection(menu.selection_, false);
    SetGuiCursorVisible(false);
    menu.confirm_ = false;
}

// The level's button first, then its lock.
void MenuClass::ExpandSelection(int level, bool expand) const
{
    // The lock grows and shrinks with its button, so the two stay the same size.
    for (LevelButtonClass* button : {buttons_[static_cast<std::size_t>(level)], locks_[static_cast<std::size_t>(level)]}) {
        if (!button)
            continue;
        if (expand)
            button->Expand();
        else
            button->Shrink();
    }
}

// Parks on the level select entry, the one selection 0 names.
void MenuClass::LevelSelectFlyOutExit(MenuClass& menu, float)
{
    menu.ParkMenuSelector(0, menu.levelSelect_, true);
}

void MenuClass::GoToLevelEnter(MenuClass& menu, float)
{
    // Selection 0 asks for "level1": unlike the object names, the track name has no leading zero.
    if (Kelvane::Game* game = Kelvane::Game::GetInstance())
        game->GoToLevel("level" + Core::IntToString(menu.selection_ + 1));
    StopNamedSound("selectionBgm");
}

template <const float& seconds>
bool MenuClass::IsTimeUp(MenuClass& menu, float)
{
    return menu.timer_.Reached(seconds);
}

template <int entry>
bool MenuClass::IsEntryChosen(MenuClass& menu, float)
{
    // The main menu's fly-out ends only when its second is up; the entry selected before it picks
    // the row.
    return menu.selection_ == entry && menu.timer_.Reached(kFlySeconds);
}

template <int entry>
bool MenuClass::IsEntryConfirmed(MenuClass& menu, float)
{
    // In QUIT, entry 0 leads to EXIT and entry 1 back to the menu; in OPTIONS, entry 2 leaves the
    // page.
    return menu.IsConfirmed(menu.selection_ == entry);
}

bool MenuClass::IsMenuEntryConfirmed(MenuClass& menu, float)
{
    // Any confirm leaves MENU_SELECT; the selection then picks the page in MENU_FLY_OUT.
    return menu.IsConfirmed(true);
}

// A locked level takes the confirm with its "enter" and nothing else.
bool MenuClass::IsLevelConfirmed(MenuClass& menu, float)
{
    if (!menu.IsConfirmed(!menu.goBackSelected_))
        return false;
    // Clearing confirm_ keeps a click on a locked level from counting again on the next update.
    if (menu.locked_[static_cast<std::size_t>(menu.selection_)]) {
        menu.confirm_ = false;
        return false;
    }
    return true;
}

bool MenuClass::IsGoBackConfirmed(MenuClass& menu, float)
{
    return menu.IsConfirmed(menu.goBackSelected_);
}
