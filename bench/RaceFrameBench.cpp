// The shipped game's race on tracks 1, 7 and 10, with the generated art:
// after the countdown the car drives right for 600 frames at 1/60 s. Each
// frame ends with glFinish, so the software rasteriser's work is counted in
// the frame that asked for it and not in whichever later frame it flushes.
// Reports the median, 95th and 99th percentile and mean of the drawn frame,
// the median of its submission alone (the game's update and draw calls,
// before the finish), the CPU time of every thread per frame (on a shared
// machine the measure of the work itself) and the process's peak resident
// memory.
// KEL_RACE_FRAMES sets another count of timed frames (3600 for a minute).
#include "bench/FrameTimes.h"
#include "platform/EngineKeyTable.h"
#include "tests/support/DunehopFixture.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameMilliseconds = 1000.0 / 60.0;
// Three seconds of countdown, and a little more.
constexpr int kCountdownFrames = 190;

#ifdef NDEBUG
constexpr int kTimedFrames = 600;
#else
// The test build's smoke run only shows that the race runs.
constexpr int kTimedFrames = 3;
#endif

int TimedFrames()
{
    const char* frames = std::getenv("KEL_RACE_FRAMES");
    const int count = frames ? std::atoi(frames) : 0;
    return count > 0 ? count : kTimedFrames;
}

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void RaceFrame(benchmark::State& state, unsigned track)
{
    KelTest::PrepareHeadlessGames();
    for (auto _ : state) {
        // Track n is level n + 1.
        KelTest::DunehopGame game(new MyLevelFactory(), track + 1);
        KelTest::GameHarness& harness = game.Harness();
        harness.UseGeneratedGame();
        harness.Step(1);
        game.Game().SetFixedFrameTime(kFrameMilliseconds);
        harness.StepWithoutDrawing(kCountdownFrames);
        harness.Hold(Input::EngineKey::kRight);

        FrameTiming::FrameTimes submissions;
        FrameTiming::FrameTimes frames;
        const int count = TimedFrames();
        const double cpuBefore = FrameTiming::ProcessCpuMilliseconds();
        for (int i = 0; i < count; ++i) {
            const Clock::time_point start = Clock::now();
            frames.Time([&] {
                harness.Step(1);
                submissions.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                glFinish();
            });
        }
        state.counters["cpu_per_frame_ms"] = (FrameTiming::ProcessCpuMilliseconds() - cpuBefore) / count;
        state.counters["median_submit_ms"] = submissions.Median();
        state.counters["median_frame_ms"] = frames.Median();
        state.counters["p95_frame_ms"] = frames.Percentile(95.0);
        state.counters["p99_frame_ms"] = frames.Percentile(99.0);
        state.counters["mean_frame_ms"] = frames.Mean();
        state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    }
}

BENCHMARK_CAPTURE(RaceFrame, Track1, 1u)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaceFrame, Track7, 7u)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaceFrame, Track10, 10u)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
