// Drawn frames turned into updates of 1/60 s: the remainder carried from half
// an update, frames near a whole number of updates counted as that many,
// four at most a frame, no drift over a long run.
#include "framework/UpdateClock.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

using Kelvane::UpdateClock;

std::vector<int> Updates(double milliseconds, int frames)
{
    UpdateClock clock;
    std::vector<int> updates;
    for (int i = 0; i < frames; ++i)
        updates.push_back(clock.TakeUpdates(milliseconds));
    return updates;
}

TEST(UpdateClock, FramesRunTheWholeUpdatesTheirTimeHoldsWithTheRestCarried)
{
    struct Case
    {
        double milliseconds;
        std::vector<int> updates;
    };
    const Case cases[] = {
        {1000.0 / 60.0, {1, 1, 1, 1, 1}},
        // 1/40 s: one and a half updates.
        {25.0, {2, 1, 2, 1, 2, 1}},
        // 1/25 s: twelve updates in five frames.
        {40.0, {2, 3, 2, 3, 2, 2, 3, 2, 3, 2}},
        // 1/64 s: fifteen updates in sixteen frames.
        {15.625, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {4000.0 / 60.0, {4, 4, 4}},
        // 1/10 s holds six; the two past the cap are dropped.
        {100.0, {4, 4, 4}},
        {0.0, {0, 0}},
        {-20.0, {0, 0}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 0}},
        {std::numeric_limits<double>::infinity(), {4, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Updates(c.milliseconds, static_cast<int>(c.updates.size())), c.updates) << c.milliseconds;
}

TEST(UpdateClock, FramesOfExactlyOneUpdateRunOneEachForEver)
{
    UpdateClock clock;
    for (int frame = 0; frame < 10'000'000; ++frame)
        ASSERT_EQ(clock.TakeUpdates(1000.0 / 60.0), 1) << frame;
}

// Frames at a steady rate whose starts wander (a display's or a busy
// machine's jitter), or that each run a little long or short of a whole
// number of updates, run that number every frame.
TEST(UpdateClock, SteadyFramesRunTheSameUpdatesEveryFrame)
{
    struct Case
    {
        double period;
        // The most a frame's start lies off its place, either way.
        double jitter;
        int updates;
    };
    const Case cases[] = {
        {1000.0 / 60.0, 4.0, 1},
        {1000.0 / 30.0, 4.0, 2},
        {1000.0 / 60.0 + 0.15, 0.0, 1},
        {1000.0 / 60.0 - 0.15, 0.0, 1},
        {2000.0 / 60.0 + 0.15, 0.0, 2},
    };
    for (const Case& c : cases) {
        std::mt19937 random(68);
        std::uniform_real_distribution<double> offset(-c.jitter, c.jitter);
        UpdateClock clock;
        double previous = 0.0;
        for (int frame = 1; frame <= 3600; ++frame) {
            const double start = frame * c.period + offset(random);
            ASSERT_EQ(clock.TakeUpdates(start - previous), c.updates) << c.period << " frame " << frame;
            previous = start;
        }
    }
}

// Over a long run every frame pattern below the cap runs the updates its
// whole time holds, within the half update the carry starts with; frames far
// shorter than an update add up too.
TEST(UpdateClock, LongRunsKeepInStepWithTheirTime)
{
    const double patterns[][2] = {
        {1000.0 / 60.0, 40.0}, {25.0, 25.0}, {1000.0 / 30.0, 1000.0 / 45.0}, {17.5, 17.5}, {0.25, 0.25}};
    for (const auto& pattern : patterns) {
        UpdateClock clock;
        long long updates = 0;
        constexpr int kFrames = 360'000;
        for (int frame = 0; frame < kFrames; ++frame)
            updates += clock.TakeUpdates(pattern[frame % 2]);
        const double seconds = (pattern[0] + pattern[1]) * (kFrames / 2) / 1000.0;
        EXPECT_NEAR(static_cast<double>(updates), seconds * UpdateClock::kUpdatesPerSecond, 1.0)
            << pattern[0] << " " << pattern[1];
    }
}

} // namespace
