// A level change to the menu and to the last track through the game
// fixture: the request to the end of the next frame, which tears the old
// level down, makes the collision actors, the skeleton and the level's
// content. The first change of a level is the cold figure; the median of
// later changes, with the textures' files read before, the warm one.
#include "bench/FrameTimes.h"
#include "tests/support/DunehopFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

#ifdef NDEBUG
constexpr int kChanges = 20;
#else
// The test build's smoke run only shows that it runs.
constexpr int kChanges = 2;
#endif

void LevelChange(benchmark::State& state, const std::string& level)
{
    KelTest::PrepareHeadlessGames();
    for (auto _ : state) {
        KelTest::DunehopGame game(new MyLevelFactory(), 0);
        game.WriteMusic();
        game.Harness().Step(1);
        const auto change = [&] {
            game.Game().GoToLevel(level);
            game.Harness().Step(1);
        };
        FrameTiming::FrameTimes cold;
        cold.Time(change);
        FrameTiming::FrameTimes warm;
        for (int i = 0; i < kChanges; ++i) {
            game.Game().GoToLevel("splash");
            game.Harness().Step(1);
            warm.Time(change);
        }
        state.counters["cold_ms"] = cold.Median();
        state.counters["warm_ms"] = warm.Median();
    }
}

BENCHMARK_CAPTURE(LevelChange, Menu, std::string("menu"))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelChange, Track10, std::string("level10"))->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
