#pragma once

#include <compare>
#include <cstdint>

namespace Core {
class File;
}

namespace Kelvane {

// Time summed from the steps of the simulation in whole ticks of 1/4800 ms,
// so that steps add up exactly: 60 updates of 1/60 s make one second (and
// 64 of 1/64 s, 40 of 1/40 s), where a float sum of 1/60 stops at 0.9999997
// and a timer of one second fires an update late. Each step counts as the
// tick nearest it; the total is held within a billion seconds either way.
class StepTime
{
public:
    static constexpr std::int64_t kTicksPerSecond = 4'800'000;
    static constexpr std::int64_t kTicksPerMillisecond = kTicksPerSecond / 1000;

    StepTime() = default;
    // The tick nearest seconds; a value that is not a number is 0.
    explicit StepTime(float seconds);

    StepTime& operator+=(float seconds);
    StepTime& operator-=(StepTime other);

    float Seconds() const;
    double Milliseconds() const;
    // Whole milliseconds, truncated toward zero: the one rounding of a time
    // that is stored, shown or compared in milliseconds.
    std::int32_t WholeMilliseconds() const;
    // Whether at least seconds have passed: a time that is a whole number
    // of steps is reached on its last step.
    bool Reached(float seconds) const { return *this >= StepTime(seconds); }

    auto operator<=>(const StepTime&) const = default;

    // In whole ticks, so that a saved time loads exactly as it was.
    void Write(Core::File& file) const;
    // A time beyond the held range marks the file failed and reads as 0.
    void Read(Core::File& file);

private:
    std::int64_t ticks_ = 0;
};

} // namespace Kelvane
