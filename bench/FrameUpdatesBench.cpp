// The shipped game at its own frame-rate lock of 60 frames a second, with
// the generated art, as the engine's main loop runs it (pump, BeginFrame,
// Update, EndFrame): the splash and the menu, then the first track's race
// with the car driving right. Counts the drawn frames that ran 0, 1, 2, 3
// and 4 updates of 1/60 s: at a steady 60 frames a second every frame should
// run one. Also counts the frames whose own work outran the lock's period,
// which no clock can show at 60 frames a second.
// KEL_LOCKED_FRAMES sets another count of frames (split evenly between the
// screens and the race).
#include "framework/UpdateClock.h"
#include "platform/EngineKeyTable.h"
#include "tests/support/DunehopFixture.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

// The first race level.
constexpr unsigned kRaceLevel = 2;

#ifdef NDEBUG
constexpr int kFrames = 1200;
#else
// The test build's smoke run only shows that the loop runs.
constexpr int kFrames = 6;
#endif

int Frames()
{
    const char* frames = std::getenv("KEL_LOCKED_FRAMES");
    const int count = frames ? std::atoi(frames) : 0;
    return count > 0 ? count : kFrames;
}

void LockedFrameUpdates(benchmark::State& state)
{
    KelTest::PrepareHeadlessGames();
    for (auto _ : state) {
        KelTest::DunehopGame game;
        KelTest::GameHarness& harness = game.Harness();
        harness.UseGeneratedGame();
        // The game as it runs: its lock on, the measured frame time.
        game.Game().LockFrameRate(game.WasFrameRateLocked());
        game.Game().SetFixedFrameTime(0.0);
        // The first pass builds the splash screen.
        harness.Step(1);

        std::array<int, Kelvane::UpdateClock::kMaxUpdatesPerFrame + 1> updates{};
        int overrun = 0;
        const int count = Frames();
        for (int frame = 0; frame < count; ++frame) {
            // The splash runs on into the menu; half way the race starts.
            if (frame == count / 2) {
                game.Game().GoToLevel(kRaceLevel);
                harness.Hold(Input::EngineKey::kRight);
            }
            harness.Step(1);
            ++updates[static_cast<std::size_t>(game.Game().GetPassUpdates())];
            if (game.Game().GetCurrentFrameRate() < game.Game().GetDesiredFrameRate() * 0.99)
                ++overrun;
        }
        for (std::size_t n = 0; n < updates.size(); ++n)
            state.counters["frames_with_" + std::to_string(n) + "_updates"] = updates[n];
        state.counters["frames_past_the_period"] = overrun;
        state.counters["level_at_end"] = game.Game().GetCurrentLevelIndex();
    }
}

BENCHMARK(LockedFrameUpdates)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
