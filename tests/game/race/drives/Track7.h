#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// Four alike sections, each a bowl below a half-loop, lead left to the flag.
// In each the pad on the line out of the bowl throws the car into the
// half-loop, whose four checkpoints it rides; a short brake in the climb sets
// how it meets the loop. After the loop the car is stopped on the shallow
// line above the pad, driven over its end and braked in the air, so it drops
// upright along the next bowl's right wall through that bowl's checkpoints;
// one missed there is fetched by a short climb of the wall. The last loop
// drops the car onto the flag.
inline constexpr Step kTrack7Steps[] = {
    // First section: the loop, then back through the bowl and up its right
    // wall, a flip back onto the wheels and a second throw that stops on the
    // shallow line.
    {kNone, kRaceTime >= 100.0f, 400},
    {kLeft, kBodyY >= 200.0f, 600},
    {kNone, kBodyY >= 400.0f, 100},
    {kDown, kBodyY >= 500.0f, 100},
    {kNone, kBodyX >= 0.0f, 600},
    {kRight, kCheckPoints >= 7.0f, 300},
    {kNone, kRaceTime >= 9000.0f, 600},
    {kDown, kRaceTime >= 10000.0f, 600},
    {kLeft, kBodyY >= 200.0f, 600},
    {kNone, kBodyY >= 400.0f, 100},
    {kDown, kBodyY >= 500.0f, 100},
    {kNone, kBodyY <= 330.0f, 300},
    {kDown, kRaceTime >= 17700.0f, 600},
    // Into the second bowl; a climb of its right wall for the two upper
    // checkpoints, then its loop.
    {kLeft, kBodyX <= -830.0f, 300},
    {kDown, kRaceTime >= 19800.0f, 300},
    {kNone, kRaceTime >= 21500.0f, 300},
    {kDown, kRaceTime >= 22500.0f, 300},
    {kRight, kBodyX >= -820.0f, 300},
    {kNone, kRaceTime >= 24500.0f, 300},
    {kDown, kRaceTime >= 25000.0f, 300},
    {kNone, kRaceTime >= 26000.0f, 300},
    {kDown, kRaceTime >= 27000.0f, 300},
    {kLeft, kBodyX <= -955.0f, 300},
    {kDown, kRaceTime >= 28500.0f, 300},
    {kLeft, kBodyX <= -1110.0f, 600},
    {kNone, kBodyY >= 400.0f, 100},
    {kDown, kBodyY >= 450.0f, 100},
    {kNone, kBodyY <= 450.0f, 300},
    {kDown, kRaceTime >= 34500.0f, 600},
    // The third section likewise.
    {kLeft, kBodyX <= -1734.0f, 300},
    {kDown, kRaceTime >= 37700.0f, 300},
    {kRight, kCheckPoints >= 17.0f, 300},
    {kDown, kRaceTime >= 39500.0f, 300},
    {kNone, kRaceTime >= 40500.0f, 300},
    {kDown, kRaceTime >= 41500.0f, 300},
    {kLeft, kBodyX <= -2030.0f, 600},
    {kNone, kBodyY >= 490.0f, 100},
    {kDown, kBodyY >= 540.0f, 100},
    {kNone, kRaceTime >= 44500.0f, 600},
    {kNone, kBodyY <= 560.0f, 300},
    {kDown, kRaceTime >= 47800.0f, 600},
    // The fourth bowl's three fall in the drop; its loop ends at the flag.
    {kLeft, kBodyX <= -2600.0f, 300},
    {kDown, kRaceTime >= 51000.0f, 300},
    {kNone, kRaceTime >= 52000.0f, 300},
    {kDown, kRaceTime >= 53250.0f, 300},
    {kLeft, kBodyX <= -2955.0f, 600},
    {kNone, kBodyY >= 575.0f, 100},
    {kDown, kBodyY >= 700.0f, 100},
    {kNone, kFinished, 900},
};

} // namespace Drives
