/*
 * Lists the endgame screen's objects in creation order: the level number, best-timing label and
 * timing texts with the title, a looping music track started when the level is built, the
 * background, menu and selector sprites, a congratulations banner, three medal sprites at the same
 * spot and scale, and a frame drawn above the rest at depth 0.2. The level builder reads each row,
 * and every field a row omits keeps ObjectDef's default.
 */
#include "game/data/generated/LevelData.h"

namespace {

// clang-format off
constexpr ObjectDef kObjects[] = {
    {.cls = ObjectClass::Text, .name = "level", .resource = "credits", .text = "Level: 1", .x = -44.0f, .y = 87.0f, .z = 0.1f},
    {.cls = ObjectClass::Text, .name = "bestTiming", .resource = "sideText", .text = "Best Timing:", .x = -49.0f, .y = -29.0f, .z = 0.1f},
    {.cls = ObjectClass::Text, .name = "timing", .resource = "timing", .text = "00:00:00", .x = -72.0f, .y = -69.0f, .z = 0.1f},
    {.cls = ObjectClass::Text, .name = "title", .resource = "titleFont", .text = "Dunehop", .x = -126.0f, .y = 150.0f, .z = 0.1f},
    {.cls = ObjectClass::Sound, .name = "sound0", .resource = "endgame.wav", .looping = true, .playAtBuild = true},
    {.cls = ObjectClass::Sprite, .name = "background", .resource = "BACKGROUND"},
    {.cls = ObjectClass::Sprite, .name = "mainMenu", .resource = "MAIN_MENU", .y = -235.0f, .z = 0.1f},
    {.cls = ObjectClass::Sprite, .name = "selector", .resource = "MENU_SELECTOR", .y = -235.0f, .z = 0.1f},
    {.cls = ObjectClass::Sprite, .name = "congrats", .resource = "CONGRATS", .y = -147.0f, .z = 0.1f},
    {.cls = ObjectClass::Sprite, .name = "gold", .resource = "GOLD", .y = 40.0f, .sx = 0.4f, .sy = 0.4f, .z = 0.1f},
    {.cls = ObjectClass::Sprite, .name = "bronze", .resource = "BRONZE", .y = 40.0f, .sx = 0.4f, .sy = 0.4f, .z = 0.1f},
    {.cls = ObjectClass::Sprite, .name = "silver", .resource = "SILVER", .y = 40.0f, .sx = 0.4f, .sy = 0.4f, .z = 0.1f},
    {.cls = ObjectClass::Sprite, .name = "frame", .resource = "FRAME", .z = 0.2f},
};
// clang-format on

} // namespace

// Index 12 matches its slot in kLevels; the screen has no joints.
const LevelDef kLevelEndgame{12, "endgame", kObjects, {}};
