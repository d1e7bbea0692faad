#pragma once

#include "framework/Sprite.h"
#include "game/race/RaceObjects.h"
#include "math/Vector2D.h"

// A pad that throws the whole car along the pad's own angle when the body
// runs over it slowly enough and in the pad's direction. The track set-up
// configures it; an unconfigured pad never acts.
class SpeedUp : public Kelvane::Sprite, public LinksAfterLoad
{
    KEL_CLASS(SpeedUp, "SpeedUp")

    static constexpr float kDefaultBoostSpeed = 1.06f;
    // A body falling faster than this is not thrown.
    static constexpr float kFallLimit = -1.0f;

    using Sprite::Sprite;
    SpeedUp() = default;
    // The sprite's copy; the settings start afresh.
    SpeedUp(const SpeedUp& other)
        : Sprite(other)
    {
    }

    // The sprite, then the settings and what the last contact read.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;
    // Finds the car.
    void OnStart() override;
    void Update(float dt) override;
    void FindLinksAfterLoad() override { OnStart(); }

    // A speed that is not finite is refused.
    void SetBoostSpeed(float speed);
    void SetMaxSpeed(float speed);
    void SetLeftward(bool leftward) { leftward_ = leftward; }
    float GetBoostSpeed() const { return boostSpeed_; }
    float GetMaxSpeed() const { return maxSpeed_; }
    bool IsLeftward() const { return leftward_; }

private:
    Kelvane::Sprite* body_ = nullptr;
    Kelvane::Sprite* rightWheel_ = nullptr;
    Kelvane::Sprite* leftWheel_ = nullptr;
    float boostSpeed_ = kDefaultBoostSpeed;
    Math::Vector2D bodyDirection_;
    bool leftward_ = false;
    float maxSpeed_ = 0.0f;
    float bodySpeed_ = 0.0f;
    Math::Vector2D bodyVelocity_;
};
