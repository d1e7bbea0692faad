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
    // Off the elevator, braked to a stop where the short line ends and eased
    // off it: the car drops onto the ledge, drives through the window and the
    // shaft below the second elevator, then left along the channel's roof
    // back to the start floor.
    {kRight, kBodyX >= -300.0f, 200},
    {kNone, kBodyX >= 0.0f, 200},
    {kDown, kBodyY <= 847.0f, 100},
    {kRight, kBodyX >= 30.0f, 100},
    {kNone, kBodyY <= 560.0f, 300},
    {kRight, kCheckPoints >= 4.0f, 300},
    {kRight, kBodyX >= 800.0f, 300},
    {kNone, kBodyY <= 100.0f, 200},
    {kLeft, kBodyX <= 450.0f, 600},
    {kNone, kBodyY <= -100.0f, 300},
    // Braked on the start floor until the elevator has turned at its foot and
    // risen to 750, so that it stands high when the car the quarter pipe
    // throws comes down; the elevator takes it up again. At full speed off
    // the short line's end, the ramp before the wall throws the car over the
    // second elevator onto the ramp to the first shaft, braked into it.
    {kDown, ObjectY("elevator") <= 655.0f, 400},
    {kDown, ObjectY("elevator") >= 865.0f, 400},
    {kLeft, kBodyX <= -300.0f, 300},
    {kNone, kBodyY >= 1100.0f, 400},
    {kNone, kBodyY <= 1000.0f, 400},
    {kLeft, kBodyX <= -440.0f, 100},
    {kDown, ObjectY("elevator") >= 880.0f, 400},
    {kRight, kBodyX >= 40.0f, 200},
    {kNone, kBodyX >= 600.0f, 100},
    {kNone, kBodyX >= 900.0f, 200},
    {kDown, kCheckPoints >= 5.0f, 120},
    {kNone, kCheckPoints >= 8.0f, 300},
    // From the first shaft's foot the car rolls back left along the roof; a
    // short push and the third pad send it up the kicker into the slot under
    // the diagonal, and it rolls back. Stopped, then driven off the roof's
    // end, turned upright in the fall, and thrown up the quarter pipe onto
    // the first elevator again as before.
    {kNone, kBodyX <= 880.0f, 900},
    {kRight, kBodyX >= 900.0f, 400},
    {kNone, kBodyX >= 1200.0f, 400},
    {kRight, kCheckPoints >= 9.0f, 200},
    {kNone, kBodyX <= 1000.0f, 600},
    {kDown, kBodyX <= 990.0f, 200},
    {kLeft, kBodyX <= 130.0f, 900},
    {kNone, kBodyX <= 60.0f, 100},
    {kRight, kBodyY <= -100.0f, 300},
    {kDown, ObjectY("elevator") <= 655.0f, 400},
    {kDown, ObjectY("elevator") >= 750.0f, 400},
    {kLeft, kBodyX <= -300.0f, 300},
    {kNone, kBodyY >= 1100.0f, 400},
    {kNone, kBodyY <= 1000.0f, 400},
    // Off the elevator again; across the first shaft's mouth onto the bridge
    // and up the diagonal into the second shaft, with left held down through
    // it: that sets how the car lands in the bowl below.
    {kRight, kBodyX >= -440.0f, 100},
    {kDown, ObjectY("elevator") >= 880.0f, 400},
    {kRight, kBodyX >= 40.0f, 200},
    {kNone, kBodyX >= 600.0f, 100},
    {kNone, kBodyX >= 1200.0f, 300},
    {kRight, kBodyX >= 1555.0f, 300},
    {kLeft, kCheckPoints >= 13.0f, 300},
    // Round the bowl and up from the fourth pad, over the valley onto the fifth
    // pad and down onto the shelf, braked in the air so the car lands upright;
    // on along the lower shelf and back left onto the ball.
    {kRight, kCheckPoints >= 14.0f, 400},
    {kRight, kCheckPoints >= 15.0f, 300},
    {kNone, kBodyX >= 3060.0f, 600},
    {kRight, kBodyX >= 3200.0f, 600},
    {kDown, kBodyY <= 175.0f, 200},
    {kNone, kBodyX >= 3350.0f, 300},
    {kRight, kBodyX >= 3500.0f, 300},
    {kNone, kCheckPoints >= 18.0f, 600},
    {kNone, BodyXFrom("ball") <= 20.0f, 300},
    // On the ball: sitting left of its top and driving right rolls it left, up
    // to the crest and down; then up to the pit's rim, where the car lets go
    // and falls with the ball past the flag.
    Repeat(2, ObjectX("ball") <= 2250.0f, 1500),
    {kLeft, BodyXFrom("ball") <= -50.0f, 90},
    {kRight, BodyXFrom("ball") >= -50.0f, 90},
    Repeat(2, ObjectX("ball") <= 1350.0f, 900),
    {kLeft, BodyXFrom("ball") <= -10.0f, 90},
    {kRight, BodyXFrom("ball") >= -10.0f, 90},
    Repeat(2, ObjectX("ball") <= 550.0f, 900),
    {kLeft, BodyXFrom("ball") <= -20.0f, 90},
    {kRight, BodyXFrom("ball") >= -20.0f, 90},
    {kNone, kFinished, 400},
};

} // namespace Drives
