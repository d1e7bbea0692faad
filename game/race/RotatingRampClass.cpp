/*
 * Swings a ramp between its two bounds by setting its angular velocity in each unpaused update,
 * and keeps that velocity aside while the race is paused; direction and pause state follow the
 * sprite in saved games.
 */
#include "game/race/RotatingRampClass.h"

#include "framework/SavedGameVersion.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/RaceObjects.h"

void RotatingRampClass::OnStart()
{
    rising_ = false;
}

void RotatingRampClass::Write(Core::File& file)
{
    Sprite::Write(file);
    file.WriteBool(rising_);
    file.WriteBool(frozen_);
    file.WriteFloat(savedAngularVelocity_);
}

void RotatingRampClass::Read(Core::File& file)
{
    Sprite::Read(file);
    if (Kelvane::HoldsPreviousSavedGame(file))
        return;
    file.ReadBool(rising_);
    file.ReadBool(frozen_);
    ReadFinite(file, savedAngularVelocity_);
}

void RotatingRampClass::Update(float)
{
    const LevelScreenClass* level = CurrentRaceLevel();
    // Outside a race level the ramp is never paused.
    const bool paused = level && level->IsPaused();
    if (!paused) {
        // Reverses in the first update after it crossed a bound.
        const float angle = GetRotationAngle();
        // After OnStart an angle of 0 is at the bottom bound, so rising_ flips to true and the
        // ramp turns at +20; an angle of 71 flips it back to -20.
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
