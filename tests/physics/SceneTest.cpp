// The car and the ball pile stepped on the collision engine as the game steps
// them, frame by frame at 1/60 s.
#include "bench/scenes/BallPileScene.h"
#include "bench/scenes/CarScene.h"
#include "physics/RigidBody.h"
#include "tests/physics/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

namespace {

using PhysicsTesting::AllFinite;
using PhysicsTesting::SceneTest;
using Scenes::BallPileScene;
using Scenes::CarScene;
using Scenes::SceneObject;
using Scenes::Track;

// A wheel has fallen through once its centre is below the ground or nearer to
// it than its radius less the collision thickness: the collision engine never
// records a deeper overlap again.
::testing::AssertionResult OnTrack(const Track& track, const SceneObject& wheel)
{
    const Math::Vector2D& centre = wheel.GetPosition();
    const float least = Scenes::kWheelRadius - Scenes::kCollisionThickness;
    const float distance = track.NearestDistance(centre, Scenes::kWheelRadius);
    if (centre.y < track.HeightAt(centre.x) || distance < least) {
        return ::testing::AssertionFailure() << "wheel at (" << centre.x << ", " << centre.y << ") is " << distance
                                             << " from the track";
    }
    return ::testing::AssertionSuccess();
}

// Steps the car for frames frames, checking every frame; the body's heights
// over the last settleFrames frames go to heights.
void RunCar(CarScene& scene, int frames, int settleFrames, std::vector<float>& heights)
{
    for (int frame = 0; frame < frames; ++frame) {
        scene.Step();
        ASSERT_TRUE(AllFinite(scene.GetWorld())) << "frame " << frame;
        for (std::size_t i = 0; i < 2; ++i)
            ASSERT_TRUE(OnTrack(scene.GetTrack(), scene.GetWheel(i))) << "frame " << frame << ", wheel " << i;
        if (frame >= frames - settleFrames)
            heights.push_back(scene.GetBody().GetPosition().y);
    }
}

struct DropCase
{
    const char* name;
    bool slope;
    std::int32_t integratorKind;
};

class CarDropTest : public SceneTest, public ::testing::WithParamInterface<DropCase>
{
};

// Dropped from 1 px, wheels held: the car lands and stays on the ground.
TEST_P(CarDropTest, LandsAndStaysOnTheGround)
{
    constexpr int kFrames = 600;
    constexpr int kLastFrames = 60;
    const DropCase& drop = GetParam();
    CarScene scene(drop.slope ? Track::Slope(30.0f) : Track::Flat(), 0.0f, drop.integratorKind, 0.0f);
    const Math::Vector2D start = scene.GetBody().GetPosition();
    std::vector<float> heights;
    RunCar(scene, kFrames, kLastFrames, heights);
    if (HasFatalFailure())
        return;
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    const Math::Vector2D end = scene.GetBody().GetPosition();
    std::cout << drop.name << ": body moved (" << end.x - start.x << ", " << end.y - start.y << ") in " << kFrames
              << " frames; height range over the last " << kLastFrames << " frames " << *high - *low << '\n';
    if (!drop.slope) {
        EXPECT_LT(*high - *low, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, CarDropTest,
                         ::testing::Values(DropCase{"FlatEuler", false, Physics2D::RigidBody::kEuler},
                                           DropCase{"FlatRungeKutta", false, Physics2D::RigidBody::kRungeKuttaN4},
                                           DropCase{"SlopeEuler", true, Physics2D::RigidBody::kEuler},
                                           DropCase{"SlopeRungeKutta", true, Physics2D::RigidBody::kRungeKuttaN4}),
                         [](const auto& info) { return std::string(info.param.name); });

using CarSceneTest = SceneTest;

// Driven along the bumpy track, the car goes right and keeps its wheels on it.
TEST_F(CarSceneTest, DrivenCarFollowsTheBumpyTrack)
{
    constexpr int kFrames = 1200;
    CarScene scene = CarScene::Driven(Physics2D::RigidBody::kEuler);
    const float startX = scene.GetBody().GetPosition().x;
    std::vector<float> heights;
    RunCar(scene, kFrames, 0, heights);
    if (HasFatalFailure())
        return;
    const float distance = scene.GetBody().GetPosition().x - startX;
    std::cout << "driven car: " << distance << " px in " << kFrames << " frames\n";
    EXPECT_GT(distance, 1000.0f);
}

// Driven along a straight road of short collinear segments, the car rolls on
// it: once landed, both wheels touch the road on every frame.
TEST_F(CarSceneTest, DrivenCarKeepsBothWheelsOnAStraightRoad)
{
    constexpr std::int32_t kSegments = 1000;
    constexpr int kFrames = 600;
    constexpr float kStartX = -12000.0f;
    CarScene scene(Track::Flat(kSegments), kStartX, Physics2D::RigidBody::kEuler, Scenes::kDriveSpeed);
    bool landed = false;
    for (int frame = 0; frame < kFrames; ++frame) {
        scene.Step();
        const bool both = scene.IsWheelOnTrack(0) && scene.IsWheelOnTrack(1);
        ASSERT_TRUE(both || !landed) << "frame " << frame << ": a wheel left the road at x "
                                     << scene.GetBody().GetPosition().x;
        landed = landed || both;
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(scene.GetBody().GetPosition().x - kStartX, 5000.0f);
}

using BallPileTest = SceneTest;

// A ball dropped on the floor settles: it stops and keeps its contact.
TEST_F(BallPileTest, DroppedBallComesToRest)
{
    constexpr int kFrames = 240;
    constexpr int kRestingFrames = 60;
    // In px/s: the solver's residue; one frame's fall under gravity is 8.2.
    constexpr float kRestingSpeed = 0.05f;
    BallPileScene scene(1);
    const Physics2D::RigidBody& ball = *scene.GetWorld().GetObjects().front().GetBody();
    for (int frame = 0; frame < kFrames; ++frame) {
        scene.Step();
        if (frame < kFrames - kRestingFrames)
            continue;
        EXPECT_EQ(scene.GetWorld().GetFrameContactCount(), 1) << "frame " << frame;
        EXPECT_LT(ball.GetVelocity().Length(), kRestingSpeed) << "frame " << frame;
    }
    EXPECT_NEAR(ball.GetPosition().y, Scenes::kBallRadius, 0.2f);
}

TEST_F(BallPileTest, FiftyBallsStayInTheU)
{
    constexpr int kFrames = 600;
    BallPileScene scene(50);
    for (int frame = 0; frame < kFrames; ++frame) {
        scene.Step();
        ASSERT_TRUE(AllFinite(scene.GetWorld())) << "frame " << frame;
        for (const auto& ball : scene.GetWorld().GetObjects()) {
            ASSERT_TRUE(scene.GetLayout().Holds(ball.GetPosition()))
                << "frame " << frame << ": ball at (" << ball.GetPosition().x << ", " << ball.GetPosition().y
                << ")";
        }
    }
}

using GroundBeyondTheGridTest = SceneTest;

// Ground beyond the layer's grid holds a box as ground within it does: the
// grid covers 0 to 400 both ways, and the floor lies below it, far below or
// nearer than a cell.
TEST_F(GroundBeyondTheGridTest, BoxRestsOnAFloorBelowTheGrid)
{
    constexpr int kFrames = 240;
    constexpr float kHalfSide = 10.0f;
    constexpr std::uint8_t kBoxZ = 1;
    for (const float floorY : {-150.0f, -20.0f}) {
        SCOPED_TRACE(floorY);
        Scenes::SceneWorld world;
        world.SetPartition(Collision2D::KelRect(400.0f, 0.0f, 400.0f, 0.0f), 100);
        world.AddStaticSegment({-100.0f, floorY}, {500.0f, floorY});
        Collision2D::CollisionActor* box = world.AddBoxActor(kHalfSide, kHalfSide);
        const Scenes::SceneObject& object = world.AddObject({{200.0f, floorY + 30.0f}, 0.0f, box, kBoxZ,
                                                             {Scenes::kStaticZ}, 1.0f, 70.0f,
                                                             Physics2D::RigidBody::kEuler});
        for (int frame = 0; frame < kFrames; ++frame)
            world.Step();
        EXPECT_NEAR(object.GetPosition().y, floorY + kHalfSide, 1.0f);
    }
}

} // namespace
