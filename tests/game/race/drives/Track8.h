#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// A boosted jump to the elevator gaps; each gap is crossed while its gate
// rises from its lowest point; the swinging ramp then throws the car onto the
// end tower. The car waits braked until the ramp has come down to the angle
// and risen back to it, so the throw follows the ramp's swing, not the race
// clock.
inline constexpr Step kTrack8Steps[] = {
    {kRight, kBodyX >= 2650.0f, 700},
    {kDown, ObjectY("elevator1") >= 790.0f, 400},
    {kDown, ObjectY("elevator1") <= 360.0f, 400},
    {kDown, ObjectY("elevator1") >= 500.0f, 400},
    {kRight, kBodyX >= 3950.0f, 300},
    {kDown, ObjectY("elevator2") >= 790.0f, 400},
    {kDown, ObjectY("elevator2") <= 360.0f, 400},
    {kDown, ObjectY("elevator2") >= 550.0f, 400},
    {kRight, kBodyX >= 4750.0f, 300},
    {kDown, ObjectY("elevator3") >= 790.0f, 400},
    {kDown, ObjectY("elevator3") <= 360.0f, 400},
    {kDown, ObjectY("elevator3") >= 550.0f, 400},
    {kRight, kBodyX >= 5550.0f, 300},
    {kDown, ObjectAngle("ramp") <= 4.5f, 400},
    {kDown, ObjectAngle("ramp") >= 4.5f, 400},
    {kRight, kFinished, 400},
};

} // namespace Drives
