/*
 * Checks the core clock and the stopwatch. Core::GetTime works without any start-up call and never
 * goes back. A Stopwatch reads zero until it is started and again after Reset. Initialize and
 * Shutdown keep a use count, and StartupScope raises and lowers it for each scope. The first and
 * third tests assert a use count of zero on entry, so no earlier test may leave the core started.
 */
#include "core/Clock.h"
#include "core/Core.h"
#include "core/Stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(ClockTest, GetTimeNeedsNoStartUpAndNeverGoesBack)
{
    ASSERT_EQ(Core::GetUseCount(), 0);
    double previous = Core::GetTime();
    EXPECT_GT(previous, 0.0);
    for (int i = 0; i < 10000; ++i) {
        const double now = Core::GetTime();
        ASSERT_GE(now, previous) << "reading " << i;
        previous = now;
    }
}

TEST(ClockTest, StopwatchReadsZeroUntilStartedAndAfterReset)
{
    Core::Stopwatch stopwatch;
    EXPECT_EQ(stopwatch.GetElapsedTime(), 0.0);

    stopwatch.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double first = stopwatch.GetElapsedTime();
    // Readings are in milliseconds: a 20 ms sleep must read at least 20.0.
    EXPECT_GE(first, 20.0);

    // A second start on a running stopwatch keeps the original start.
    stopwatch.Start();
    EXPECT_GE(stopwatch.GetElapsedTime(), first);

    stopwatch.Reset();
    EXPECT_EQ(stopwatch.GetElapsedTime(), 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Reset leaves the stopwatch stopped, not restarted, so time passing keeps it at zero.
    EXPECT_EQ(stopwatch.GetElapsedTime(), 0.0);

    stopwatch.Start();
    // A start after Reset counts from the new moment, so the reading falls below the earlier one
    // of at least 20 ms.
    EXPECT_LT(stopwatch.GetElapsedTime(), first);
}

TEST(ClockTest, StartUpIsUseCountedAndNeverGoesNegative)
{
    ASSERT_EQ(Core::GetUseCount(), 0);
    // Shutdown with nothing started must stay at zero rather than go negative.
    Core::Shutdown();
    EXPECT_EQ(Core::GetUseCount(), 0);

    Core::Initialize();
    EXPECT_EQ(Core::GetUseCount(), 1);
    // Two Initialize calls need two Shutdowns; the first one only brings the count down to 1.
    Core::Initialize();
    Core::Shutdown();
    EXPECT_EQ(Core::GetUseCount(), 1);
    Core::Shutdown();
    EXPECT_EQ(Core::GetUseCount(), 0);
    Core::Shutdown();
    EXPECT_EQ(Core::GetUseCount(), 0);

    {
        Core::StartupScope outer;
        EXPECT_EQ(Core::GetUseCount(), 1);
        {
            Core::StartupScope inner;
            EXPECT_EQ(Core::GetUseCount(), 2);
        }
        EXPECT_EQ(Core::GetUseCount(), 1);
    }
    EXPECT_EQ(Core::GetUseCount(), 0);
}

} // namespace
