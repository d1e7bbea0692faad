/*
 * Places a car on a track and builds the scene around it. PlaceCar sets each wheel centre at wheel
 * radius plus clearance out along the ground normal under x minus and plus kWheelOffset, tilts the
 * body along the line between them, then lifts the body until neither wheel is nearer the ground
 * than that reach. The constructor sizes the layer's grid from the track's bounds plus margins,
 * adds the track's segments, then adds the body and two wheels and nails each wheel to the body at
 * its centre. Step overwrites every wheel's angular velocity before each world step, so the wheels
 * turn at a set rate whatever the last frame's contacts did to them.
 */
#include "bench/scenes/CarScene.h"

#include "collision/CollisionResults.h"
#include "math/Trigonometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Scenes {

namespace {

// Room around the track for the car's grid cells: beside its ends, below it
// and above it.
constexpr float kAreaMargin = 400.0f;
constexpr float kAreaBelow = 300.0f;
constexpr float kAreaAbove = 700.0f;
constexpr std::int32_t kCellSize = 100;
// Lifting passes that restore the clearance over a curve.
constexpr int kLiftPasses = 2;

// Sets the wheel centres kWheelOffset either side of the body along its angle: at 0 degrees they
// sit at body.x minus and plus 70, at 90 degrees at body.y minus and plus 70.
void PlaceWheels(CarPose& pose)
{
    const Math::SineCosine angle = Math::SinCos(pose.degrees * Math::kDegreesToRadians);
    const Math::Vector2D half(kWheelOffset * angle.cosine, kWheelOffset * angle.sine);
    pose.wheels = {pose.body - half, pose.body + half};
}

} // namespace

CarPose PlaceCar(const Track& track, float x)
{
    // The distance a wheel centre keeps from the ground: 28 + 1 = 29 px.
    const float reach = kWheelRadius + kDropClearance;
    std::array<Math::Vector2D, 2> centres;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const float wheelX = i == 0 ? x - kWheelOffset : x + kWheelOffset;
        // Going out along the normal rather than straight up keeps the gap square to the ground on
        // a slope; wheel 0 is the left one.
        centres[i] = Math::Vector2D(wheelX, track.HeightAt(wheelX)) + track.NormalAt(wheelX) * reach;
    }
    CarPose pose;
    const Math::Vector2D along = centres[1] - centres[0];
    // The body's tilt is the angle of the line between the two wheel centres, 0 on flat ground.
    pose.degrees = static_cast<float>(std::atan2(double{along.y}, double{along.x})) * Math::kRadiansToDegrees;
    pose.body = (centres[0] + centres[1]) * 0.5f;
    // Where the ground curves up, a wheel set out along one segment's normal can still lie nearer
    // than reach to a neighbouring segment. Each pass re-places the wheels from the body and
    // raises the body by the larger shortfall; NearestDistance never returns more than reach, so
    // the lift is never negative. Only y changes, so the angle stays.
    for (int pass = 0; pass < kLiftPasses; ++pass) {
        PlaceWheels(pose);
        float deficit = 0.0f;
        for (const Math::Vector2D& wheel : pose.wheels)
            deficit = std::max(deficit, reach - track.NearestDistance(wheel, reach));
        pose.body.y += deficit;
    }
    // The last pass moved the body, so the wheels are placed once more to follow it.
    PlaceWheels(pose);
    return pose;
}

CarScene::CarScene(Track track, float startX, std::int32_t integratorKind, float wheelSpeed)
    : track_(std::move(track))
    , wheelSpeed_(wheelSpeed)
    , world_(std::make_unique<SceneWorld>())
{
    const Collision2D::KelRect bounds = track_.GetBounds();
    // KelRect takes top, left, right, bottom. The grid is set here, before the track adds its
    // static segments.
    world_->SetPartition(Collision2D::KelRect(bounds.top + kAreaAbove, bounds.left - kAreaMargin,
                                              bounds.right + kAreaMargin, bounds.bottom - kAreaBelow),
                         kCellSize);
    track_.AddTo(*world_);

    const CarPose pose = PlaceCar(track_, startX);
    // Both wheels share this one circle actor; the world keeps both actors until it is destroyed.
    Collision2D::CollisionActor* bodyActor = world_->AddBoxActor(kCarHalfWidth, kCarHalfHeight);
    Collision2D::CollisionActor* wheelActor = world_->AddCircleActor(kWheelRadius);
    // Body and wheels list only kStaticZ, so they meet the track but not each other. The pointer
    // stays valid because the world's objects never move.
    body_ = &world_->AddObject(
        {pose.body, pose.degrees, bodyActor, kCarZ, {kStaticZ}, kCarMass, kCarInertia, integratorKind});
    body_->SetStaticFriction(kCarFriction);
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        wheels_[i] = &world_->AddObject(
            {pose.wheels[i], 0.0f, wheelActor, kWheelZ, {kStaticZ}, kWheelMass, kWheelInertia, integratorKind});
        wheels_[i]->SetStaticFriction(kWheelFriction);
        // Each nail sits at its wheel's starting centre, pinning the wheel to the body there while
        // leaving it free to turn.
        world_->AddNail(*body_, *wheels_[i], pose.wheels[i], kNailErrorReduction);
    }
}

CarScene CarScene::Driven(std::int32_t integratorKind, std::int32_t trackSegments)
{
    return CarScene(Track::Bumpy(trackSegments), kBumpyStartX, integratorKind, kDriveSpeed);
}

bool CarScene::IsWheelOnTrack(std::size_t i) const
{
    const Collision2D::CollisionResults* results =
        world_->GetCollision().GetDynamicObjectResults(wheels_[i]->GetCollisionId());
    // A wheel with no results this frame counts as off the track.
    return results && results->lineSegments.count > 0;
}

void CarScene::Step()
{
    // Written before the physics update each frame, so whatever contacts did to the spin last
    // frame is replaced; a speed of 0 holds the wheels still.
    for (const SceneObject* wheel : wheels_)
        world_->GetPhysics().SetRigidBodyAngularVelocity(wheel->GetPhysicsId(), wheelSpeed_);
    world_->Step();
}

} // namespace Scenes
