#pragma once

#include "tests/game/race/drives/Drive.h"

namespace Drives {

// Round the left half of the course three times, each lap started by the
// start pad and the first elevator, then through the right half onto the
// ball, which carries the car along the lower channel into the pit below the
// flag.
inline constexpr Step kTrack10Steps[] = {
    // The start pad throws the car left up the quarter pipe through the first
    // checkpoint; it comes down through the one over the first elevator and
    // rides the elevator up.
    {kLeft, kBodyX <= -300.0f, 400},
    {kNone, kCheckPoints >= 2.0f, 400},
    {kDown, kRaceTime >= 6000.0f, 300},
    {kDown, ObjectY("elevator") >= 890.0f, 400},
    // Off the elevator; the lip drops the car onto the ledge, through the
    // window and the shaft below the second elevator, then left along the
    // channel's roof back to the start floor.
    {kRight, kBodyX >= -100.0f, 200},
    {kNone, kCheckPoints >= 3.0f, 200},
    {kNone, kBodyY <= 560.0f, 100},
    {kRight, kCheckPoints >= 4.0f, 300},
    {kRight, kBodyX >= 800.0f, 300},
    {kNone, kBodyY <= 100.0f, 200},
    {kLeft, kBodyX <= 450.0f, 600},
    {kNone, kBodyY <= -100.0f, 300},
    {kLeft, kBodyX <= -300.0f, 300},
    // Up the quarter pipe and the elevator again; the lip throws the car over
    // the second elevator onto the ramp to the first shaft, braked into it.
    {kNone, kRaceTime >= 24500.0f, 400},
    {kLeft, kBodyX <= -440.0f, 100},
    {kDown, ObjectY("elevator") >= 880.0f, 400},
    {kRight, kBodyX >= 40.0f, 200},
    {kNone, kBodyX >= 600.0f, 100},
    {kNone, kBodyX >= 900.0f, 200},
    {kDown, kRaceTime >= 31900.0f, 60},
    {kNone, kCheckPoints >= 8.0f, 300},
    // From the first shaft's foot right along the roof: the third pad and the
    // kicker throw the car into the slot under the diagonal, and it rolls
    // back. Stopped, then driven off the roof's end, turned upright in the
    // fall and thrown up the quarter pipe onto the first elevator again, two
    // of its turns later than a lap without the slot.
    {kNone, kRaceTime >= 36000.0f, 300},
    {kRight, kBodyX >= 1200.0f, 400},
    {kNone, kCheckPoints >= 9.0f, 200},
    {kNone, kBodyX <= 1000.0f, 600},
    {kDown, kRaceTime >= 43500.0f, 200},
    {kLeft, kBodyX <= 130.0f, 900},
    {kNone, kBodyX <= 60.0f, 100},
    {kRight, kBodyY <= -100.0f, 300},
    {kLeft, kBodyX <= -300.0f, 300},
    {kNone, kRaceTime >= 58125.0f, 900},
    // Off the elevator again; across the first shaft's mouth onto the bridge and up the
    // diagonal into the second shaft.
    {kRight, kBodyX >= -440.0f, 100},
    {kDown, ObjectY("elevator") >= 880.0f, 400},
    {kRight, kBodyX >= 40.0f, 200},
    {kNone, kBodyX >= 600.0f, 100},
    {kNone, kBodyX >= 1200.0f, 300},
    {kRight, kBodyX >= 1490.0f, 300},
    {kNone, kCheckPoints >= 13.0f, 300},
    {kNone, kRaceTime >= 70400.0f, 100},
    // Round the bowl and up from the fourth pad, over the valley onto the fifth
    // pad and down onto the shelf, braked in the air so the car lands upright;
    // on along the lower shelf and back left onto the ball.
    {kRight, kCheckPoints >= 14.0f, 400},
    {kNone, kCheckPoints >= 15.0f, 300},
    {kNone, kBodyX >= 3060.0f, 600},
    {kRight, kBodyX >= 3200.0f, 600},
    {kDown, kBodyY <= 175.0f, 200},
    {kNone, kBodyX >= 3350.0f, 300},
    {kRight, kBodyX >= 3500.0f, 300},
    {kNone, kCheckPoints >= 18.0f, 600},
    {kNone, BodyXFrom("ball") <= 20.0f, 300},
    // On the ball: sitting left of its top and driving right rolls it left, up
    // to the crest and down; then up to the pit's rim, where the car brakes
    // and falls with the ball past the flag.
    Repeat(2, ObjectX("ball") <= 2300.0f, 1500),
    {kLeft, BodyXFrom("ball") <= -50.0f, 90},
    {kRight, BodyXFrom("ball") >= -50.0f, 90},
    Repeat(2, ObjectX("ball") <= 1350.0f, 900),
    {kLeft, BodyXFrom("ball") <= -10.0f, 90},
    {kRight, BodyXFrom("ball") >= -10.0f, 90},
    Repeat(2, ObjectX("ball") <= 600.0f, 900),
    {kLeft, BodyXFrom("ball") <= -20.0f, 90},
    {kRight, BodyXFrom("ball") >= -20.0f, 90},
    {kDown, kFinished, 400},
};

} // namespace Drives
