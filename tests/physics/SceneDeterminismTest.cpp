// The same scene run twice in one process gives the same bits at every frame,
// with another scene run in between and the process-wide values disturbed:
// building a scene starts them afresh, as a level change does.
#include "bench/scenes/BallPileScene.h"
#include "bench/scenes/CarScene.h"
#include "collision/EngineSettings.h"
#include "tests/physics/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Scenes::BallPileScene;
using Scenes::CarScene;

// Frames recorded in each of the two runs. The final check divides the record's length by this to
// find the words per frame, so every frame must append the same number of words.
constexpr int kFrames = 300;
// Frames of the scene run between the two runs.
constexpr int kFramesBetween = 30;
// The pile has this many balls both when it is the scene under test and when it runs between the
// car's two runs.
constexpr std::int32_t kPileBalls = 50;

// Every body's raw state after every frame.
template <typename Scene>
std::vector<std::uint32_t> Record(Scene& scene, int frames)
{
    // Frame-major layout: all bodies after frame 0, then all bodies after frame 1, and so on. The
    // test finds a frame as offset / wordsPerFrame.
    std::vector<std::uint32_t> states;
    for (int frame = 0; frame < frames; ++frame) {
        // Step comes before AppendState, so the first recorded words are the state after one step,
        // not the starting pose.
        scene.Step();
        scene.GetWorld().AppendState(states);
    }
    return states;
}

std::vector<std::uint32_t> RunCar(std::int32_t integratorKind, int frames)
{
    // Each call builds a new scene, which the second run relies on to start the process-wide
    // values afresh.
    CarScene scene = CarScene::Driven(integratorKind);
    return Record(scene, frames);
}

std::vector<std::uint32_t> RunPile(int frames)
{
    BallPileScene scene(kPileBalls);
    return Record(scene, frames);
}

// What an earlier scene, a script or a loaded game may leave behind.
void DisturbProcessWideValues()
{
    // The serial counters are shifted by 100 rather than set, so they change whatever they held
    // before. If building a scene did not reset these values, the second run would drift from the
    // first.
    Collision2D::MaximumInterpolationValue = 7;
    Collision2D::layerSerialCounter = 3;
    Collision2D::staticCircleSerialCounter += 100;
    Collision2D::staticLineSegmentSerialCounter += 100;
    Collision2D::tileMapSerialCounter += 100;
    Physics2D::PhysicsEngine::SetScale(2.0f);
    Physics2D::PhysicsEngine::SetMaximumSimulationStep(0.005f);
    Physics2D::PhysicsEngine::SetSolverModeFlag(1);
}

// The scene under test and the other scene that runs between its two recordings.
struct DeterminismCase
{
    const char* name;
    std::function<std::vector<std::uint32_t>(int frames)> run;
    // Runs for kFramesBetween frames, and its result is ignored. Only what it leaves in the
    // process matters.
    std::function<std::vector<std::uint32_t>(int frames)> runBetween;
};

// The SceneTest base restores the collision values in TearDown, so the disturbance made here does
// not reach later tests.
class SceneDeterminismTest : public PhysicsTesting::SceneTest, public ::testing::WithParamInterface<DeterminismCase>
{
};

TEST_P(SceneDeterminismTest, RepeatsBitForBitEveryFrame)
{
    const DeterminismCase& scene = GetParam();
    const std::vector<std::uint32_t> first = scene.run(kFrames);
    // The disturbance comes after the other scene, so the second run starts from the other scene's
    // leftovers with the overwritten values on top.
    scene.runBetween(kFramesBetween);
    DisturbProcessWideValues();
    const std::vector<std::uint32_t> second = scene.run(kFrames);

    ASSERT_EQ(first.size(), second.size());
    // An empty record would make wordsPerFrame 0 and the message's division by it undefined.
    ASSERT_FALSE(first.empty());
    // For example, 30 000 words over 300 frames gives 100 words per frame.
    const std::size_t wordsPerFrame = first.size() / kFrames;
    // This is well defined only because the sizes were asserted equal, so second is never shorter
    // than first.
    const auto difference = std::mismatch(first.begin(), first.end(), second.begin()).first;
    const auto offset = static_cast<std::size_t>(difference - first.begin());
    // With 100 words per frame and kStateWordsPerBody of 10, offset 1234 reports frame 12 and body
    // 24 (234 / 10 = 23, plus 1). Bodies are counted from 1.
    EXPECT_TRUE(difference == first.end()) << "first difference at frame " << offset / wordsPerFrame << ", body "
                                           << offset % wordsPerFrame / Scenes::kStateWordsPerBody + 1;

    // Only the last frame's words are hashed and printed in hex.
    const std::vector<std::uint32_t> last(first.end() - static_cast<std::ptrdiff_t>(wordsPerFrame), first.end());
    std::cout << scene.name << ": state hash after " << kFrames << " frames " << std::hex
              << Scenes::SceneWorld::Hash(last) << std::dec << '\n';
}

// The car cases run the pile between their runs, and the pile case runs the Euler car, so the
// in-between scene always differs from the scene under test. The test names come from name.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneDeterminismTest,
    ::testing::Values(
        DeterminismCase{"CarEuler", [](int frames) { return RunCar(Physics2D::RigidBody::kEuler, frames); }, RunPile},
        DeterminismCase{"CarRungeKutta",
                        [](int frames) { return RunCar(Physics2D::RigidBody::kRungeKuttaN4, frames); }, RunPile},
        DeterminismCase{"BallPile", RunPile,
                        [](int frames) { return RunCar(Physics2D::RigidBody::kEuler, frames); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
