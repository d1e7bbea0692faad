// Time summed step by step: exact for the game's updates, one rounding to
// whole milliseconds, held within its range.
#include "core/MemoryFile.h"
#include "framework/StepTime.h"
#include "framework/UpdateClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Kelvane::StepTime;

StepTime Sum(float step, int count)
{
    StepTime time;
    for (int i = 0; i < count; ++i)
        time += step;
    return time;
}

TEST(StepTime, UpdatesOfOneSixtiethAddUpToExactlyTheirCountTimesTheirLength)
{
    constexpr float kUpdate = Kelvane::UpdateClock::kUpdateTime;
    const struct
    {
        int updates;
        std::int32_t wholeMilliseconds;
    } cases[] = {
        {1, 16}, {2, 33}, {3, 50}, {60, 1000}, {120, 2000}, {180, 3000}, {1353, 22550}, {7140, 119000}, {14400, 240000},
    };
    for (const auto& c : cases) {
        const StepTime time = Sum(kUpdate, c.updates);
        EXPECT_EQ(time.Milliseconds(), c.updates * 1000.0 / 60.0) << c.updates;
        EXPECT_EQ(time.WholeMilliseconds(), c.wholeMilliseconds) << c.updates;
        EXPECT_TRUE(time.Reached(static_cast<float>(c.updates) / 60.0f)) << c.updates;
        EXPECT_FALSE(Sum(kUpdate, c.updates - 1).Reached(static_cast<float>(c.updates) / 60.0f)) << c.updates;
    }
    EXPECT_EQ(Sum(kUpdate, 60).Seconds(), 1.0f);
    // Other steps that are whole ticks add up as exactly.
    EXPECT_EQ(Sum(1.0f / 64.0f, 64).Seconds(), 1.0f);
    EXPECT_EQ(Sum(0.025f, 40).Seconds(), 1.0f);
}

TEST(StepTime, ValuesOutsideItsRangeStopAtItsEnds)
{
    constexpr float kLargestSeconds = 1.0e9f;
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(StepTime(std::numeric_limits<float>::quiet_NaN()), StepTime());
    EXPECT_EQ(StepTime(infinity).Seconds(), kLargestSeconds);
    EXPECT_EQ(StepTime(-infinity).Seconds(), -kLargestSeconds);
    StepTime time(infinity);
    time += infinity;
    EXPECT_EQ(time, StepTime(infinity));
    EXPECT_EQ(time.WholeMilliseconds(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(StepTime(-0.0015f).WholeMilliseconds(), -1);
}

// A saved time loads as exactly the time it was, where seconds in a float
// would come back some ticks off; a count beyond the range is no time.
TEST(StepTime, ASavedTimeLoadsExactly)
{
    for (const StepTime time : {StepTime(), Sum(Kelvane::UpdateClock::kUpdateTime, 14401), StepTime(-2.5f),
                                StepTime(std::numeric_limits<float>::infinity())}) {
        Core::MemoryFile file;
        time.Write(file);
        StepTime read(1.0f);
        read.Read(file);
        EXPECT_FALSE(file.HasFailed());
        EXPECT_EQ(read, time) << time.Milliseconds();
    }
    for (const std::uint32_t high : {0x7FFFFFFFu, 0x80000000u}) {
        Core::MemoryFile file;
        file.WriteUInt32(0);
        file.WriteUInt32(high);
        StepTime read(1.0f);
        read.Read(file);
        EXPECT_TRUE(file.HasFailed()) << high;
        EXPECT_EQ(read, StepTime()) << high;
    }
}

} // namespace
