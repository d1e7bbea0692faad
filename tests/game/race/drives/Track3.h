#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// The speed-up's jump coasting, then on past the ball that fills the pit;
// braked at the gap until the shuttle comes back towards it, onto it (over
// the upright, turning over), across on it through the checkpoint, and off
// onto the finish tower.
inline constexpr Step kTrack3Steps[] = {
    {kRight, kBodyX >= 1700.0f, 600},
    {kNone, kBodyX >= 4600.0f, 300},
    {kRight, kBodyX >= 6300.0f, 600},
    {kDown, ObjectX("elevator") <= 7200.0f, 900},
    {kRight, kBodyX >= 6950.0f, 200},
    {kDown, ObjectX("elevator") >= 7570.0f, 600},
    {kRight, kFinished, 600},
};

} // namespace Drives
