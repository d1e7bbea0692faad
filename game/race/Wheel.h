#pragma once

#include "core/SmartPointer.h"
#include "framework/Sprite.h"
#include "framework/StateMachine.h"
#include "game/race/RaceObjects.h"

#include <cstdint>

namespace Physics2D {
class JointAngularMotor;
}

class Wheel;

// "TRACK" drives the wheel on the ground, "PLATFORM" while it rides an
// elevator.
Core::SmartPointer<Kelvane::StateMachine<Wheel>> BuildMovementSM(Wheel* owner);

// One of the car's two driven wheels: once the race has started it turns the
// arrow keys into its own angular velocity, a brake, or, on an elevator, a
// small push along it plus the elevator's vertical motion.
class Wheel : public Kelvane::Sprite, public LinksAfterLoad
{
    KEL_CLASS(Wheel, "Wheel")

    // Commanded angular velocities in degrees per second.
    static constexpr std::int32_t kSpeedStep = 30;
    static constexpr std::int32_t kTopSpeed = 1500;
    // Above this commanded speed the engine sound plays.
    static constexpr std::int32_t kSoundSpeed = 100;
    // The push along an elevator per speed step.
    static constexpr float kPlatformPush = 0.3f;
    // The collision user id of an elevator image's top edge.
    static constexpr std::uint32_t kPlatformEdgeId = 8;

    Wheel();
    explicit Wheel(const Kelvane::SpriteAnimationList& animations);
    // The sprite's copy with a clone of the machine; the copy gets its own
    // angular motor against the world.
    Wheel(const Wheel& other);

    // The sprite, the machine, then the drive: the commanded speed, its
    // direction and the elevator ridden.
    void Write(Core::File& file) override;
    // A speed that the drive cannot command fails the file.
    void Read(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;
    // The elevator ridden, by its object id.
    void FindLinksAfterLoad() override;

    // The machine's actions, state updates and conditions.
    void AccelerateLeft();
    void AccelerateRight();
    void Brake();
    void PlatformAccelerateLeft();
    void PlatformAccelerateRight();
    void TrackUpdate();
    void PlatformUpdate();
    bool IsOnPlatform();
    bool HasLeftPlatform() const;

    std::int32_t GetSpeed() const { return speed_; }
    bool IsDirectionLeft() const { return direction_; }
    Kelvane::Sprite* GetPlatform() const { return platform_; }
    Physics2D::JointAngularMotor* GetAngularMotor() const { return angularMotor_; }
    const Kelvane::StateMachine<Wheel>& GetMovementSM() const { return *movementSM_; }

private:
    // Steps the commanded speed toward the top speed of that direction; a
    // change of direction first drops it to rest. True when it changed.
    bool StepSpeed(bool left);
    // Turns the wheel at the commanded speed, with the engine sound when fast.
    void Drive();
    void PlatformAccelerate(bool left);
    bool IsDriving() const;

    Kelvane::Sprite* platform_ = nullptr;
    Core::SmartPointer<Kelvane::StateMachine<Wheel>> movementSM_;
    Physics2D::JointAngularMotor* angularMotor_ = nullptr;
    std::int32_t speed_ = 0;
    bool direction_ = false;
    // The ridden elevator's id read from a saved game, until it is found.
    std::uint32_t platformId_ = 0;
};
