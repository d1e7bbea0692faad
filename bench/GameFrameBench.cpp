// The game's whole frame on a track-sized level, through the headless game
// harness: the level skeleton, 150 sprites of 64 x 64 (30 of them boxes with
// bodies, the rest decoration), 200 static segments read from the layer's
// collision file, one 800 x 600 viewport. Each pass ends with glFinish, so
// the software rasteriser's work is counted in the pass that asked for it.
// Reports the median, 95th and 99th percentile and mean pass, the time a
// restart of the level takes from the request to the end of its pass, and
// the C++ allocations (operator new, every layer) of a warm pass.
#include "bench/AllocationCounter.h"
#include "bench/FrameTimes.h"
#include "framework/Game.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

using KelTest::GameHarness;

constexpr int kBoxes = 30;
constexpr int kDecorations = 120;
constexpr int kGroundSegments = 200;
constexpr float kHalfSide = 32.0f;

#ifdef NDEBUG
// Passes 61 to 660 are timed, once the boxes have landed.
constexpr int kWarmPasses = 60;
constexpr int kTimedPasses = 600;
#else
// The test build's smoke run only shows that the scene runs.
constexpr int kWarmPasses = 2;
constexpr int kTimedPasses = 3;
#endif

// A ground across the window of kGroundSegments segments, gently waved.
std::vector<KelTest::StaticSegment> Ground()
{
    std::vector<KelTest::StaticSegment> ground;
    const float step = 800.0f / kGroundSegments;
    auto height = [](int i) { return -260.0f + static_cast<float>(i % 4) * 2.0f; };
    for (int i = 0; i < kGroundSegments; ++i) {
        ground.push_back({{-400.0f + step * static_cast<float>(i), height(i)},
                          {-400.0f + step * static_cast<float>(i + 1), height(i + 1)},
                          0,
                          static_cast<std::uint32_t>(i + 1)});
    }
    return ground;
}

Kelvane::Level* BuildTrack(unsigned index, const std::string& box, const std::string& decoration)
{
    const KelTest::Skeleton skeleton = KelTest::BuildSkeleton(index);
    for (int i = 0; i < kBoxes; ++i) {
        KelTest::AddFallingBox(*skeleton.layer1, "box", box,
            {-360.0f + 24.0f * static_cast<float>(i), 80.0f * static_cast<float>(i % 3)}, kHalfSide);
    }
    for (int i = 0; i < kDecorations; ++i) {
        KelTest::AddSprite(*skeleton.layer1, "decoration", decoration,
            {-368.0f + 64.0f * static_cast<float>(i % 12), -200.0f + 48.0f * static_cast<float>(i / 12)});
    }
    return skeleton.level;
}

void GameFrame(benchmark::State& state)
{
    KelTest::PrepareHeadlessGames();
    for (auto _ : state) {
        std::string box;
        std::string decoration;
        GameHarness harness(KelTest::TestGameCreator(new KelTest::TestLevelFactory(
            {"track"}, {[&](unsigned index) { return BuildTrack(index, box, decoration); }})));
        harness.WriteStaticCollision(0, 1, Ground(), {});
        box = KelTest::WriteSolidImage(harness, "box.png", 64, {255, 0, 0});
        decoration = KelTest::WriteSolidImage(harness, "decoration.png", 64, {0, 255, 0});

        harness.Step(1 + kWarmPasses);
        FrameTiming::FrameTimes frames;
        const long allocations = KelBench::GetAllocationCount();
        for (int i = 0; i < kTimedPasses; ++i) {
            frames.Time([&] {
                harness.Step(1);
                glFinish();
            });
        }
        state.counters["allocations_per_pass"] =
            static_cast<double>(KelBench::GetAllocationCount() - allocations) / kTimedPasses;
        FrameTiming::FrameTimes restart;
        restart.Time([&] {
            harness.Game().RestartLevel();
            harness.Step(1);
            glFinish();
        });
        state.counters["median_frame_ms"] = frames.Median();
        state.counters["p95_frame_ms"] = frames.Percentile(95.0);
        state.counters["p99_frame_ms"] = frames.Percentile(99.0);
        state.counters["mean_frame_ms"] = frames.Mean();
        state.counters["restart_ms"] = restart.Median();
    }
}

BENCHMARK(GameFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
