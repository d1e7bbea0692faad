// The shipped game at its own frame-rate lock of 60 frames a second, with
// the generated art, as the engine's main loop runs it (pump, BeginFrame,
// Update, EndFrame): the splash and the menu, then the first track's race
// with the car driving right. Counts the drawn frames that ran 0, 1, 2, 3
// and 4 updates of 1/60 s: at a steady 60 frames a second every frame should
// run one. Also counts the frames whose own work outran the lock's period
// (by more than 1 %), which no clock can show at 60 frames a second, and,
// of the frames after one that held the period, those that ran other than
// one update: on a busy machine the figure that is the clock's own.
#include "framework/UpdateClock.h"
#include "platform/EngineKeyTable.h"
#include "tests/support/DunehopFixture.h"

#include <benchmark/benchmark.h>

#include <array>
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

void LockedFrameUpdates(benchmark::State& state)
{
    KelTest::PrepareHeadlessGames();
    for (auto _ : state) {
        KelTest::DunehopGame game;
        KelTest::GameHarness& harness = game.Harness();
        harness.UseGeneratedGame();
        // The game as it runs: its own lock, the measured frame time.
        game.Game().LockFrameRate(game.WasFrameRateLocked());
        game.Game().SetFixedFrameTime(0.0);
        // The first pass builds the splash screen.
        harness.Step(1);

        std::array<int, Kelvane::UpdateClock::kMaxUpdatesPerFrame + 1> updates{};
        int overrun = 0;
        int afterHeld = 0;
        int afterHeldNotOne = 0;
        bool held = false;
        for (int frame = 0; frame < kFrames; ++frame) {
            // The splash runs on into the menu; half way the race starts.
            if (frame == kFrames / 2) {
                game.Game().GoToLevel(kRaceLevel);
                harness.Hold(Input::EngineKey::kRight);
            }
            harness.Step(1);
            const int ran = game.Game().GetPassUpdates();
            ++updates[static_cast<std::size_t>(ran)];
            if (held) {
                ++afterHeld;
                afterHeldNotOne += ran != 1 ? 1 : 0;
            }
            held = game.Game().GetCurrentFrameRate() >= game.Game().GetDesiredFrameRate() * 0.99;
            overrun += held ? 0 : 1;
        }
        for (std::size_t n = 0; n < updates.size(); ++n)
            state.counters["frames_with_" + std::to_string(n) + "_updates"] = updates[n];
        state.counters["frames_past_the_period"] = overrun;
        state.counters["frames_after_a_held_one"] = afterHeld;
        state.counters["of_those_not_one_update"] = afterHeldNotOne;
        state.counters["level_at_end"] = game.Game().GetCurrentLevelIndex();
    }
}

BENCHMARK(LockedFrameUpdates)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
