// This engine against Box2D 2.4 on the same scenes: the car driven along the
// bumpy track, the same car on tracks of growing length (the cost should not
// follow the world's size), the 100-ball pile and piles of ten rows whose
// width grows (each ball keeps the same contacts, so the cost should grow
// with the ball count only). Box2D runs twice: at this engine's nominal 150
// sweeps for both solves, and at the same work (see kWorkMatchedIterations).
//
// The engines alternate scene by scene over several repetitions in this one
// process, so a busy machine slows both alike; each repetition gives a ratio
// of median frame times, of which the minimum and the median are printed. So
// that a ratio means something, what the scenes did is printed beside the
// times: the frames on which the car touched the ground, where its body ended,
// and the balls that left their U.
//
// Usage: bench_physics_vs_box2d [--frames=N] [--repetitions=N] [--scene=PREFIX]
//                               [--containment]
//   --frames caps the frames of every scene, --scene runs only the scenes
//   whose name starts with the prefix. --containment runs only this engine's
//   pile of 1000 balls for 600 frames (or --frames) and fails when a ball
//   leaves the U on any frame: a check too slow for the sanitizer build's
//   tests, run on the Release build.
#include "bench/Box2DScenes.h"
#include "bench/FrameTimes.h"
#include "bench/scenes/BallPileScene.h"
#include "bench/scenes/CarScene.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kCarFrames = 3600;
// The car's frames on tracks of every length: the shortest one still holds
// it when they end.
constexpr int kWorldSizeFrames = 600;
constexpr int kPileFrames = 1200;
// The ten-row piles settle within this.
constexpr int kPileSizeFrames = 240;
constexpr int kPileRows = 10;
constexpr int kDefaultRepetitions = 5;
constexpr std::int32_t kContainmentBalls = 1000;
constexpr int kContainmentFrames = 600;

// What one run of a scene in one engine did.
struct Outcome
{
    double medianMilliseconds = 0.0;
    // The car: frames with contacts and the body's x at the end.
    int touchingFrames = 0;
    float endX = 0.0f;
    // The pile: balls outside their U at the end.
    int escaped = 0;
};

using Run = std::function<Outcome(int frames)>;

struct Scene
{
    std::string name;
    int frames;
    bool isCar;
    Run thisEngine;
    // At kNominalIterations and kWorkMatchedIterations.
    Run box2d[2];
};

template <typename SceneType, typename Observe>
Outcome Time(SceneType& scene, int frames, Observe observe)
{
    FrameTiming::FrameTimes times;
    Outcome outcome;
    for (int frame = 0; frame < frames; ++frame) {
        times.Time([&scene] { scene.Step(); });
        observe(scene, outcome);
    }
    outcome.medianMilliseconds = times.Median();
    return outcome;
}

Scene CarScene(const std::string& name, std::int32_t segments, int frames)
{
    Scene scene{name, frames, true, {}, {}};
    scene.thisEngine = [segments](int n) {
        Scenes::CarScene car = Scenes::CarScene::Driven(Physics2D::RigidBody::kEuler, segments);
        Outcome outcome =
            Time(car, n, [](const Scenes::CarScene& s, Outcome& o) { o.touchingFrames += s.IsTouching(); });
        outcome.endX = car.GetBody().GetPosition().x;
        return outcome;
    };
    const Box2DScenes::Iterations iterations[2] = {Box2DScenes::kNominalIterations,
                                                   Box2DScenes::kWorkMatchedIterations};
    for (int i = 0; i < 2; ++i) {
        scene.box2d[i] = [segments, iterations = iterations[i]](int n) {
            Box2DScenes::CarScene car(iterations, segments);
            Outcome outcome =
                Time(car, n, [](const Box2DScenes::CarScene& s, Outcome& o) { o.touchingFrames += s.IsTouching(); });
            outcome.endX = car.GetBodyX();
            return outcome;
        };
    }
    return scene;
}

Scene PileScene(const std::string& name, std::int32_t balls, const Scenes::PileLayout& layout, int frames)
{
    Scene scene{name, frames, false, {}, {}};
    scene.thisEngine = [balls, layout](int n) {
        Scenes::BallPileScene pile(balls, layout);
        Outcome outcome = Time(pile, n, [](const Scenes::BallPileScene&, Outcome&) {});
        outcome.escaped = pile.CountEscaped();
        return outcome;
    };
    const Box2DScenes::Iterations iterations[2] = {Box2DScenes::kNominalIterations,
                                                   Box2DScenes::kWorkMatchedIterations};
    for (int i = 0; i < 2; ++i) {
        scene.box2d[i] = [balls, layout, iterations = iterations[i]](int n) {
            Box2DScenes::BallPileScene pile(iterations, balls, layout);
            Outcome outcome = Time(pile, n, [](const Box2DScenes::BallPileScene&, Outcome&) {});
            outcome.escaped = pile.CountEscaped();
            return outcome;
        };
    }
    return scene;
}

std::vector<Scene> AllScenes()
{
    std::vector<Scene> scenes;
    scenes.push_back(CarScene("Car/BumpyTrack", Scenes::kBumpyTrackSegments, kCarFrames));
    for (const std::int32_t segments : {500, 2000, 8000, 32000})
        scenes.push_back(CarScene("CarOnTrack/" + std::to_string(segments), segments, kWorldSizeFrames));
    scenes.push_back(PileScene("BallPile/100", 100, Scenes::PileLayout(), kPileFrames));
    for (const std::int32_t balls : {10, 100, 1000, 2000, 4000}) {
        scenes.push_back(PileScene("PileOf10Rows/" + std::to_string(balls), balls,
                                   Scenes::PileLayout::WithRows(balls, kPileRows), kPileSizeFrames));
    }
    return scenes;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Every repetition's outcomes of one scene: this engine, Box2D nominal, Box2D
// work-matched.
struct Measured
{
    std::vector<Outcome> outcomes[3];
};

void PrintTimes(const std::vector<Scene>& scenes, const std::vector<Measured>& measured)
{
    std::printf("\nMedian ms per frame, median over repetitions (fixed dt 1/60; Box2D iterations velocity/position)\n");
    std::printf("%-20s %6s %10s %10s %10s %17s %17s\n", "scene", "frames", "this", "B2D 150/150", "B2D 300/150",
                "ratio 150 min/med", "ratio 300 min/med");
    for (std::size_t s = 0; s < scenes.size(); ++s) {
        double medians[3];
        std::vector<double> ratios[2];
        for (int e = 0; e < 3; ++e) {
            std::vector<double> times;
            for (const Outcome& o : measured[s].outcomes[e])
                times.push_back(o.medianMilliseconds);
            medians[e] = Median(times);
        }
        for (std::size_t r = 0; r < measured[s].outcomes[0].size(); ++r) {
            for (int b = 0; b < 2; ++b) {
                ratios[b].push_back(measured[s].outcomes[0][r].medianMilliseconds
                                    / measured[s].outcomes[1 + b][r].medianMilliseconds);
            }
        }
        std::printf("%-20s %6d %10.4f %11.4f %11.4f %8.2f /%7.2f %8.2f /%7.2f\n", scenes[s].name.c_str(),
                    scenes[s].frames, medians[0], medians[1], medians[2],
                    *std::min_element(ratios[0].begin(), ratios[0].end()), Median(ratios[0]),
                    *std::min_element(ratios[1].begin(), ratios[1].end()), Median(ratios[1]));
    }
}

void PrintBehaviour(const std::vector<Scene>& scenes, const std::vector<Measured>& measured)
{
    // Every repetition of a scene does the same, bit for bit: the first tells.
    std::printf("\nWhat the scenes did (this engine | Box2D 150/150 | Box2D 300/150)\n");
    for (std::size_t s = 0; s < scenes.size(); ++s) {
        const Outcome* o[3] = {&measured[s].outcomes[0][0], &measured[s].outcomes[1][0], &measured[s].outcomes[2][0]};
        if (scenes[s].isCar) {
            std::printf("%-20s frames touching %5d | %5d | %5d   body x at the end %7.0f | %7.0f | %7.0f px\n",
                        scenes[s].name.c_str(), o[0]->touchingFrames, o[1]->touchingFrames, o[2]->touchingFrames,
                        o[0]->endX, o[1]->endX, o[2]->endX);
        } else {
            std::printf("%-20s balls out of the U %4d | %4d | %4d\n", scenes[s].name.c_str(), o[0]->escaped,
                        o[1]->escaped, o[2]->escaped);
        }
    }
}

// The pile of the containment check, stepped until a ball leaves the U; 0
// when none did.
int CheckContainment(int frames)
{
    Scenes::BallPileScene pile(kContainmentBalls, Scenes::PileLayout::WithRows(kContainmentBalls, kPileRows));
    for (int frame = 0; frame < frames; ++frame) {
        pile.Step();
        if (const std::int32_t escaped = pile.CountEscaped()) {
            std::printf("containment: %d of %d balls out of the U at frame %d\n", escaped, kContainmentBalls, frame);
            return 1;
        }
    }
    std::printf("containment: all %d balls in the U for %d frames\n", kContainmentBalls, frames);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int frameLimit = kCarFrames;
    int repetitions = kDefaultRepetitions;
    std::string prefix;
    bool containment = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0 && std::atoi(argv[i] + 9) > 0) {
            frameLimit = std::atoi(argv[i] + 9);
        } else if (std::strncmp(argv[i], "--repetitions=", 14) == 0 && std::atoi(argv[i] + 14) > 0) {
            repetitions = std::atoi(argv[i] + 14);
        } else if (std::strncmp(argv[i], "--scene=", 8) == 0) {
            prefix = argv[i] + 8;
        } else if (std::strcmp(argv[i], "--containment") == 0) {
            containment = true;
        } else {
            std::fprintf(stderr, "usage: %s [--frames=N] [--repetitions=N] [--scene=PREFIX] [--containment]\n",
                         argv[0]);
            return 1;
        }
    }
    if (containment)
        return CheckContainment(std::min(kContainmentFrames, frameLimit));

    std::vector<Scene> scenes;
    for (Scene& scene : AllScenes()) {
        if (scene.name.compare(0, prefix.size(), prefix) == 0) {
            scene.frames = std::min(scene.frames, frameLimit);
            scenes.push_back(std::move(scene));
        }
    }
    std::vector<Measured> measured(scenes.size());
    for (int r = 0; r < repetitions; ++r) {
        for (std::size_t s = 0; s < scenes.size(); ++s) {
            measured[s].outcomes[0].push_back(scenes[s].thisEngine(scenes[s].frames));
            for (int b = 0; b < 2; ++b)
                measured[s].outcomes[1 + b].push_back(scenes[s].box2d[b](scenes[s].frames));
        }
    }
    PrintTimes(scenes, measured);
    PrintBehaviour(scenes, measured);
    return 0;
}
