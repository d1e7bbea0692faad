#pragma once

#include "framework/Sprite.h"
#include "math/Vector2D.h"

#include <cstdint>


// A platform that shuttles along one axis between two limits at a constant
// speed once started, and stands still while the race is paused.
class ElevatorClass : public Kelvane::Sprite
{
    KEL_CLASS(ElevatorClass, "ElevatorClass")

    using Sprite::Sprite;
    ElevatorClass() = default;
    // The sprite's copy; the settings start afresh.
    ElevatorClass(const ElevatorClass& other)
        : Sprite(other)
    {
    }

    // The sprite, then the pause hold, the settings and the travel direction.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;
    void Update(float dt) override;

    // Truncated toward zero; a limit that is not finite is refused, one
    // beyond the integer range is held at its end.
    void SetUpperLimit(float limit);
    void SetLowerLimit(std::int32_t limit) { lowerLimit_ = limit; }
    void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    // A speed that is not finite is refused.
    void SetSpeed(float speed);
    // Without waiting the elevator starts at once toward its upper limit.
    void SetWaitForTrigger(bool wait);
    // Starting sends it toward its upper limit.
    void SetTriggered(bool start);

    std::int32_t GetUpperLimit() const { return upperLimit_; }
    std::int32_t GetLowerLimit() const { return lowerLimit_; }
    bool IsHorizontal() const { return horizontal_; }
    float GetSpeed() const { return speed_; }
    bool IsWaitingForTrigger() const { return waitForTrigger_; }
    bool IsTriggered() const { return triggered_; }
    bool IsTowardUpper() const { return towardUpper_; }

private:
    // Travel at that signed speed along the axis.
    void Travel(float speed);

    Math::Vector2D savedVelocity_;
    bool frozen_ = false;
    bool horizontal_ = false;
    bool towardUpper_ = true;
    float speed_ = 0.0f;
    std::int32_t upperLimit_ = 0;
    std::int32_t lowerLimit_ = 0;
    bool waitForTrigger_ = false;
    bool triggered_ = false;
};
