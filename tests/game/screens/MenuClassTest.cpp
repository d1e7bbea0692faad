/*
 * Drives the main menu screen through the harness one update at a time and checks each page of its
 * state machine: the opening, the main entries, the level grid, options, quit and credits. The
 * Menu fixture starts the menu row and offers helpers that step to the first update that takes
 * input, or open one entry and wait for its page. Tests read state names, selections, object
 * positions and opacities, and counts of recorded sound actions. They also cover unlock loading
 * from the best-time file, screens that lack content objects, and the machine's stream and save
 * round trips.
 */
#include "framework/Sound.h"
#include "game/common/DunehopClass.h"
#include "game/screens/LevelButtonClass.h"
#include "game/screens/MenuClass.h"
#include "game/screens/SelectorClass.h"
#include "gui/HUD.h"
#include "platform/EngineKeyTable.h"
#include "tests/game/screens/ScreenFixture.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <set>

namespace {

using namespace KelTest;
namespace Key = Input::EngineKey;

// The opening's phases in updates: the fade, the rover's drive in and the
// menu's flight in, before the main menu takes input.
constexpr int kMenuFadeUpdates = UpdatesIn(0.5);
constexpr int kMenuFlightUpdates = UpdatesIn(1.0);
// Both flight phases, the rover's drive in and the menu's fly in, last kMenuFlightUpdates, so the
// main menu first reads input at update kOpeningUpdates + 1.
constexpr int kOpeningUpdates = kMenuFadeUpdates + 2 * kMenuFlightUpdates;

class Menu : public ScreenTest
{
protected:
    void StartMenu(std::set<std::string> without = {}, const std::function<void(GameHarness&)>& prepare = {})
    {
        StartScreen(kMenuIndex, std::move(without), prepare);
    }
    MenuClass& Level() const { return Screen<MenuClass>(); }
    std::string Now() const { return State<MenuClass>(); }
    // To the main menu's first update that takes input.
    void OpenMainMenu()
    {
        StartMenu();
        // Runs the whole opening plus one update, which lands on the first MENU_SELECT update;
        // later input then lands on a menu that reads it.
        Harness().Step(kOpeningUpdates + 1);
        ASSERT_EQ(Now(), "MENU_SELECT");
    }
    // A tap, then an update without it, so the next tap goes down again.
    void Press(int key)
    {
        TapStep(key);
        Harness().Step();
    }
    void OpenEntry(int entry, const std::string& page)
    {
        OpenMainMenu();
        // Entries are reached by Down presses from entry 0, so entry 3 takes three presses.
        for (int i = 0; i < entry; ++i)
            Press(Key::kDown);
        TapStep(Key::kEnter);
        ASSERT_GT(StepsUntil<MenuClass>(page), 0);
    }
    static LevelButtonClass* Button(int index) { return FindObjectByName<LevelButtonClass>(LevelButtonName(index)); }
    static LevelButtonClass* Lock(int index) { return FindObjectByName<LevelButtonClass>(LockName(index)); }
    static float Volume(const char* name) { return FindObjectByName<Kelvane::Sound>(name)->GetVolume(); }
    void WriteUnlocks(const std::string& bytes) const { Harness().WriteFile("Saves/user.txt", bytes); }
};

TEST_F(Menu, TheOpeningTakesNoInputButF5)
{
    StartMenu();
    Harness().Step();
    EXPECT_EQ(Now(), "FADE_IN");
    for (int i = 0; i < 10; ++i) {
        const float x = Button(i)->GetPositionX();
        // Each button starts 800 units right of its grid place plus 50 per index, so button 3
        // starts 950 units right of GridPlace(3). Its lock starts at the same x.
        EXPECT_FLOAT_EQ(x, GridPlace(i).x + 800.0f + 50.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(Lock(i)->GetPositionX(), x) << i;
    }
    // F5 is the one key the opening obeys: it opens every level and hides every lock at once.
    TapStep(Key::kF5);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(Level().IsLocked(i)) << i;
        EXPECT_EQ(Lock(i)->GetOpacity(), 0.0f) << i;
    }
    const int keys[] = {Key::kDown, Key::kEnter, Key::kUp};
    // Updates 1 and 2 ran at the two steps above, so update is the number of the update its Step
    // runs. Every tenth update taps a key in turn (update 10 Enter, 20 Up, 30 Down) and update 100
    // clicks, yet the state must follow the timetable.
    for (int update = 3; update <= kOpeningUpdates; ++update) {
        if (update % 10 == 0)
            Harness().Tap(keys[(update / 10) % 3]);
        if (update == 100)
            Harness().Click(MouseButton::kLeft);
        Harness().Step();
        const char* expected = update <= kMenuFadeUpdates                    ? "FADE_IN"
                               : update <= kMenuFadeUpdates + kMenuFlightUpdates ? "DRIVE_IN"
                                                                         : "MENU_FLY_IN";
        ASSERT_EQ(Now(), expected) << update;
        if (update > kMenuFadeUpdates && update <= kMenuFadeUpdates + kMenuFlightUpdates) {
            // The drive's update count becomes seconds, with 60 updates a second as the divisions
            // in these tests assume.
            const float t = static_cast<float>((update - kMenuFadeUpdates) / 60.0);
            const float rover = Sprite("rover")->GetPositionX();
            EXPECT_FLOAT_EQ(rover, EaseOutCubic(t, 1.0f, 560.0f, 0.0f)) << update;
            // The wheels are expected to follow the rover exactly, 70 units to each side.
            EXPECT_FLOAT_EQ(Sprite("wheelLeft")->GetPositionX(), rover - 70.0f);
            EXPECT_FLOAT_EQ(Sprite("wheelRight")->GetPositionX(), rover + 70.0f);
        }
    }
    // None of the taps or the click moved the selection during the opening.
    EXPECT_EQ(Level().GetSelection(), 0);
    Harness().Step();
    EXPECT_EQ(Now(), "MENU_SELECT");
}

TEST_F(Menu, TheMainRoadStartsTheFirstTrack)
{
    OpenMainMenu();
    TapStep(Key::kEnter);
    EXPECT_EQ(Now(), "MENU_FLY_OUT");
    EXPECT_EQ(StepsUntil<MenuClass>("LS_FLY_IN"), kMenuFlightUpdates);
    EXPECT_EQ(StepsUntil<MenuClass>("LEVEL_SELECTION"), kMenuFlightUpdates);
    EXPECT_TRUE(Button(0)->IsExpandRequested());
    EXPECT_TRUE(Lock(0)->IsExpandRequested());
    TapStep(Key::kEnter);
    EXPECT_EQ(Now(), "DRIVE_OUT");
    EXPECT_EQ(StepsUntil<MenuClass>("FADE_OUT"), kMenuFlightUpdates);
    // No level is requested until GOTO_LEVEL. The first grid button leads to game row 2.
    EXPECT_EQ(RequestedLevel(), -1);
    EXPECT_EQ(StepsUntil<MenuClass>("GOTO_LEVEL"), kMenuFadeUpdates);
    EXPECT_EQ(RequestedLevel(), 2);
    // The menu music stops exactly once on the way out.
    EXPECT_EQ(Count("selectionBgm", NamedSoundAction::kStop), 1);
    Harness().Step();
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 2u);
}

TEST_F(Menu, TheMainMenuMovesByKeysAndByAMovingPointer)
{
    StartMenu();
    // The pointer rests on entry 3 through the whole opening without moving, and must not select
    // it.
    MoveTo(kMainEntries[3].position);
    Harness().Step(kOpeningUpdates + 1);
    Harness().Step(5);
    EXPECT_EQ(Level().GetSelection(), 0) << "a resting pointer selects nothing";
    sounds_.clear();
    Press(Key::kUp);
    // At the top, Up neither moves the selection nor plays the selection sound.
    EXPECT_EQ(Level().GetSelection(), 0);
    EXPECT_EQ(Restarts("selection"), 0);
    Press(Key::kDown);
    EXPECT_EQ(Level().GetSelection(), 1);
    EXPECT_EQ(Restarts("selection"), 1);
    Harness().Step(30);
    // After 30 updates the selector has slid to entry 1's height.
    EXPECT_NEAR(FindObjectByName<SelectorClass>("menuSelector")->GetPositionY(), kMainEntries[1].position.y, 0.01f);
    Press(Key::kDown);
    Press(Key::kDown);
    sounds_.clear();
    Press(Key::kDown);
    EXPECT_EQ(Level().GetSelection(), 3);
    // At the bottom entry, Down is silent too.
    EXPECT_EQ(Restarts("selection"), 0);
    Press(Key::kUp);
    Press(Key::kUp);
    EXPECT_EQ(Level().GetSelection(), 1);
    // The pointer moves to a point beside entry 3, not to the point where it rested, so this
    // counts as a move and selects entry 3.
    Harness().MoveMouse(402, 300 + static_cast<int>(kMainEntries[3].position.y) + 1);
    Harness().Step();
    EXPECT_EQ(Level().GetSelection(), 3);

    MoveTo(kMainEntries[2].position);
    Harness().Step(3);
    // A click on entry 2 selects it in that update and leaves the main menu in the next.
    Harness().Click(MouseButton::kLeft);
    Harness().Step();
    EXPECT_EQ(Level().GetSelection(), 2);
    Harness().Step();
    EXPECT_EQ(Now(), "MENU_FLY_OUT");
}

struct GridStep
{
    int key;
    int selection;
    bool goBack;
};

// Unlike the main menu, each grid press plays one selection sound even when nothing moves.
TEST_F(Menu, TheLevelGridMovesWithinItsRowsAndDownToGoBack)
{
    OpenEntry(0, "LEVEL_SELECTION");
    // The grid has two rows of five, 0 to 4 over 5 to 9. Left and Right stop at the row ends, and
    // Down or Up switches rows at the same column. Down from the lower row selects go back and
    // keeps the level selection. While go back is selected, Left, Right and Down change nothing,
    // and Up returns to the grid.
    const GridStep steps[] = {
        {Key::kLeft, 0, false},  {Key::kRight, 1, false}, {Key::kRight, 2, false}, {Key::kRight, 3, false},
        {Key::kRight, 4, false}, {Key::kRight, 4, false}, {Key::kDown, 9, false},  {Key::kRight, 9, false},
        {Key::kUp, 4, false},    {Key::kLeft, 3, false},  {Key::kLeft, 2, false},  {Key::kDown, 7, false},
        {Key::kLeft, 6, false},  {Key::kLeft, 5, false},  {Key::kLeft, 5, false},  {Key::kRight, 6, false},
        {Key::kRight, 7, false}, {Key::kDown, 7, true},   {Key::kLeft, 7, true},   {Key::kRight, 7, true},
        {Key::kDown, 7, true},   {Key::kUp, 7, false},
    };
    for (const GridStep& step : steps) {
        sounds_.clear();
        Press(step.key);
        EXPECT_EQ(Level().GetSelection(), step.selection) << step.key;
        EXPECT_EQ(Level().IsGoBackSelected(), step.goBack) << step.key;
        EXPECT_EQ(Restarts("selection"), 1) << step.key;
    }
}

TEST_F(Menu, ThePointerPicksLevelsAndGoBackAndLockedLevelsStay)
{
    OpenEntry(0, "LEVEL_SELECTION");
    // Lets the grid finish flying in before the pointer is used.
    Harness().Step(40);
    MoveTo(GridPlace(2));
    Harness().Step();
    EXPECT_EQ(Level().GetSelection(), 2);
    // Leaving a button asks it and its lock to shrink, and the newly chosen one to expand.
    EXPECT_TRUE(Button(0)->IsShrinkRequested());
    EXPECT_TRUE(Lock(0)->IsShrinkRequested());
    EXPECT_TRUE(Button(2)->IsExpandRequested());
    EXPECT_TRUE(Lock(2)->IsExpandRequested());

    // This window point lies over go back.
    Harness().MoveMouse(400, 200);
    Harness().Step();
    EXPECT_TRUE(Level().IsGoBackSelected());
    // One pixel of movement keeps go back selected while the selectors fade: the menu selector
    // shows fully and the grid selector dims to a quarter.
    Harness().MoveMouse(401, 200);
    Harness().Step(32);
    EXPECT_NEAR(FindObjectByName<SelectorClass>("menuSelector")->GetOpacity(), 1.0f, 1e-3f);
    EXPECT_NEAR(FindObjectByName<SelectorClass>("selector")->GetOpacity(), 0.25f, 1e-3f);
    MoveTo(GridPlace(2));
    Harness().Step(40);
    EXPECT_FALSE(Level().IsGoBackSelected());
    EXPECT_NEAR(FindObjectByName<SelectorClass>("menuSelector")->GetOpacity(), 0.0f, 1e-3f);
    EXPECT_NEAR(FindObjectByName<SelectorClass>("selector")->GetOpacity(), 1.0f, 1e-3f);

    // Level 3 is locked without a best-time file.
    sounds_.clear();
    // Enter and a click on the locked level each play the enter sound and leave the grid where it
    // is.
    TapStep(Key::kEnter);
    Harness().Click(MouseButton::kLeft);
    Harness().Step(3);
    EXPECT_EQ(Restarts("enter"), 2);
    EXPECT_EQ(Now(), "LEVEL_SELECTION");

    Harness().MoveMouse(400, 200);
    Harness().Step();
    Harness().Click(MouseButton::kLeft);
    Harness().Step(2);
    EXPECT_EQ(Now(), "LS_FLY_OUT");
    EXPECT_GT(StepsUntil<MenuClass>("MENU_FLY_IN"), 0);
    EXPECT_EQ(Level().GetSelection(), 0);
    Harness().MoveMouse(5, 5);
    // The pointer leaves the main entries first so that it picks none of them. Reopening the grid
    // then starts again at level 0, not at the level chosen before.
    EXPECT_GT(StepsUntil<MenuClass>("MENU_SELECT"), 0);
    TapStep(Key::kEnter);
    EXPECT_GT(StepsUntil<MenuClass>("LEVEL_SELECTION"), 0);
    EXPECT_EQ(Level().GetSelection(), 0);
}

// Writes one record per flag, the level name, the flag and -1, each on its own line, with no line
// end after the last. For example, Records("01") gives "level1\r\n0\r\n-1\r\nlevel2\r\n1\r\n-1".
std::string Records(const std::string& flags, const char* lineEnd = "\r\n")
{
    std::string bytes;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (i > 0)
            bytes += lineEnd;
        bytes += "level" + std::to_string(i + 1) + lineEnd + flags[i] + lineEnd + "-1";
    }
    return bytes;
}

struct UnlockCase
{
    const char* name;
    std::optional<std::string> file;
    std::set<int> open;
};

TEST_F(Menu, TheBestTimeFileOpensLevels)
{
    // Level 1 is open in every case. LF line ends read like CRLF, a trailing line end is accepted,
    // and one malformed flag or level name makes the whole file count as absent.
    const UnlockCase cases[] = {
        {"no file", std::nullopt, {0}},
        {"three cleared", Records("0001111111"), {0, 1, 2, 3}},
        {"LF", Records("0001111111", "\n"), {0, 1, 2, 3}},
        {"only five", Records("1111011111"), {0, 4}},
        {"all", Records("0000000000"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Not what the game writes: read as no file.
        {"not a number", Records("11x1111111"), {0}},
        {"outside 1 to 10", "level0\r\n0\r\n-1\r\nlevel11\r\n0\r\n-1\r\nlevel\r\n0\r\n-1\r\nlevelx\r\n0\r\n-1\r\n", {0}},
        {"final line end", Records("1011111111") + "\r\n", {0, 1}},
    };
    StartMenu();
    Harness().Step();
    // Every case loads into the same menu. A case expecting only level 1, after the "all" case,
    // shows that each load replaces the earlier unlocks rather than adding to them.
    for (const UnlockCase& c : cases) {
        if (c.file)
            WriteUnlocks(*c.file);
        // The absent case loads a file name the fixture never writes.
        Level().LoadUnlocks(c.file ? "\\Saves\\user.txt" : "\\Saves\\none.txt");
        std::set<int> open;
        for (int i = 0; i < 10; ++i) {
            if (!Level().IsLocked(i))
                open.insert(i);
        }
        EXPECT_EQ(open, c.open) << c.name;
    }
}

TEST_F(Menu, LocksOfOpenLevelsHideAndF5LastsOneVisit)
{
    StartMenu({}, [](GameHarness& harness) { harness.WriteFile("Saves/user.txt", Records("0001111111")); });
    // The game turns the sound on as it starts: the menu is entered again.
    Game().SetSoundOn(false);
    Game().GoToLevel("menu");
    Harness().Step(2);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Lock(i)->GetOpacity(), i < 4 ? 0.0f : kLockOpacity) << i;
    // The music was started by the first entry and again by the re-entry.
    EXPECT_EQ(Count("selectionBgm", NamedSoundAction::kPlay), 2);
    for (const char* sound : {"selectionBgm", "selection", "enter"})
        EXPECT_EQ(Volume(sound), 0.0f) << sound;
    TapStep(Key::kF5);
    EXPECT_FALSE(Level().IsLocked(9));
    Game().GoToLevel("menu");
    Harness().Step(2);
    // F5's unlocks end with the visit: entering the menu again reloads them from the file.
    EXPECT_TRUE(Level().IsLocked(9));
    EXPECT_EQ(Lock(9)->GetOpacity(), kLockOpacity);
}

TEST_F(Menu, OptionsSwitchTheDisplayAndTheSound)
{
    OpenEntry(1, "OPTIONS");
    EXPECT_EQ(Sprite("cross1")->GetOpacity(), 1.0f);
    EXPECT_EQ(Sprite("cross2")->GetOpacity(), 0.0f);
    // The window's counters are read first, so the checks below count only the switch made here.
    const int minimized = Game().GetWindow()->GetMinimizeCount();
    const int restored = Game().GetWindow()->GetRestoreCount();
    sounds_.clear();
    TapStep(Key::kEnter);
    EXPECT_TRUE(Game().IsFullscreen());
    // Going fullscreen minimizes the window at once and restores it one update later.
    EXPECT_EQ(Game().GetWindow()->GetMinimizeCount(), minimized + 1);
    EXPECT_EQ(Game().GetWindow()->GetRestoreCount(), restored);
    EXPECT_EQ(Sprite("cross1")->GetOpacity(), 0.0f);
    EXPECT_EQ(Restarts("enter"), 1);
    Harness().Step();
    EXPECT_EQ(Game().GetWindow()->GetRestoreCount(), restored + 1);
    Press(Key::kEnter);
    EXPECT_FALSE(Game().IsFullscreen());
    EXPECT_EQ(Sprite("cross1")->GetOpacity(), 1.0f);

    Press(Key::kDown);
    TapStep(Key::kEnter);
    EXPECT_FALSE(Game().IsSoundOn());
    EXPECT_EQ(Sprite("cross2")->GetOpacity(), 1.0f);
    // With the sound off, every menu sound is silenced at once.
    for (const char* sound : {"selectionBgm", "selection", "enter"})
        EXPECT_EQ(Volume(sound), 0.0f) << sound;
    Harness().Step();
    Press(Key::kEnter);
    EXPECT_TRUE(Game().IsSoundOn());
    for (const char* sound : {"selectionBgm", "selection", "enter"})
        EXPECT_EQ(Volume(sound), 1.0f) << sound;

    Press(Key::kDown);
    TapStep(Key::kEnter);
    EXPECT_EQ(Now(), "O_FLY_OUT");
    EXPECT_GT(StepsUntil<MenuClass>("MENU_FLY_IN"), 0);
    // Leaving options returns to the main menu with options still selected.
    EXPECT_EQ(Level().GetSelection(), 1);
}

TEST_F(Menu, TheQuitBoxQuitsOnYesAndReturnsOnNo)
{
    OpenEntry(3, "QUIT");
    sounds_.clear();
    // In the quit box, a press at either end still plays the selection sound: one Up and two Downs
    // give three sounds.
    Press(Key::kUp);
    EXPECT_EQ(Level().GetSelection(), 0);
    EXPECT_EQ(Restarts("selection"), 1);
    Press(Key::kDown);
    Press(Key::kDown);
    EXPECT_EQ(Level().GetSelection(), 1);
    EXPECT_EQ(Restarts("selection"), 3);
    TapStep(Key::kEnter);
    EXPECT_EQ(Now(), "Q_FLY_OUT");
    EXPECT_GT(StepsUntil<MenuClass>("MENU_FLY_IN"), 0);
    // Choosing No flies back to the main menu with Quit still selected.
    EXPECT_EQ(Level().GetSelection(), 3);

    EXPECT_GT(StepsUntil<MenuClass>("MENU_SELECT"), 0);
    TapStep(Key::kEnter);
    ASSERT_GT(StepsUntil<MenuClass>("QUIT"), 0);
    TapStep(Key::kEnter);
    EXPECT_EQ(Now(), "EXIT");
    // After Yes, the harness runs no further update and reports the exit request.
    EXPECT_EQ(Harness().Step(), 0);
    EXPECT_TRUE(Harness().ExitRequested());
}

TEST_F(Menu, CreditsRollUpAndEndOnTimeOrOnASkip)
{
    OpenEntry(2, "C_FLY_IN");
    // The credits' fly in takes two seconds' worth of updates.
    EXPECT_EQ(StepsUntil<MenuClass>("CREDITS"), UpdatesIn(2.0));
    Harness().Step(UpdatesIn(1.0));
    for (int update = UpdatesIn(1.0) + 1; Now() == "CREDITS"; ++update) {
        // update counts the updates spent in CREDITS, so timer is seconds into the roll. Over 18
        // seconds each line rises 1450 units from its start height.
        const float timer = static_cast<float>(update / 60.0);
        for (int line = 0; line < MenuClass::kCreditLineCount; ++line) {
            const auto h = static_cast<float>(Level().GetCreditStartHeight(line));
            ASSERT_FLOAT_EQ(Text("credits" + std::to_string(line + 1))->GetPositionY(),
                            Lerp(timer, 18.0f, h, h + 1450.0f))
                << update;
        }
        Harness().Step();
        // Caps the wait at 1200 updates, in case the roll never ends.
        ASSERT_LT(update, 1200);
    }
    EXPECT_EQ(Now(), "MENU_FLY_IN");
    EXPECT_GT(Level().GetTimer(), 0.0f);
    for (int line = 0; line < MenuClass::kCreditLineCount; ++line) {
        const Kelvane::Text* text = Text("credits" + std::to_string(line + 1));
        // Once the roll ends, every line is back at its start height and hidden, ready for the
        // next visit.
        EXPECT_EQ(text->GetPositionY(), static_cast<float>(Level().GetCreditStartHeight(line)));
        EXPECT_EQ(text->GetOpacity(), 0.0f);
    }
    EXPECT_EQ(Level().GetSelection(), 2);

    // Enter and Escape each cut the credits short, during their fly in and during the roll.
    for (int key : {Key::kEnter, Key::kEscape}) {
        for (const char* page : {"C_FLY_IN", "CREDITS"}) {
            ASSERT_GT(StepsUntil<MenuClass>("MENU_SELECT"), 0);
            TapStep(Key::kEnter);
            ASSERT_GT(StepsUntil<MenuClass>(page), 0);
            Harness().Step(70);
            TapStep(key);
            EXPECT_EQ(Now(), "MENU_FLY_IN") << page;
        }
    }
}

TEST_F(Menu, CreditsLeftDuringTheLogosFadeTakeTheLogoAndTheNoticeAway)
{
    OpenEntry(2, "C_FLY_IN");
    ASSERT_GT(StepsUntil<MenuClass>("CREDITS"), 0);
    // 0.3 s into the credits.
    Harness().Step(19);
    ASSERT_EQ(Now(), "CREDITS");
    for (const char* name : {"harbrook_logo", "copyright"}) {
        EXPECT_GT(Sprite(name)->GetOpacity(), 0.0f) << name;
        EXPECT_LT(Sprite(name)->GetOpacity(), 1.0f) << name;
    }
    TapStep(Key::kEscape);
    ASSERT_EQ(Now(), "MENU_FLY_IN");
    Harness().Step();
    // One update after the skip, the logo and the notice have gone from partly faded to hidden.
    for (const char* name : {"harbrook_logo", "copyright"})
        EXPECT_EQ(Sprite(name)->GetOpacity(), 0.0f) << name;
}

TEST(CreditLines, FadeInTheirBands)
{
    const std::pair<float, std::optional<float>> cases[] = {
        {-150.0f, 0.5f}, {-170.0f, 0.0f}, {90.0f, 0.5f}, {110.0f, 0.0f}, {-160.0f, std::nullopt},
        {-140.0f, std::nullopt}, {0.0f, std::nullopt}, {80.0f, std::nullopt}, {100.0f, std::nullopt},
    };
    // An optional compares equal only when both sides are empty or both hold the same float, so a
    // case expecting no value fails if any opacity comes back.
    for (const auto& [y, opacity] : cases)
        EXPECT_EQ(MenuClass::CreditLineOpacity(y), opacity) << y;
}

TEST_F(Menu, WithoutItsObjectsTheMenuRunsItsWholeMachine)
{
    // The menu runs without the selectors, the rover, the buttons and locks, the sounds and a few
    // texts. Every page must still reach its end.
    std::set<std::string> without{"selector", "menuSelector", "rover", "wheelLeft", "track", "levelSelect",
                                  "goback", "yes", "title", "credits5", "copyright", "selectionBgm", "enter"};
    for (int i = 0; i < 10; ++i) {
        without.insert(LevelButtonName(i));
        without.insert(LockName(i));
    }
    StartMenu(without);
    Harness().Step(kOpeningUpdates + 1);
    for (int entry : {1, 2, 3}) {
        for (int i = 0; i < entry; ++i)
            Press(Key::kDown);
        TapStep(Key::kEnter);
        Harness().Step(200);
        // The quit box takes Down so that No is chosen. The other pages take Escape. The taps
        // after it bring each page back to MENU_SELECT, the only outcome checked.
        TapStep(entry == 3 ? Key::kDown : Key::kEscape);
        for (int i = 0; i < 2; ++i)
            Press(Key::kDown);
        TapStep(Key::kEnter);
        ASSERT_GT(StepsUntil<MenuClass>("MENU_SELECT"), 0) << entry;
        // Three Up presses return to entry 0 from any entry.
        for (int i = 0; i < 3; ++i)
            Press(Key::kUp);
    }
    TapStep(Key::kEnter);
    ASSERT_GT(StepsUntil<MenuClass>("LEVEL_SELECTION"), 0);
    // With no locks loaded, F5 opens level 2 so that Right and Enter can start it.
    Press(Key::kF5);
    Press(Key::kRight);
    TapStep(Key::kEnter);
    EXPECT_GT(StepsUntil<MenuClass>("GOTO_LEVEL"), 0);
}

TEST(MenuScreen, AStreamCarriesTheMachine)
{
    // The machine is written after 100 updates that run without any level content.
    ExpectMachineRoundTrip<MenuClass>(100);
}

TEST_F(Menu, ASavedGameBringsTheScreenBackWithItsContent)
{
    StartMenu();
    // Saves partway through the opening, 120 updates in, while the machine's timers are still
    // running.
    Harness().Step(120);
    ExpectSavedScreenLoads<MenuClass>();
}

} // namespace
