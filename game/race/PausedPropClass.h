#pragma once

#include "framework/Sprite.h"
#include "math/Vector2D.h"


// A loose physics object of a track that stands still while the race is
// paused and moves on afterwards under gravity alone: what balls, hanging
// blocks and rotating platforms share.
class PausedPropClass : public Kelvane::Sprite
{
public:
    using Sprite::Sprite;
    PausedPropClass() = default;
    // The sprite's copy; the pause state starts afresh.
    PausedPropClass(const PausedPropClass& other)
        : Sprite(other)
    {
    }

    // The sprite, then the pause hold.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;
    void Update(float dt) override;

    bool IsFrozen() const { return frozen_; }

private:
    Math::Vector2D savedVelocity_;
    float savedAngularVelocity_ = 0.0f;
    bool frozen_ = false;
};

class BallClass : public PausedPropClass
{
    KEL_CLASS(BallClass, "BallClass")
    using PausedPropClass::PausedPropClass;
    BallClass() = default;
};

class HangingBlockClass : public PausedPropClass
{
    KEL_CLASS(HangingBlockClass, "HangingBlockClass")
    using PausedPropClass::PausedPropClass;
    HangingBlockClass() = default;
};

class RotatingPlatformClass : public PausedPropClass
{
    KEL_CLASS(RotatingPlatformClass, "RotatingPlatformClass")
    using PausedPropClass::PausedPropClass;
    RotatingPlatformClass() = default;
};
