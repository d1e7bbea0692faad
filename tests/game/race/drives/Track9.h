#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// Elevator to elevator: each hop waits for the two platforms' phases (the
// one that sets the pace passes its lowest or highest point, then a height),
// drives onto the next and brakes there.
inline constexpr Step kTrack9Steps[] = {
    {kDown, ObjectY("elevator1") <= -390.0f, 900},
    {kDown, ObjectY("elevator1") >= -380.0f, 300},
    {kRight, kBodyX >= 520.0f, 200},
    {kDown, ObjectY("elevator2") >= 390.0f, 400},
    {kDown, ObjectY("elevator2") <= 330.0f, 400},
    {kRight, kBodyX >= 880.0f, 200},
    {kDown, ObjectY("elevator3") >= 390.0f, 400},
    {kDown, ObjectY("elevator3") <= 330.0f, 400},
    {kRight, kBodyX >= 1230.0f, 200},
    {kDown, ObjectY("elevator3") <= -390.0f, 500},
    {kDown, ObjectY("elevator3") >= 150.0f, 400},
    {kRight, kBodyX >= 1640.0f, 300},
    {kDown, ObjectY("elevator5") >= 390.0f, 500},
    {kDown, ObjectY("elevator5") <= 300.0f, 400},
    {kRight, kBodyX >= 2150.0f, 300},
    {kDown, ObjectY("elevator5") <= -390.0f, 500},
    {kDown, ObjectY("elevator5") >= 320.0f, 400},
    {kRight, kBodyX >= 2700.0f, 300},
    {kDown, ObjectY("elevator7") >= 390.0f, 500},
    {kDown, ObjectY("elevator7") <= 385.0f, 400},
    {kRight, kBodyX >= 3000.0f, 300},
    {kDown, ObjectY("elevator8") >= 390.0f, 500},
    {kDown, ObjectY("elevator8") <= 385.0f, 400},
    {kRight, kBodyX >= 3270.0f, 300},
    {kDown, ObjectY("elevator8") <= -390.0f, 500},
    {kDown, ObjectY("elevator8") >= 300.0f, 400},
    {kRight, kBodyX >= 3620.0f, 300},
    {kDown, ObjectY("elevator9") <= -390.0f, 500},
    {kDown, ObjectY("elevator9") >= 150.0f, 400},
    {kRight, kBodyX >= 3975.0f, 300},
    {kDown, ObjectY("elevator10") <= -390.0f, 500},
    {kDown, ObjectY("elevator10") >= 260.0f, 400},
    {kRight, kBodyX >= 4400.0f, 300},
    {kDown, ObjectY("elevator12") <= -390.0f, 500},
    {kDown, ObjectY("elevator12") >= 0.0f, 400},
    {kRight, kBodyX >= 4730.0f, 300},
    {kDown, ObjectY("elevator12") <= -390.0f, 500},
    {kDown, ObjectY("elevator12") >= 150.0f, 400},
    {kRight, kBodyX >= 5170.0f, 300},
    {kDown, ObjectY("elevator14") >= 390.0f, 500},
    {kDown, ObjectY("elevator14") <= 250.0f, 400},
    {kRight, kBodyX >= 5530.0f, 300},
    {kDown, ObjectY("elevator14") <= -390.0f, 500},
    {kDown, ObjectY("elevator14") >= 300.0f, 400},
    {kRight, kBodyX >= 6075.0f, 300},
    {kDown, ObjectY("elevator15") >= 390.0f, 500},
    {kDown, ObjectY("elevator15") <= 250.0f, 400},
    {kRight, kFinished, 600},
};

} // namespace Drives
