#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// Over the gap and the ramp through the checkpoint, the speed-up into the
// half-pipe, out of it on the roof along the wedge and off its lip; the
// brake held in the air stops the car's run to the left above the flag, and
// it drops onto it. The drop does not hang on the update the brake begins
// in: anywhere over a stretch of some 200 units it lands on the flag.
inline constexpr Step kTrack1Steps[] = {
    {kRight, kBodyX >= 5800.0f, 1200},
    {kNone, kBodyX <= 4735.0f, 300},
    {kDown, kFinished, 300},
};

} // namespace Drives
