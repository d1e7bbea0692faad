#include "game/race/RotatingRampClass.h"

#include "game/race/LevelScreenClass.h"

void RotatingRampClass::OnStart()
{
    rising_ = false;
}

void RotatingRampClass::Update(float)
{
    const LevelScreenClass* level = CurrentRaceLevel();
    const bool paused = level && level->IsPaused();
    if (!paused) {
        // Reverses in the first update after it crossed a bound.
        const float angle = GetRotationAngle();
        if (angle > kTopAngle || angle <= kBottomAngle)
            rising_ = !rising_;
        SetAngularVelocity(rising_ ? kSwingSpeed : -kSwingSpeed);
    }
    if (paused && !frozen_) {
        GetAngularVelocity(savedAngularVelocity_);
        SetAngularVelocity(0.0f);
        frozen_ = true;
    } else if (!paused && frozen_) {
        SetAngularVelocity(savedAngularVelocity_);
        frozen_ = false;
    }
}
