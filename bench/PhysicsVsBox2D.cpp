// This engine against Box2D 2.4 on the same scenes: the car driven along the
// bumpy track for 3600 frames and the 100-ball pile for 1200 frames. Both
// engines run in this process, scene by scene: this engine (collision and
// physics together), Box2D with its default iterations (8 velocity, 3
// position), then Box2D with this engine's 150 sweeps for both. Prints the
// median milliseconds per frame of each and the ratios.
//
// Usage: bench_physics_vs_box2d [--frames=N]   (at most N frames per scene)
#include "bench/Box2DScenes.h"
#include "bench/FrameTimes.h"
#include "bench/scenes/BallPileScene.h"
#include "bench/scenes/CarScene.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kCarFrames = 3600;
constexpr int kPileFrames = 1200;
constexpr int kPileBalls = 100;

template <typename Scene>
double MedianFrameMilliseconds(Scene& scene, int frames)
{
    FrameTiming::FrameTimes times;
    for (int frame = 0; frame < frames; ++frame)
        times.Time([&scene] { scene.Step(); });
    return times.Median();
}

struct Row
{
    const char* scene;
    int frames;
    double thisEngine;
    double box2dDefault;
    double box2dMatched;
};

void PrintTable(const Row* rows, std::size_t count)
{
    std::printf("\nMedian ms per frame (fixed dt 1/60; Box2D iterations velocity/position)\n");
    std::printf("%-16s %7s %12s %12s %14s %14s %16s\n", "scene", "frames", "this engine", "Box2D 8/3",
                "Box2D 150/150", "this/Box2D 8/3", "this/Box2D 150");
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        std::printf("%-16s %7d %12.4f %12.4f %14.4f %14.2f %16.2f\n", row.scene, row.frames, row.thisEngine,
                    row.box2dDefault, row.box2dMatched, row.thisEngine / row.box2dDefault,
                    row.thisEngine / row.box2dMatched);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int frameLimit = std::max(kCarFrames, kPileFrames);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0 && std::atoi(argv[i] + 9) > 0) {
            frameLimit = std::atoi(argv[i] + 9);
        } else {
            std::fprintf(stderr, "usage: %s [--frames=N]\n", argv[0]);
            return 1;
        }
    }
    const int carFrames = std::min(kCarFrames, frameLimit);
    const int pileFrames = std::min(kPileFrames, frameLimit);

    Row rows[2] = {{"Car/BumpyTrack", carFrames, 0.0, 0.0, 0.0},
                   {"BallPile/100", pileFrames, 0.0, 0.0, 0.0}};

    // Where each car ends shows that the scenes match.
    float carEnd[3] = {};
    {
        Scenes::CarScene scene = Scenes::CarScene::Driven(Physics2D::RigidBody::kEuler);
        rows[0].thisEngine = MedianFrameMilliseconds(scene, carFrames);
        carEnd[0] = scene.GetBody().GetPosition().x;
    }
    {
        Box2DScenes::CarScene scene(Box2DScenes::kDefaultIterations);
        rows[0].box2dDefault = MedianFrameMilliseconds(scene, carFrames);
        carEnd[1] = scene.GetBodyX();
    }
    {
        Box2DScenes::CarScene scene(Box2DScenes::kMatchedIterations);
        rows[0].box2dMatched = MedianFrameMilliseconds(scene, carFrames);
        carEnd[2] = scene.GetBodyX();
    }
    {
        Scenes::BallPileScene scene(kPileBalls);
        rows[1].thisEngine = MedianFrameMilliseconds(scene, pileFrames);
    }
    {
        Box2DScenes::BallPileScene scene(Box2DScenes::kDefaultIterations, kPileBalls);
        rows[1].box2dDefault = MedianFrameMilliseconds(scene, pileFrames);
    }
    {
        Box2DScenes::BallPileScene scene(Box2DScenes::kMatchedIterations, kPileBalls);
        rows[1].box2dMatched = MedianFrameMilliseconds(scene, pileFrames);
    }

    PrintTable(rows, 2);
    std::printf("\nCar body x after %d frames: this engine %.0f px, Box2D 8/3 %.0f px, Box2D 150/150 %.0f px\n",
                carFrames, carEnd[0], carEnd[1], carEnd[2]);
    return 0;
}
