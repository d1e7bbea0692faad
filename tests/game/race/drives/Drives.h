#pragma once

#include "tests/game/race/drives/Drive.h"
#include "tests/game/race/drives/Track1.h"
#include "tests/game/race/drives/Track2.h"
#include "tests/game/race/drives/Track3.h"
#include "tests/game/race/drives/Track4.h"
#include "tests/game/race/drives/Track5.h"
#include "tests/game/race/drives/Track6.h"
#include "tests/game/race/drives/Track7.h"
#include "tests/game/race/drives/Track8.h"
#include "tests/game/race/drives/Track9.h"
#include "tests/game/race/drives/Track10.h"

namespace Drives {

// Every track's drive, one a line.
inline constexpr Drive kDrives[] = {
    {1, kTrack1Steps},
    {2, kTrack2Steps},
    {3, kTrack3Steps},
    {4, kTrack4Steps},
    {5, kTrack5Steps},
    {6, kTrack6Steps},
    {7, kTrack7Steps},
    {8, kTrack8Steps},
    {9, kTrack9Steps},
    {10, kTrack10Steps},
};

} // namespace Drives
