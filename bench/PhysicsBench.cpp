// Collision and physics together, stepped as the game steps them: one
// iteration is one frame of an already built scene, which is built again
// outside the timed part when it has run its frames. After the runs, the
// median milliseconds per frame of each scene's last run are printed; a run
// covers as many frames as --benchmark_min_time allows (the balls fall
// during the first frames of a pile, so a short run times mostly the fall).
#include "bench/FrameTimes.h"
#include "bench/scenes/BallPileScene.h"
#include "bench/scenes/CarScene.h"
#include "physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frames of one run of each scene: a minute of driving, 20 s of piling.
constexpr int kCarFrames = 3600;
constexpr int kPileFrames = 1200;

struct SceneResult
{
    std::string name;
    FrameTiming::FrameTimes times;
};

// One entry per scene, in registration order.
std::vector<std::unique_ptr<SceneResult>>& Results()
{
    static std::vector<std::unique_ptr<SceneResult>> results;
    return results;
}

template <typename Scene>
void RunScene(benchmark::State& state, SceneResult& result, const std::function<std::unique_ptr<Scene>()>& make,
              int frames)
{
    // Each call is one run; the median comes from the last, the measured one.
    result.times.Clear();
    std::unique_ptr<Scene> scene = make();
    int frame = 0;
    for (auto _ : state) {
        if (frame == frames) {
            state.PauseTiming();
            scene = make();
            frame = 0;
            state.ResumeTiming();
        }
        result.times.Time([&scene] { scene->Step(); });
        ++frame;
    }
}

template <typename Scene>
void Register(const std::string& name, std::function<std::unique_ptr<Scene>()> make, int frames)
{
    Results().push_back(std::make_unique<SceneResult>(SceneResult{name, {}}));
    SceneResult* result = Results().back().get();
    benchmark::RegisterBenchmark(name.c_str(), [result, make, frames](benchmark::State& state) {
        RunScene(state, *result, make, frames);
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    Register<Scenes::CarScene>(
        "Car/BumpyTrack",
        [] { return std::make_unique<Scenes::CarScene>(Scenes::CarScene::Driven(Physics2D::RigidBody::kEuler)); },
        kCarFrames);
    for (const std::int32_t balls : {50, 100, 200}) {
        Register<Scenes::BallPileScene>(
            "BallPile/" + std::to_string(balls), [balls] { return std::make_unique<Scenes::BallPileScene>(balls); },
            kPileFrames);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nMedian ms per frame (last run of each scene)\n");
    for (const auto& result : Results()) {
        if (result->times.GetCount() > 0)
            std::printf("  %-16s %9.4f  (%zu frames)\n", result->name.c_str(), result->times.Median(),
                        result->times.GetCount());
    }
    return 0;
}
