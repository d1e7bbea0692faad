/*
 * Throws the car when its body touches the pad: the body's speed, direction and velocity are read,
 * checked against the pad's settings, and then the same push is given to the body and both wheels.
 */
#include "game/race/SpeedUp.h"

#include "framework/SavedGameVersion.h"
#include "game/race/RaceObjects.h"
#include "game/common/GameUtilities.h"
#include "game/common/NamedSounds.h"
#include "math/Trigonometry.h"

#include <cmath>

void SpeedUp::SetBoostSpeed(float speed)
{
    if (std::isfinite(speed))
        boostSpeed_ = speed;
}

void SpeedUp::SetMaxSpeed(float speed)
{
    if (std::isfinite(speed))
        maxSpeed_ = speed;
}

void SpeedUp::Write(Core::File& file)
{
    Sprite::Write(file);
    file.WriteFloat(boostSpeed_);
    file.WriteBool(leftward_);
    file.WriteFloat(maxSpeed_);
    WriteVector(file, bodyDirection_);
    file.WriteFloat(bodySpeed_);
    WriteVector(file, bodyVelocity_);
}

void SpeedUp::Read(Core::File& file)
{
    Sprite::Read(file);
    if (Kelvane::HoldsPreviousSavedGame(file))
        return;
    ReadFinite(file, boostSpeed_);
    file.ReadBool(leftward_);
    ReadFinite(file, maxSpeed_);
    ReadFinite(file, bodyDirection_);
    ReadFinite(file, bodySpeed_);
    ReadFinite(file, bodyVelocity_);
}

void SpeedUp::OnStart()
{
    body_ = FindObjectByName<Kelvane::Sprite>(kCarBody);
    leftWheel_ = FindObjectByName<Kelvane::Sprite>(kCarWheelLeft);
    rightWheel_ = FindObjectByName<Kelvane::Sprite>(kCarWheelRight);
}

void SpeedUp::Update(float)
{
    if (!body_ || !GetCollisionResults().IsCollidedWithSprite(kCarBody, true))
        return;
    body_->GetVelocityDirection(bodyDirection_);
    body_->GetSpeed(bodySpeed_);
    // Also refuses NaN; with maxSpeed_ at its default 0 only a body at rest passes, and the
    // direction test then stops it.
    if (!(bodySpeed_ <= maxSpeed_))
        return;
    body_->GetVelocity(bodyVelocity_);
    const Math::SineCosine angle = Math::SinCos(GetRotationAngle() * Math::kDegreesToRadians);
    // The pad's angle is in degrees: at 30 with a boost of 28 the push is about (24.2, 14).
    const Math::Vector2D push(angle.cosine * boostSpeed_, angle.sine * boostSpeed_);
    if (bodyVelocity_.y < kFallLimit)
        return;
    // A car at rest has no direction and is never thrown.
    if (leftward_ ? !(bodyDirection_.x < 0.0f) : !(bodyDirection_.x > 0.0f))
        return;
    for (Kelvane::Sprite* part : {body_, leftWheel_, rightWheel_}) {
        // The push replaces each part's velocity; a part that was not found is skipped.
        if (part)
            part->SetVelocity(push);
    }
    PlayNamedSound("boost");
}
