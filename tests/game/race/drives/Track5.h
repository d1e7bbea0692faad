#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// Left through the speed-up and round the loop, then right along the ledge and,
// braked, onto the first ball. The car rides it up the slope through the
// checkpoint: sitting just right of the ball's top and driving left turns the
// ball to the right, driving right lets it fall back under the car. Once the
// ball lies against the tip of the upper arm the car drives over it onto the
// arm and through the elevator trigger, waits, crosses to the elevator as its
// plank passes the wall's gap and rides it up through the checkpoint. At the
// top it drives left onto the second ball and, sitting just left of its top,
// rolls it left to the long slope; down the slope it sits just behind the top,
// and the ball carries it through the checkpoint into the corner under the flag's
// ledge, where the car leaves its top for the ledge.
inline constexpr Step kTrack5Steps[] = {
    {kLeft, kBodyX <= -600.0f, 400},
    {kNone, kBodyX >= 350.0f, 300},
    {kDown, kBodyX >= 366.0f, 5},
    {kNone, BodyXFrom("sprite4") >= -10.0f, 300},
    Repeat(2, ObjectX("sprite4") >= 1495.0f, 600),
    {kRight, BodyXFrom("sprite4") >= 60.0f, 60},
    {kLeft, BodyXFrom("sprite4") <= 60.0f, 90},
    {kRight, kBodyX >= 2200.0f, 300},
    {kDown, ObjectY("elevator") >= 130.0f, 400},
    {kRight, kBodyX >= 2370.0f, 60},
    {kNone, kBodyX >= 2500.0f, 200},
    {kRight, kBodyX >= 2660.0f, 100},
    {kDown, ObjectY("elevator") >= 1530.0f, 900},
    {kLeft, kBodyX <= 2100.0f, 200},
    {kDown, kBodyX <= 2068.0f, 10},
    {kNone, BodyXFrom("sprite9") <= 10.0f, 300},
    Repeat(2, ObjectX("sprite9") <= 1100.0f, 600),
    {kLeft, BodyXFrom("sprite9") <= -22.5f, 90},
    {kRight, BodyXFrom("sprite9") >= -22.5f, 90},
    Repeat(2, ObjectX("sprite9") <= 512.0f, 300),
    {kRight, BodyXFrom("sprite9") >= 20.0f, 90},
    {kLeft, BodyXFrom("sprite9") <= 20.0f, 90},
    {kLeft, kFinished, 300},
};

} // namespace Drives
