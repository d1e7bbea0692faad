/*
 * Defines the collision table. kCollisionActors holds one CollisionActorDef per slot: a bounding
 * rectangle plus at most one shape, made by the Box, Chain or Circle helpers. SlotOfImage maps an
 * image name back to its slot. A static_assert guards the row count. The chain shape points into
 * kCurveIn, which has static storage and so outlives every use of the table.
 */
#include "game/data/generated/CollisionActors.h"

#include <algorithm>

namespace {

constexpr ActorShape Box(ActorRectangle box, std::int32_t topEdgeUserId = 0)
{
    // Designated initializers leave the other ActorShape members at their defaults, so a Box row's
    // chain is empty and its radius is 0.
    return {.kind = ActorShapeKind::Box, .box = box, .topEdgeUserId = topEdgeUserId};
}

constexpr ActorShape Chain(std::span<const ActorPoint> points)
{
    // Only the span is stored, so the points must outlive the table; kCurveIn, a namespace-scope
    // array, does.
    return {.kind = ActorShapeKind::Chain, .chain = points};
}

constexpr ActorShape Circle(ActorPoint centre, float radius)
{
    return {.kind = ActorShapeKind::Circle, .centre = centre, .radius = radius};
}

// The inner wall of a loop, from its top end round to its bottom end.
constexpr ActorPoint kCurveIn[] = {
    {119, 240},
    {88, 238},
    {52, 231},
    {12, 216},
    {-25, 192},
    {-53, 167},
    {-78, 135},
    {-101, 94},
    {-112, 56},
    {-118, 15},
    {-117, -31},
    {-104, -84},
    {-84, -126},
    {-61, -156},
    {-33, -184},
    {9, -212},
    {49, -229},
    {82, -238},
    {120, -241},
};

} // namespace

// Rectangles read top, left, right, bottom. BACKGROUND {300, -400, 400, -300} spans 800 by 600,
// and BODY {13, -70, 71, -13} spans 141 by 26. A row's slot is its position in this list, so
// inserting or reordering rows moves every later sprite's collision actor index. Only ELEVATOR and
// ELEVATOR_SHORT pass a top-edge user id.
constexpr std::array<CollisionActorDef, kCollisionActorCount> kCollisionActors = {{
    {"BACKGROUND", {300, -400, 400, -300}},
    {"COPYRIGHT", {7, -247, 247, -7}},
    {"loading", {12, -100, 100, -12}},
    {"HARBROOK_LOGO", {150, -412, 412, -150}},
    {"TEAM_LOGO", {100, -200, 200, -100}},
    {"FRAME", {300, -400, 400, -300}},
    {"YES", {33, -125, 125, -33}},
    {"NO", {33, -125, 125, -33}},
    {"SELECTOR", {60, -60, 60, -60}},
    {"LEVEL07", {32, -32, 32, -32}},
    {"LEVEL08", {32, -32, 32, -32}},
    {"LEVEL09", {32, -32, 32, -32}},
    {"LEVEL10", {32, -32, 32, -32}},
    {"BODY", {13, -70, 71, -13}, Box({13, -70, 71, -13})},
    {"LINE", {5, -242, 240, -5}},
    {"LEVEL01", {32, -32, 32, -32}},
    {"LEVEL02", {32, -32, 32, -32}},
    {"LEVEL03", {32, -32, 32, -32}},
    {"LEVEL_SELECTION", {33, -125, 125, -33}},
    {"OPTIONS", {33, -125, 125, -33}},
    {"CREDITS", {33, -125, 125, -33}},
    {"QUIT", {33, -125, 125, -33}},
    {"LOGO", {96, -400, 400, -96}},
    {"LEVEL04", {32, -32, 32, -32}},
    {"LEVEL05", {32, -32, 32, -32}},
    {"MAIN_MENU", {33, -125, 125, -33}},
    {"QUITTEXT", {16, -200, 200, -16}},
    {"FULLSCREEN", {33, -125, 125, -33}},
    {"AUDIO", {33, -125, 125, -33}},
    {"LEVEL06", {32, -32, 32, -32}},
    {"LOCK", {60, -60, 60, -60}},
    {"CROSS_OUT", {33, -125, 125, -33}},
    {"WHEEL", {40, -40, 40, -40}, Circle({0, 0}, 28)},
    {"MENU_SELECTOR", {33, -169, 169, -33}},
    {"BG_TILE", {301, -266, 266, -301}},
    {"POLE", {82, -26, 26, -82}},
    {"CAUTION", {108, -180, 180, -108}},
    {"brake", {96, -181, 181, -96}},
    {"welcome_to_tut_level", {61, -174, 174, -61}},
    {"GHOST", {36, -105, 105, -36}},
    {"press_enter_restart", {72, -208, 208, -72}},
    {"collect_them_all", {63, -122, 122, -63}},
    {"speed_boost", {62, -88, 88, -62}},
    {"finish_line", {73, -123, 123, -73}},
    {"control", {72, -213, 213, -72}},
    {"capture_point", {87, -123, 123, -87}},
    {"SHORT_LINE", {10, -70, 70, -10}},
    {"END_FLAG", {32, -32, 32, -32}, Box({23, -22, 21, -22})},
    {"CAPTUREPOINT", {21, -21, 21, -22}, Box({21, -21, 21, -22})},
    {"SPEED_UP", {31, -31, 32, -32}, Box({22, -21, 20, -21})},
    {"CURVE_IN", {328, -230, 230, -328}, Chain(kCurveIn)},
    {"TWO", {100, -50, 50, -100}},
    {"ONE", {100, -50, 50, -100}},
    {"THREE", {100, -50, 50, -100}},
    {"TRACK_CLEAR", {300, -400, 400, -300}},
    {"SILVER", {98, -98, 98, -98}},
    {"BRONZE", {98, -98, 98, -98}},
    {"RETRY_BUTTON", {33, -125, 125, -33}},
    {"NEXT_LEVEL", {33, -125, 125, -33}},
    {"GOLD", {98, -98, 98, -98}},
    {"TRACK_FAIL", {98, -98, 98, -98}},
    {"RESUME", {33, -125, 125, -33}},
    {"RESTART", {33, -125, 125, -33}},
    {"CANCEL", {33, -125, 125, -33}},
    {"ZOOM", {75, -75, 75, -75}, Box({51, -54, 56, -53})},
    {"arrow1", {56, -167, 167, -56}},
    {"arrow2", {42, -104, 104, -42}},
    {"elevator_coming", {60, -116, 116, -60}},
    {"ELEVATOR", {33, -169, 169, -33}, Box({19, -154, 153, -19}, 8)},
    {"arrow4", {61, -144, 144, -61}},
    {"reaching", {68, -302, 302, -68}},
    {"arrow5", {52, -98, 98, -52}},
    {"hole_Ahead", {65, -102, 102, -65}},
    {"bigBall", {210, -210, 210, -210}, Circle({0, 0}, 188)},
    {"arrow3", {44, -113, 113, -44}},
    {"hurry", {111, -179, 179, -111}},
    {"almost_there", {51, -357, 357, -51}},
    {"quick1", {115, -253, 253, -115}},
    {"ELEVATOR_LONG", {33, -385, 385, -33}, Box({20, -372, 371, -20})},
    {"go1", {80, -159, 159, -80}},
    {"RAMP", {33, -230, 230, -33}, Box({19, -17, 179, -18})},
    {"ELEVATOR_SHORT", {33, -115, 115, -33}, Box({18, -99, 96, -17}, 8)},
    {"HB_MAP2", {507, -1024, 1024, -507}},
    {"HB_MAP1", {507, -1024, 1024, -507}},
    {"go2", {112, -199, 199, -112}},
    {"slow_down", {37, -118, 118, -37}},
    {"CURVE_BLANK", {328, -230, 230, -328}},
    {"CONGRATS", {50, -250, 250, -50}},
}};

// std::array value-initialises any row left out of the list, which leaves its image null. This
// check catches a list shorter than kCollisionActorCount; a longer list fails to compile.
static_assert(std::ranges::none_of(kCollisionActors, [](const CollisionActorDef& row) { return row.image == nullptr; }),
              "one row per slot");

// A linear scan over the rows; if a name appears twice, the first row wins.
int SlotOfImage(std::string_view image)
{
    for (int slot = 0; slot < kCollisionActorCount; ++slot) {
        // The comparison goes through string_view, so case counts: "bigBall" finds its slot but
        // "BIGBALL" gets -1. The static_assert ensures image is never null here.
        if (kCollisionActors[static_cast<std::size_t>(slot)].image == image)
            return slot;
    }
    return -1;
}
