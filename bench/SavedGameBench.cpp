// Saving and loading a level of every kind a saved game carries (the
// saved-game tests' level) through the headless game harness. A request is
// carried out at the start of the next pass, so each figure is the median
// pass that carries one out, less the median plain pass.
#include "bench/FrameTimes.h"
#include "framework/Game.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using KelTest::GameHarness;

#ifdef NDEBUG
constexpr int kRuns = 30;
#else
// The test build's smoke run only shows that both run.
constexpr int kRuns = 2;
#endif

void SaveAndLoad(benchmark::State& state)
{
    KelTest::PrepareHeadlessGames();
    for (auto _ : state) {
        std::string image;
        GameHarness harness(KelTest::TestGameCreator(new KelTest::TestLevelFactory({"a"}, {[&](unsigned index) {
            const KelTest::Skeleton skeleton = KelTest::BuildSkeleton(index);
            KelTest::AddSavedGameContent(skeleton, index, image);
            return skeleton.level;
        }})));
        image = KelTest::WriteSolidImage(harness, "body.png", 64, {255, 0, 0});
        KelTest::WriteSavedGameResources(harness, 1);
        harness.Step(3);

        FrameTiming::FrameTimes plain;
        FrameTiming::FrameTimes save;
        FrameTiming::FrameTimes load;
        for (int i = 0; i < kRuns; ++i) {
            plain.Time([&] { harness.Step(1); });
            save.Time([&] {
                harness.Game().Save("bench");
                harness.Step(1);
            });
            load.Time([&] {
                harness.Game().Load("bench");
                harness.Step(1);
            });
        }
        state.counters["plain_pass_ms"] = plain.Median();
        state.counters["save_ms"] = save.Median() - plain.Median();
        state.counters["load_ms"] = load.Median() - plain.Median();
        state.counters["save_bytes"] =
            static_cast<double>(std::filesystem::file_size(harness.Folder().Path() + "/Saves/bench"));
    }
}

BENCHMARK(SaveAndLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
