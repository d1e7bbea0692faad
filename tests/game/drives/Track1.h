/*
 * Drive steps for track 1: one step, kRight with kFinished and 3600.
 */
#pragma once

#include "tests/game/drives/Drive.h"

namespace Drives {

inline constexpr Step kTrack1Steps[] = {
    {kRight, kFinished, 3600},
};

} // namespace Drives
