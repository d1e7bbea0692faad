#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// Over the gap and the ramp through the checkpoint, the speed-up into the
// half-pipe, out of it on the roof along the wedge, two frames of brake so
// the jump off the wedge's lip ends on the flag.
inline constexpr Step kTrack1Steps[] = {
    {kRight, kBodyX >= 5800.0f, 1200},
    {kNone, kBodyX <= 5400.0f, 300},
    {kDown, kBodyX <= 5373.0f, 10},
    {kNone, kFinished, 300},
};

} // namespace Drives
