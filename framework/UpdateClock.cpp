#include "framework/UpdateClock.h"

#include <algorithm>
#include <cmath>

namespace Kelvane {

namespace {

// A longer frame (a pause in a debugger, a machine waking up) runs no more
// updates than a second does; the bound keeps the tick count far from
// overflowing.
constexpr double kLongestFrameMilliseconds = 1000.0;

} // namespace

int UpdateClock::TakeUpdates(double milliseconds)
{
    if (milliseconds > 0.0)
        carriedTicks_ += FrameTicks(std::min(milliseconds, kLongestFrameMilliseconds));
    const std::int64_t whole = carriedTicks_ / kTicksPerUpdate;
    // The whole updates past the cap are dropped; the part of one carries.
    carriedTicks_ -= whole * kTicksPerUpdate;
    return static_cast<int>(std::min<std::int64_t>(whole, kMaxUpdatesPerFrame));
}

std::int64_t UpdateClock::FrameTicks(double milliseconds)
{
    const std::int64_t ticks = std::llround(milliseconds * kTicksPerMillisecond);
    // At least one update: a frame far shorter than one is never rounded to
    // none.
    const std::int64_t nearest = std::max<std::int64_t>(1, (ticks + kTicksPerUpdate / 2) / kTicksPerUpdate) * kTicksPerUpdate;
    return std::abs(ticks - nearest) <= kSnapTicks ? nearest : ticks;
}

} // namespace Kelvane
