// The game's own start through the game fixture, with the generated art: the
// time from the creator to the end of the first drawn splash frame (the
// second pass: the first builds the level), glFinish included, and the
// process's CPU time from its exec to that point; then the median time of a
// restart of the first race level from the request to the end of the next
// frame.
#include "bench/FrameTimes.h"
#include "tests/support/DunehopFixture.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

namespace {

// The first race level.
constexpr unsigned kRaceLevel = 2;

#ifdef NDEBUG
constexpr int kRestarts = 20;
#else
// The test build's smoke run only shows that it runs.
constexpr int kRestarts = 2;
#endif

void GameStart(benchmark::State& state)
{
    KelTest::PrepareHeadlessGames();
    for (auto _ : state) {
        FrameTiming::FrameTimes start;
        std::unique_ptr<KelTest::DunehopGame> game;
        start.Time([&] {
            game = std::make_unique<KelTest::DunehopGame>();
            game->Harness().UseGeneratedGame();
            game->Harness().Step(2);
            glFinish();
        });
        state.counters["first_frame_ms"] = start.Median();
        state.counters["cpu_since_exec_ms"] = FrameTiming::ProcessCpuMilliseconds();
        game.reset();

        game = std::make_unique<KelTest::DunehopGame>(new MyLevelFactory(), kRaceLevel);
        game->WriteMusic();
        game->Harness().Step(2);
        FrameTiming::FrameTimes restarts;
        for (int i = 0; i < kRestarts; ++i) {
            restarts.Time([&] {
                game->Game().RestartLevel();
                game->Harness().Step(1);
            });
        }
        state.counters["restart_ms"] = restarts.Median();
    }
}

BENCHMARK(GameStart)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
