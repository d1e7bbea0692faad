#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// Up the slope and over its roof, coasting so the car stays upright, down
// onto the wedge; back over the wedge's top, off the roof's end and under
// the roof through the bottom checkpoint. Back left over the wedge into the
// left loop, whose speed-up throws the car onto the middle level's roof; off
// its end onto the middle floor and left to the middle checkpoint. Right
// through the speed-up round the big loop and left along the top to the flag.
inline constexpr Step kTrack4Steps[] = {
    {kLeft, kBodyX <= -650.0f, 900},
    {kNone, kBodyX <= -1300.0f, 300},
    {kLeft, kBodyX <= -1850.0f, 300},
    {kRight, kBodyX >= -1820.0f, 200},
    {kNone, kBodyX >= -1640.0f, 120},
    {kRight, kCheckPoints >= 1.0f, 300},
    {kLeft, kBodyX <= -1980.0f, 300},
    {kLeft, kBodyX >= -1700.0f, 200},
    {kRight, kBodyX >= -1000.0f, 200},
    {kLeft, kCheckPoints >= 2.0f, 300},
    {kRight, kBodyY >= 500.0f, 300},
    {kLeft, kFinished, 600},
};

} // namespace Drives
