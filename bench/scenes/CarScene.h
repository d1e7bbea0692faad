#pragma once

#include "bench/scenes/SceneWorld.h"
#include "bench/scenes/Track.h"
#include "math/Vector2D.h"

#include <array>
#include <cstdint>

namespace Scenes {

// The car of the game: a body box with a wheel nailed at each end.
inline constexpr float kCarHalfWidth = 70.5f;
inline constexpr float kCarHalfHeight = 13.0f;
inline constexpr float kCarMass = 0.1f;
inline constexpr float kCarInertia = 10.0f;
inline constexpr float kWheelRadius = 28.0f;
// Wheel centres lie this far left and right of the body's centre.
inline constexpr float kWheelOffset = 70.0f;
inline constexpr float kWheelMass = 0.5f;
inline constexpr float kWheelInertia = 50.0f;
inline constexpr float kNailErrorReduction = 0.3f;
// Friction against the track: grip for the wheels, sliding for the body.
inline constexpr float kWheelFriction = 5.0f;
inline constexpr float kCarFriction = 0.5f;
// Wheel speed in degrees per second that drives the car to the right.
inline constexpr float kDriveSpeed = -1500.0f;
// Gap between the wheels and the ground when the car is dropped.
inline constexpr float kDropClearance = 1.0f;
// Where the car starts on the bumpy track.
inline constexpr float kBumpyStartX = 300.0f;
// Collision groups: body and wheels meet the track but not each other.
inline constexpr std::uint8_t kCarZ = 1;
inline constexpr std::uint8_t kWheelZ = 2;

// Where the car is dropped: the body's pose and the wheel centres.
struct CarPose
{
    Math::Vector2D body;
    float degrees = 0.0f;
    std::array<Math::Vector2D, 2> wheels;
};

// The car lined up with the ground at x, both wheels kDropClearance above it
// (or more where the ground curves).
CarPose PlaceCar(const Track& track, float x);

// The car dropped on a track and driven by setting its wheels' angular
// velocity before every frame, as the game's wheels do.
class CarScene
{
public:
    // The car starts at startX; integratorKind is the bodies' (0 Euler,
    // 2 fourth-order Runge-Kutta); wheelSpeed in degrees per second (0 holds
    // the wheels).
    CarScene(Track track, float startX, std::int32_t integratorKind, float wheelSpeed);

    // The scene of the benchmarks: driven along the bumpy track.
    static CarScene Driven(std::int32_t integratorKind, std::int32_t trackSegments = kBumpyTrackSegments);

    void Step();

    SceneWorld& GetWorld() { return *world_; }
    // The car touched something in the last frame.
    bool IsTouching() const { return world_->GetFrameContactCount() > 0; }
    // The wheel's collision results of the last frame hold a static segment.
    bool IsWheelOnTrack(std::size_t i) const;
    const Track& GetTrack() const { return track_; }
    const SceneObject& GetBody() const { return *body_; }
    const SceneObject& GetWheel(std::size_t i) const { return *wheels_[i]; }

private:
    Track track_;
    float wheelSpeed_;
    std::unique_ptr<SceneWorld> world_;
    SceneObject* body_ = nullptr;
    std::array<SceneObject*, 2> wheels_{};
};

} // namespace Scenes
