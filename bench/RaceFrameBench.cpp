// The race on the test track through the game's own application: after the
// countdown the car drives right for 600 frames at 1/60 s. Reports the
// median of the frame's update part (input, level, objects, physics and
// collision: everything before the scene graph is drawn) and of the whole
// frame.
#include "bench/FrameTimes.h"
#include "game/DunehopClass.h"
#include "game/RegisterAllClasses.h"
#include "platform/EngineKeyTable.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RaceTestContent.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kTestTrack = 2;
constexpr double kFrameMilliseconds = 1000.0 / 60.0;
// Three seconds of countdown, and a little more.
constexpr int kCountdownFrames = 190;

#ifdef NDEBUG
constexpr int kTimedFrames = 600;
#else
// The test build's smoke run only shows that the race runs.
constexpr int kTimedFrames = 3;
#endif

// The game, noting when the physics and collision of its frame are done: the
// scene graph is drawn after.
class TimedGame : public DunehopClass
{
public:
    using DunehopClass::DunehopClass;

    void OnPostPhysics(float dt) override
    {
        DunehopClass::OnPostPhysics(dt);
        updated_ = Clock::now();
    }
    Clock::time_point GetUpdated() const { return updated_; }

private:
    Clock::time_point updated_;
};

void RaceFrame(benchmark::State& state)
{
    KelTest::PrepareHeadlessGames();
    RegisterAllClasses();
    for (auto _ : state) {
        const Core::SmartPointer<MyLevelFactory> factory = new MyLevelFactory();
        factory->SetContentBuilder(kTestTrack, KelTest::BuildRaceContent);
        TimedGame* game = nullptr;
        KelTest::GameHarness harness([&](const Engine::ApplicationParameters& parameters) {
            game = new TimedGame(factory.Get(), parameters, kTestTrack);
            return Core::SmartPointer<Kelvane::Game>(game);
        });
        KelTest::WriteRaceFiles(harness, kTestTrack);
        game->SetFixedFrameTime(kFrameMilliseconds);
        harness.Step(kCountdownFrames);
        harness.Hold(Input::EngineKey::kRight);

        FrameTiming::FrameTimes updates;
        FrameTiming::FrameTimes frames;
        for (int i = 0; i < kTimedFrames; ++i) {
            const Clock::time_point start = Clock::now();
            frames.Time([&] { harness.Step(1); });
            updates.Add(std::chrono::duration<double, std::milli>(game->GetUpdated() - start).count());
        }
        state.counters["median_update_ms"] = updates.Median();
        state.counters["median_frame_ms"] = frames.Median();
    }
}

BENCHMARK(RaceFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
