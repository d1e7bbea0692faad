// The build of every screen of the shipped game, with the generated art,
// through the game fixture. Cold: a new game started at the screen, its
// texture registry empty, from the start of its first pass (which builds
// the level) to the end of the pass; wall and process CPU time. Warm: the
// median change to the screen from the splash, the request to the end of the
// next pass, once its pictures are in the registry.
#include "bench/FrameTimes.h"
#include "game/app/LevelSkeletons.h"
#include "game/app/MyLevelFactory.h"
#include "tests/support/DunehopFixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

#ifdef NDEBUG
constexpr int kChanges = 10;
constexpr unsigned kScreenStep = 1;
#else
// The test build's smoke run only shows that it runs: every sixth screen
// (the splash, track 5 and the end game), one warm change each.
constexpr int kChanges = 1;
constexpr unsigned kScreenStep = 6;
#endif

constexpr unsigned kSplash = 0;

void LevelBuild(benchmark::State& state, unsigned index)
{
    KelTest::PrepareHeadlessGames();
    const std::string name = kLevelSkeletons[index].name;
    for (auto _ : state) {
        double coldCpu = 0.0;
        FrameTiming::FrameTimes cold;
        {
            KelTest::DunehopGame game(new MyLevelFactory(), index);
            game.Harness().UseGeneratedGame();
            const double cpu = FrameTiming::ProcessCpuMilliseconds();
            cold.Time([&] { game.Harness().Step(1); });
            coldCpu = FrameTiming::ProcessCpuMilliseconds() - cpu;
        }

        KelTest::DunehopGame game(new MyLevelFactory(), kSplash);
        game.Harness().UseGeneratedGame();
        game.Harness().Step(1);
        const auto change = [&] {
            game.Game().GoToLevel(name);
            game.Harness().Step(1);
        };
        // The screen's pictures into the registry; the splash's stay there too.
        change();
        FrameTiming::FrameTimes warm;
        for (int i = 0; i < kChanges; ++i) {
            game.Game().GoToLevel(kLevelSkeletons[kSplash].name);
            game.Harness().Step(1);
            warm.Time(change);
        }
        state.counters["cold_ms"] = cold.Median();
        state.counters["cold_cpu_ms"] = coldCpu;
        state.counters["warm_ms"] = warm.Median();
    }
}

void RegisterScreens()
{
    for (unsigned index = 0; index < MyLevelFactory::kLevelsCount; index += kScreenStep) {
        benchmark::RegisterBenchmark(("LevelBuild/" + std::string(kLevelSkeletons[index].name)).c_str(),
                                     [index](benchmark::State& state) { LevelBuild(state, index); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const int kRegistered = (RegisterScreens(), 0);

} // namespace
