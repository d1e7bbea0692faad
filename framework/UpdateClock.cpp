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
    if (milliseconds > 0.0) {
        const double exact = std::min(milliseconds, kLongestFrameMilliseconds) *
                                 static_cast<double>(StepTime::kTicksPerMillisecond) +
                             carriedFraction_;
        // Halves round up, so that the fraction carried stays above minus a
        // half and a frame never counts less than no tick.
        auto ticks = static_cast<std::int64_t>(std::floor(exact + 0.5));
        carriedFraction_ = exact - static_cast<double>(ticks);
        // Past whole updates by no more than the lock's lateness, which alone
        // would tip the carry into one more: dropped.
        const std::int64_t late = ticks % kTicksPerUpdate;
        if (ticks >= kTicksPerUpdate && late <= kLatenessTicks && carriedTicks_ + late >= kTicksPerUpdate)
            ticks -= late;
        carriedTicks_ += ticks;
    }
    const std::int64_t whole = carriedTicks_ / kTicksPerUpdate;
    // The whole updates past the cap are dropped; the part of one carries.
    carriedTicks_ -= whole * kTicksPerUpdate;
    return static_cast<int>(std::min<std::int64_t>(whole, kMaxUpdatesPerFrame));
}

} // namespace Kelvane
