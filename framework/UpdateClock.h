#pragma once

#include <cstdint>

namespace Kelvane {

// Turns the durations of drawn frames into updates of exactly 1/60 s: the
// time of each frame is added to what the frames before left over, and every
// whole update it holds runs, at most four a frame. Every quantity the game
// steps per update (the wheels' 30 degrees a second, the brake's fifth, the
// elevators' push) then acts as it does at 60 frames a second, whatever the
// machine draws, and so does every clock of the race.
//
// A steady frame rate runs the same updates every frame: the carry starts
// half an update from a boundary, and a frame within a small tolerance of a
// whole number of updates counts as exactly that many, so the small jitter
// of the frame-rate lock or of the display does not tip a frame of 1/60 s
// into none or two.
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
    // The frame's time in ticks; a whole number of updates when it lies
    // within kSnapTicks of one.
    static std::int64_t FrameTicks(double milliseconds);

    // Frame time is counted in whole ticks of 1/4800 ms, so a frame of
    // exactly 1/60 s (and of 1/64, 1/40, 1/25 or 1/10 s) carries no rounding
    // from one frame to the next: the same updates for ever.
    static constexpr std::int64_t kTicksPerMillisecond = 4800;
    static constexpr std::int64_t kTicksPerUpdate = kTicksPerMillisecond * 1000 / kUpdatesPerSecond;

    // A frame this close to a whole number of updates (at least one) counts
    // as exactly that many: a fifth of a millisecond, about what the lock
    // overshoots by.
    static constexpr std::int64_t kSnapTicks = kTicksPerMillisecond / 5;

    std::int64_t carriedTicks_ = kTicksPerUpdate / 2;
};

} // namespace Kelvane
