#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// A boosted jump to the elevator gaps; each gap is crossed while its gate
// rises from its lowest point; the swinging ramp then throws the car onto the
// end tower. The car waits braked until the ramp has come down to the angle
// and risen back to it, so the throw follows the ramp's swing. The throw only
// just reaches the tower: the car lands on its corner with the rear wheel over
// the edge, and the speed that landing leaves it turns on the very update in
// which it met the ramp. So it brakes once down, settles hooked on the corner
// in the same pose whatever the landing, and sets off from there at a fixed
// race time. Each of the set-off angle (5.4 to 7.6 degrees), the brake point
// (x 7165 to 7175) and the set-off time (32.3 to 33.8 s), moved alone across
// its range, keeps runs at 60 to 20 frames a second, and mixes of them,
// within 50 ms of the run at 60.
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
    {kDown, ObjectAngle("ramp") <= 6.5f, 400},
    {kDown, ObjectAngle("ramp") >= 6.5f, 400},
    {kRight, kBodyX >= 7170.0f, 400},
    {kDown, kRaceTime >= 33000.0f, 200},
    {kRight, kFinished, 100},
};

} // namespace Drives
