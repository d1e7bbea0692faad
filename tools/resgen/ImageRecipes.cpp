/*
 * Holds a fixed table of recipes, one for each image drawn. Each recipe pairs the image's name
 * with the kind of picture to draw, a text (empty when none is drawn) and two colours; arrows add
 * further fields. ImageRecipes hands out the whole table and FindImageRecipe looks one recipe up
 * by name. The table is a constexpr array at namespace scope, so the span and pointers returned
 * refer to storage that lasts the whole program.
 */
#include "tools/resgen/ImageRecipes.h"

#include "tools/resgen/CarDrawing.h"

#include <algorithm>
#include <array>

namespace Resgen {

namespace {

using enum ImageCategory;
using Canvas::Rgba;

// Each colour ends with its alpha. All the named colours here are opaque, while the table writes
// part-transparent ones inline, such as the ghost at 110 and the menu highlight at 84.
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kCream{255, 244, 214, 255};
constexpr Rgba kSand{222, 184, 120, 255};
constexpr Rgba kSky{112, 170, 222, 255};
constexpr Rgba kButton{214, 122, 36, 255};
constexpr Rgba kGoldInk{255, 214, 72, 255};
constexpr Rgba kWood{118, 78, 44, 255};
// Track pieces use kTrack with kTrackTop as their second colour.
constexpr Rgba kTrack{120, 86, 52, 255};
constexpr Rgba kTrackTop{196, 156, 96, 255};
constexpr Rgba kRed{208, 36, 36, 255};
constexpr Rgba kDark{52, 38, 26, 255};
constexpr Rgba kSteel{128, 134, 142, 255};
// kHazard marks the moving and warning pieces: arrows, planks, the chevron and the caution sign.
constexpr Rgba kHazard{250, 196, 20, 255};

// clang-format off
constexpr std::array kRecipes = {
    ImageRecipe{"BACKGROUND", Sky, "", kSky, kSand},
    ImageRecipe{"BG_TILE", SandTile, "", kSand, {196, 152, 92, 255}},
    ImageRecipe{"HB_MAP1", PanoramaLeft, "", kSky, kSand},
    ImageRecipe{"HB_MAP2", PanoramaRight, "", kSky, kSand},
    ImageRecipe{"FRAME", Frame, "", kDark, {150, 110, 70, 255}},
    ImageRecipe{"TRACK_CLEAR", PanelBoard, "", {34, 46, 72, 217}, kGoldInk},
    ImageRecipe{"YES", Button, "YES", kButton, kWhite},
    ImageRecipe{"NO", Button, "NO", kButton, kWhite},
    ImageRecipe{"LEVEL_SELECTION", Button, "SELECT LEVEL", kButton, kWhite},
    ImageRecipe{"OPTIONS", Button, "OPTIONS", kButton, kWhite},
    ImageRecipe{"CREDITS", Button, "CREDITS", kButton, kWhite},
    ImageRecipe{"QUIT", Button, "QUIT", kButton, kWhite},
    ImageRecipe{"MAIN_MENU", Button, "MAIN MENU", kButton, kWhite},
    ImageRecipe{"FULLSCREEN", Button, "FULL SCREEN", kButton, kWhite},
    ImageRecipe{"AUDIO", Button, "SOUND", kButton, kWhite},
    ImageRecipe{"RETRY_BUTTON", Button, "RETRY", kButton, kWhite},
    ImageRecipe{"NEXT_LEVEL", Button, "NEXT LEVEL", kButton, kWhite},
    ImageRecipe{"RESUME", Button, "RESUME", kButton, kWhite},
    ImageRecipe{"RESTART", Button, "RESTART", kButton, kWhite},
    ImageRecipe{"CANCEL", Button, "CANCEL", kButton, kWhite},
    ImageRecipe{"LEVEL01", LevelButton, "1", kButton, kWhite},
    ImageRecipe{"LEVEL02", LevelButton, "2", kButton, kWhite},
    ImageRecipe{"LEVEL03", LevelButton, "3", kButton, kWhite},
    ImageRecipe{"LEVEL04", LevelButton, "4", kButton, kWhite},
    ImageRecipe{"LEVEL05", LevelButton, "5", kButton, kWhite},
    ImageRecipe{"LEVEL06", LevelButton, "6", kButton, kWhite},
    ImageRecipe{"LEVEL07", LevelButton, "7", kButton, kWhite},
    ImageRecipe{"LEVEL08", LevelButton, "8", kButton, kWhite},
    ImageRecipe{"LEVEL09", LevelButton, "9", kButton, kWhite},
    ImageRecipe{"LEVEL10", LevelButton, "10", kButton, kWhite},
    ImageRecipe{"LOCK", Padlock, "", {226, 176, 52, 255}, kSteel},
    ImageRecipe{"SELECTOR", Ring, "", kGoldInk, kGoldInk},
    ImageRecipe{"MENU_SELECTOR", Highlight, "", kGoldInk, {255, 214, 72, 84}},
    ImageRecipe{"CROSS_OUT", CrossOut, "", kRed, kRed},
    ImageRecipe{"COPYRIGHT", Words, "All rights reserved", kDark, kCream},
    ImageRecipe{"loading", Words, "Loading...", kDark, kCream},
    ImageRecipe{"HARBROOK_LOGO", Words, "HARBROOK", kDark, {236, 132, 40, 255}},
    ImageRecipe{"TEAM_LOGO", Words, "TEAM", kDark, {64, 148, 210, 255}},
    ImageRecipe{"LOGO", Words, "DUNEHOP", kDark, kGoldInk},
    ImageRecipe{"QUITTEXT", Words, "Quit the game?", kDark, kCream},
    ImageRecipe{"CONGRATS", Words, "Congratulations!", kDark, kGoldInk},
    ImageRecipe{"BODY", CarBody, "", kCarBody, kCarWindow},
    ImageRecipe{"WHEEL", Wheel, "", kCarTyre, kCarHub},
    ImageRecipe{"GHOST", Ghost, "", {236, 240, 255, 110}, {236, 240, 255, 110}},
    ImageRecipe{"LINE", TrackBar, "", kTrack, kTrackTop},
    ImageRecipe{"SHORT_LINE", TrackBar, "", kTrack, kTrackTop},
    ImageRecipe{"CURVE_IN", Curve, "", kTrack, kTrackTop},
    ImageRecipe{"CURVE_BLANK", Curve, "", kTrack, kTrackTop},
    ImageRecipe{"CAPTUREPOINT", Flag, "", {40, 112, 220, 255}, kWhite},
    ImageRecipe{"END_FLAG", FinishFlag, "", {24, 24, 24, 255}, kWhite},
    ImageRecipe{"SPEED_UP", Chevron, "", kHazard, {255, 240, 150, 255}},
    ImageRecipe{"ZOOM", DashedOutline, "", {255, 255, 255, 96}, {255, 255, 255, 96}},
    ImageRecipe{"ELEVATOR", Plank, "", kSteel, kHazard},
    ImageRecipe{"ELEVATOR_LONG", Plank, "", kSteel, kHazard},
    ImageRecipe{"ELEVATOR_SHORT", Plank, "", kSteel, kHazard},
    ImageRecipe{"RAMP", Plank, "", kWood, kHazard},
    ImageRecipe{"bigBall", Ball, "", {200, 84, 56, 255}, {240, 150, 110, 255}},
    ImageRecipe{"ONE", Numeral, "1", kGoldInk, kGoldInk},
    ImageRecipe{"TWO", Numeral, "2", kGoldInk, kGoldInk},
    ImageRecipe{"THREE", Numeral, "3", kGoldInk, kGoldInk},
    ImageRecipe{"GOLD", Medal, "", {232, 186, 40, 255}, {255, 228, 120, 255}},
    ImageRecipe{"SILVER", Medal, "", {176, 180, 188, 255}, {226, 230, 236, 255}},
    ImageRecipe{"BRONZE", Medal, "", {176, 104, 48, 255}, {214, 150, 96, 255}},
    ImageRecipe{"TRACK_FAIL", Fail, "", kRed, kWhite},
    // The levels place each arrow as it is drawn here: arrow1 stands at the
    // starts, where the way on is left.
    ImageRecipe{"arrow1", Arrow, "", kHazard, kDark, 1, true},
    ImageRecipe{"arrow2", Arrow, "", kHazard, kDark, 2},
    ImageRecipe{"arrow3", Arrow, "", kHazard, kDark, 3},
    ImageRecipe{"arrow4", Arrow, "", {80, 190, 90, 255}, kWhite, 4},
    ImageRecipe{"arrow5", Arrow, "", kRed, kWhite, 5},
    ImageRecipe{"POLE", Pole, "", kWhite, kRed},
    ImageRecipe{"CAUTION", SignBoard, "!", kHazard, kDark},
    ImageRecipe{"brake", SignBoard, "DOWN: BRAKE", kWood, kCream},
    ImageRecipe{"welcome_to_tut_level", SignBoard, "WELCOME!", kWood, kCream},
    ImageRecipe{"press_enter_restart", SignBoard, "ENTER: RESTART", kWood, kCream},
    ImageRecipe{"collect_them_all", SignBoard, "COLLECT THEM ALL", kWood, kCream},
    ImageRecipe{"speed_boost", SignBoard, "SPEED BOOST", kWood, kCream},
    ImageRecipe{"finish_line", SignBoard, "FINISH LINE", kWood, kCream},
    ImageRecipe{"control", SignBoard, "LEFT / RIGHT: DRIVE", kWood, kCream},
    ImageRecipe{"capture_point", SignBoard, "CHECKPOINT", kWood, kCream},
    ImageRecipe{"elevator_coming", SignBoard, "WAIT FOR THE LIFT", kWood, kCream},
    ImageRecipe{"reaching", SignBoard, "ALMOST AT THE TOP", kWood, kCream},
    ImageRecipe{"hole_Ahead", SignBoard, "HOLE AHEAD", kWood, kCream},
    ImageRecipe{"hurry", SignBoard, "HURRY!", kWood, kCream},
    ImageRecipe{"almost_there", SignBoard, "ALMOST THERE", kWood, kCream},
    ImageRecipe{"quick1", SignBoard, "QUICK!", kWood, kCream},
    ImageRecipe{"go1", SignBoard, "GO!", kWood, kCream},
    ImageRecipe{"go2", SignBoard, "GO GO GO!", kWood, kCream},
    ImageRecipe{"slow_down", SignBoard, "SLOW DOWN", kWood, kCream},
};
// clang-format on

} // namespace

std::span<const ImageRecipe> ImageRecipes()
{
    // The span views the whole array in table order.
    return kRecipes;
}

const ImageRecipe* FindImageRecipe(std::string_view image)
{
    // The projection compares each recipe's image name with the argument in a linear,
    // case-sensitive search, so "loading" does not match "LOADING".
    const auto found = std::ranges::find(kRecipes, image, &ImageRecipe::image);
    // An unknown name gives nullptr, which callers must check before reading the recipe.
    return found == kRecipes.end() ? nullptr : &*found;
}

} // namespace Resgen
