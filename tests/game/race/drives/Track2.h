#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// Left round the lower loop onto the middle ledge, right round the upper
// loop onto the top, left up the slope onto the landing (coasting from near
// the top's start: driven all the way, the car flies past it); braked there
// until the elevator has been up and comes down, then onto it and up to the
// flag.
inline constexpr Step kTrack2Steps[] = {
    {kLeft, kCheckPoints >= 2.0f, 600},
    {kRight, kCheckPoints >= 3.0f, 600},
    {kRight, kBodyX <= 0.0f, 300},
    {kLeft, kBodyX <= -75.0f, 400},
    {kNone, kBodyX <= -1600.0f, 400},
    {kNone, kBodyY <= 290.0f, 100},
    {kDown, ObjectY("elevator") >= 850.0f, 600},
    {kDown, ObjectY("elevator") <= 300.0f, 600},
    {kLeft, kBodyX <= -1800.0f, 200},
    {kDown, kFinished, 600},
};

} // namespace Drives
