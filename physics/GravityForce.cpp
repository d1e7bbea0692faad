/*
 * A force of mass times magnitude along a unit direction, applied with no torque. It streams the
 * direction and magnitude after the base force's fields.
 */
#include "physics/GravityForce.h"

#include "core/File.h"
#include "physics/RigidBody.h"

namespace Physics2D {

namespace {
// Earth's gravity in the game's units, with down as -y.
constexpr Math::Vector2D kDefaultDirection{0.0f, -1.0f};
constexpr float kDefaultMagnitude = 9.8f;
} // namespace

GravityForce::GravityForce()
    : GravityForce(kDefaultDirection, kDefaultMagnitude)
{
}

// The base position, vector and lifetime are zero, so the force never expires.
GravityForce::GravityForce(const Math::Vector2D& direction, float magnitude)
    : Force({}, {}, 0.0f, kGravity)
    , direction_(direction)
    , magnitude_(magnitude)
{
    // A zero direction should not be passed here.
    direction_.Normalize();
}

void GravityForce::Evaluate(float)
{
    const RigidBody* body = GetBody();
    if (!body)
        return;
    // Read on every evaluation, so changes to the body's mass take effect on the next update.
    const float mass = body->GetMassProperties().GetMass();
    // A mass of 2 with direction (0, -1) and magnitude 9.8 gives (0, -19.6).
    SetEvaluation({mass * direction_.x * magnitude_, mass * direction_.y * magnitude_}, 0.0f);
}

void GravityForce::Write(Core::File& file)
{
    Force::Write(file);
    Math::WriteVector2D(file, direction_);
    file.WriteFloat(magnitude_);
}

void GravityForce::Read(Core::File& file)
{
    Force::Read(file);
    Math::ReadVector2D(file, direction_);
    file.ReadFloat(magnitude_);
}

} // namespace Physics2D
