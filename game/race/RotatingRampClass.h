#pragma once

#include "framework/Sprite.h"


// A ramp that swings between 0 and 70 degrees at 20 degrees per second and
// holds its swing while the race is paused.
class RotatingRampClass : public Kelvane::Sprite
{
    KEL_CLASS(RotatingRampClass, "RotatingRampClass")

    static constexpr float kTopAngle = 70.0f;
    static constexpr float kBottomAngle = 0.0f;
    static constexpr float kSwingSpeed = 20.0f;

    using Sprite::Sprite;
    RotatingRampClass() = default;
    // The sprite's copy; the swing starts afresh.
    RotatingRampClass(const RotatingRampClass& other)
        : Sprite(other)
    {
    }

    // The sprite, then the swing's direction and the pause hold.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    bool IsRising() const { return rising_; }

private:
    bool rising_ = false;
    bool frozen_ = false;
    float savedAngularVelocity_ = 0.0f;
};
