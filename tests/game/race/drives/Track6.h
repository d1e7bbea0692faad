#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// A moment's wait at the start, so the turning planks are in their phase;
// then over the first pillar to the second; from there the turning plank
// throws the car onto the left box in one of its phases; the long turning
// ramp then carries it up to the high box, back down through the checkpoint
// above the left box, up once more, and the two turning bars pass it on to
// the flag.
inline constexpr Step kTrack6Steps[] = {
    {kNone, kRaceTime >= 40.0f, 300},
    {kRight, kBodyX >= 1920.0f, 600},
    {kDown, kRaceTime >= 13923.0f, 900},
    {kLeft, kBodyX <= 1000.0f, 400},
    {kDown, kRaceTime >= 29700.0f, 1200},
    {kNone, kRaceTime >= 31000.0f, 120},
    {kRight, kBodyX >= 1700.0f, 400},
    {kNone, kRaceTime >= 38545.0f, 600},
    {kLeft, kBodyX <= 1400.0f, 400},
    {kNone, kCheckPoints >= 4.0f, 300},
    {kDown, kRaceTime >= 48500.0f, 900},
    {kRight, kBodyX >= 1700.0f, 400},
    {kNone, kRaceTime >= 52000.0f, 600},
    {kRight, kFinished, 900},
};

} // namespace Drives
