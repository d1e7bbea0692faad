#include "game/data/generated/LevelData.h"

namespace {

// clang-format off
constexpr ObjectDef kObjects[] = {
    {.cls = ObjectClass::Sound, .name = "intro", .resource = "splash - intro.wav"},
    {.cls = ObjectClass::Sound, .name = "intro2", .resource = "splash - intro2.wav"},
    {.cls = ObjectClass::Sprite, .name = "background", .resource = "BACKGROUND"},
    {.cls = ObjectClass::Sprite, .name = "copyright", .resource = "COPYRIGHT", .y = -67.0f, .visible = false},
    {.cls = ObjectClass::Sprite, .name = "loading", .resource = "loading", .y = -260.0f},
    {.cls = ObjectClass::Sprite, .name = "harbrook_logo", .resource = "HARBROOK_LOGO", .sx = 0.5f, .sy = 0.5f, .z = 0.1f},
    {.cls = ObjectClass::Sprite, .name = "team_logo", .resource = "TEAM_LOGO", .z = 0.1f},
    {.cls = ObjectClass::Sprite, .name = "frame", .resource = "FRAME", .z = 0.2f},
};
// clang-format on

} // namespace

// Index 0, the first slot in kLevels; no joints.
const LevelDef kLevelSplash{0, "splash", kObjects, {}};
