/*
 * Turns seconds into whole ticks, each value rounded to its nearest tick on its own, and keeps
 * every sum, difference and loaded value within a billion seconds either way. Saving writes the
 * tick count as two 32-bit halves, low half first, and loading rebuilds it from them.
 */
#include "framework/StepTime.h"

#include "core/File.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kelvane {

namespace {

// A billion seconds: a step or a total beyond it (a value read from a damaged
// file, an infinite time) stops there, far from overflowing the ticks.
constexpr std::int64_t kLargestTicks = 1'000'000'000 * StepTime::kTicksPerSecond;

std::int64_t Clamped(std::int64_t ticks)
{
    // Every stored total passes through here, so no sum of clamped values can overflow the 64-bit
    // count.
    return std::clamp(ticks, -kLargestTicks, kLargestTicks);
}

std::int64_t TicksOf(float seconds)
{
    if (std::isnan(seconds))
        return 0;
    // The clamp is done in double before scaling, so an infinite or huge float gives the largest
    // count instead of overflowing llround; a float 1/60 (0.016666668) times 4,800,000 is
    // 80000.006, which rounds to 80000 ticks.
    constexpr double kLargestSeconds = static_cast<double>(kLargestTicks / StepTime::kTicksPerSecond);
    const double clamped = std::clamp(static_cast<double>(seconds), -kLargestSeconds, kLargestSeconds);
    return std::llround(clamped * static_cast<double>(StepTime::kTicksPerSecond));
}

} // namespace

StepTime::StepTime(float seconds)
    : ticks_(TicksOf(seconds))
{
}

StepTime& StepTime::operator+=(float seconds)
{
    // The step is rounded before it is added, so sixty steps of 1/60 s add exactly 4,800,000
    // ticks.
    ticks_ = Clamped(ticks_ + TicksOf(seconds));
    return *this;
}

StepTime& StepTime::operator-=(StepTime other)
{
    ticks_ = Clamped(ticks_ - other.ticks_);
    return *this;
}

float StepTime::Seconds() const
{
    return static_cast<float>(static_cast<double>(ticks_) / static_cast<double>(kTicksPerSecond));
}

double StepTime::Milliseconds() const
{
    return static_cast<double>(ticks_) / static_cast<double>(kTicksPerMillisecond);
}

std::int32_t StepTime::WholeMilliseconds() const
{
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    // Integer division truncates toward zero: -4799 ticks gives 0 ms, 9600 gives 2.
    return static_cast<std::int32_t>(std::clamp(ticks_ / kTicksPerMillisecond, -kLargest, kLargest));
}

void StepTime::Write(Core::File& file) const
{
    // A negative count goes through two's complement, so the halves put back together give it
    // again.
    const auto bits = static_cast<std::uint64_t>(ticks_);
    file.WriteUInt32(static_cast<std::uint32_t>(bits));
    file.WriteUInt32(static_cast<std::uint32_t>(bits >> 32));
}

void StepTime::Read(Core::File& file)
{
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    // A short read leaves the time at 0.
    ticks_ = 0;
    if (!file.ReadUInt32(low) || !file.ReadUInt32(high))
        return;
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(high) << 32 | low);
    if (ticks != Clamped(ticks)) {
        file.MarkFailed();
        return;
    }
    ticks_ = ticks;
}

} // namespace Kelvane
