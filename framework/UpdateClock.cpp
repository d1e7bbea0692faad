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
        carriedTicks_ += std::llround(std::min(milliseconds, kLongestFrameMilliseconds) * kTicksPerMillisecond);
    const std::int64_t whole = carriedTicks_ / kTicksPerUpdate;
    // The whole updates past the cap are dropped; the part of one carries.
    carriedTicks_ -= whole * kTicksPerUpdate;
    return static_cast<int>(std::min<std::int64_t>(whole, kMaxUpdatesPerFrame));
}

} // namespace Kelvane
