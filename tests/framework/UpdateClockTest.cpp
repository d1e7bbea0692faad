// Drawn frames turned into updates of 1/60 s: the remainder carried from half
// an update, the lock's lateness dropped, four at most a frame, never ahead
// of the frames' time and no drift over a long run.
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

// Frames at a steady rate of whole updates whose starts wander by up to 4 ms
// either way (a display's or a busy machine's jitter), or that each run
// long by the frame-rate lock's lateness, run that number every frame.
TEST(UpdateClock, SteadyFramesRunTheSameUpdatesEveryFrame)
{
    struct Case
    {
        double period;
        // The most a frame's start lies off its place, either way.
        double jitter;
        // The most a frame runs past the period, as the lock does.
        double lateness;
        int updates;
    };
    const Case cases[] = {
        {1000.0 / 60.0, 4.0, 0.0, 1},
        {1000.0 / 30.0, 4.0, 0.0, 2},
        {1000.0 / 60.0 + 0.15, 0.0, 0.0, 1},
        {2000.0 / 60.0 + 0.15, 0.0, 0.0, 2},
        {1000.0 / 60.0, 0.0, 0.2, 1},
        {2000.0 / 60.0, 0.0, 0.2, 2},
    };
    constexpr int kFrames = 36'000;
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            std::mt19937 random(seed);
            std::uniform_real_distribution<double> offset(-c.jitter, c.jitter);
            std::uniform_real_distribution<double> late(0.0, c.lateness);
            UpdateClock clock;
            double lockedStart = 0.0;
            double previous = 0.0;
            for (int frame = 1; frame <= kFrames; ++frame) {
                lockedStart += c.period + late(random);
                const double start = lockedStart + offset(random);
                ASSERT_EQ(clock.TakeUpdates(start - previous), c.updates)
                    << c.period << " seed " << seed << " frame " << frame;
                previous = start;
            }
        }
    }
}

// A display a little faster than the updates runs a frame without one now
// and then: at no frame is the game further ahead of the frames' time than
// the half update the carry starts with, nor behind by more than an update.
TEST(UpdateClock, FasterDisplaysNeverRunAheadOfTheirTime)
{
    constexpr double kUpdate = 1000.0 / UpdateClock::kUpdatesPerSecond;
    for (const double rate : {60.5, 60.6, 60.7, 144.0}) {
        UpdateClock clock;
        long long updates = 0;
        for (int frame = 1; frame <= 36'000; ++frame) {
            updates += clock.TakeUpdates(1000.0 / rate);
            const double ahead = static_cast<double>(updates) * kUpdate - frame * 1000.0 / rate;
            ASSERT_LE(ahead, kUpdate / 2.0 + 1e-3) << rate << " Hz, frame " << frame;
            ASSERT_GT(ahead, -kUpdate) << rate << " Hz, frame " << frame;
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
