#pragma once

#include "game/app/MyLevelFactory.h"
#include "math/Vector2D.h"
#include "tests/support/DunehopFixture.h"

#include <array>
#include <set>
#include <string>

// What the splash, menu and end-game content gives the screens, built in
// code under the names and classes the screens look up, in the menu's
// layout: the level grid's rows at y 86 and -16, "goback" at (0, -100), the
// credit lines starting below the screen. Images need not exist.
namespace KelTest {

inline constexpr unsigned kSplashIndex = 0;
inline constexpr unsigned kMenuIndex = 1;
inline constexpr unsigned kEndgameIndex = 12;

inline constexpr std::array<const char*, 6> kScreenSoundNames{"intro", "intro2", "selectionBgm",
                                                             "selection", "enter", "sound0"};

// The main entries, the quit box's answers and the options' entries, by
// list index, with the content's positions.
struct ContentPlace
{
    const char* name;
    Math::Vector2D position;
};
inline constexpr std::array<ContentPlace, 4> kMainEntries{{
    {"levelSelect", {0.0f, 100.0f}},
    {"options", {0.0f, 25.0f}},
    {"credits", {0.0f, -50.0f}},
    {"quit", {0.0f, -125.0f}},
}};
inline constexpr std::array<ContentPlace, 2> kQuitEntries{{{"yes", {0.0f, 25.0f}}, {"no", {0.0f, -50.0f}}}};
inline constexpr std::array<ContentPlace, 3> kOptionEntries{{
    {"fullscreen", {0.0f, 100.0f}},
    {"audio", {0.0f, 25.0f}},
    {"goback", {0.0f, -100.0f}},
}};
inline constexpr std::array<float, 2> kGridRowYs{86.0f, -16.0f};
inline constexpr std::array<float, 5> kGridColumnXs{-240.0f, -120.0f, 0.0f, 120.0f, 240.0f};
// Credit line i (from 0) starts at kFirstCreditY - kCreditSpacing * i.
inline constexpr float kFirstCreditY = -310.0f;
inline constexpr float kCreditSpacing = 40.0f;
// The opacity the content gives the locks.
inline constexpr float kLockOpacity = 1.0f;

// "level01" ... "level10", "lock01" ... "lock10" by index from 0.
std::string LevelButtonName(int index);
std::string LockName(int index);
// Where the content puts a level button (and its lock): its grid place.
Math::Vector2D GridPlace(int index);

// The sounds of the three screens.
void WriteScreenFiles(const GameHarness& harness);
// The content builder of rows 0, 1 and 12 (chosen by the row), leaving out
// the objects and sounds named in without.
MyLevelFactory::ContentBuilder ScreenContent(std::set<std::string> without = {});

} // namespace KelTest
