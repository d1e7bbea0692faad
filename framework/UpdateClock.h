#pragma once

#include "framework/StepTime.h"

#include <cstdint>

namespace Kelvane {

// Turns the durations of drawn frames into updates of exactly 1/60 s: the
// time of each frame is added to what the frames before left over, and every
// whole update it holds runs, at most four a frame. Every quantity the game
// steps per update (the wheels' 30 degrees a second, the brake's fifth, the
// elevators' push) then acts as it does at 60 frames a second, whatever the
// machine draws, and so does every clock of the race.
//
// Every frame's time is carried to the tick, so the game never runs ahead of
// the frames' time by more than the half update the carry starts with: a
// display a little faster than 60 Hz runs a frame without an update now and
// then. The carry starting half an update from a boundary keeps frames whose
// starts wander by up to 4 ms either way around a steady rate of whole
// updates (a display's or a busy machine's jitter) at that rate's updates. The one
// time dropped is the frame-rate lock's lateness: a frame a little longer
// than whole updates, whose excess alone would tip the carry into one more,
// runs only its whole updates, so the locked loop keeps to one update a
// frame and falls behind by its lateness rather than running two.
class UpdateClock
{
public:
    static constexpr int kUpdatesPerSecond = 60;
    // Seconds, the simulated time of one update.
    static constexpr float kUpdateTime = 1.0f / kUpdatesPerSecond;
    // A slower machine drops the time past this many updates a frame, so it
    // slows down (below 15 frames a second) rather than falling into ever
    // longer frames.
    static constexpr int kMaxUpdatesPerFrame = 4;

    // The updates that a frame of that many milliseconds runs; the rest of
    // its time carries to the next frame. A duration that is not a positive
    // number adds nothing.
    int TakeUpdates(double milliseconds);

private:
    // Frame time is counted in whole ticks, so a frame of exactly 1/60 s (and
    // of 1/64, 1/40, 1/25 or 1/10 s) adds a whole number of them: the same
    // updates for ever. What a frame holds past a whole tick carries too.
    static constexpr std::int64_t kTicksPerUpdate = StepTime::kTicksPerSecond / kUpdatesPerSecond;

    // The most a frame of the lock runs past whole updates and still counts
    // as exactly them: a fifth of a millisecond, about what the lock
    // overshoots by.
    static constexpr std::int64_t kLatenessTicks = StepTime::kTicksPerMillisecond / 5;

    std::int64_t carriedTicks_ = kTicksPerUpdate / 2;
    // The part of a tick the frames so far held past their whole ticks.
    double carriedFraction_ = 0.0;
};

} // namespace Kelvane
