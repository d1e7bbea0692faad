/*
 * Keeps mass and inertia paired with their inverses, recomputing each inverse whenever its value
 * is set. The setters ignore values that would store something non-finite, and Read fails the file
 * on any such value.
 */
#include "physics/MassProperties.h"

#include "core/File.h"
#include "physics/FiniteValues.h"

namespace Physics2D {

namespace {

float InverseOf(float value)
{
    // Zero maps to zero, so an immovable body gets an inverse mass of 0 rather than infinity.
    return value == 0.0f ? 0.0f : 1.0f / value;
}

} // namespace

MassProperties::MassProperties(float mass, float inertia, const Math::Vector2D& centerOfMass) noexcept
    : mass_(mass)
    , inverseMass_(InverseOf(mass))
    , inertia_(inertia)
    , inverseInertia_(InverseOf(inertia))
    , centerOfMass_(centerOfMass)
{
}

MassProperties::MassProperties(const MassProperties& other) noexcept
    : MassProperties(other.mass_, other.inertia_, other.centerOfMass_)
{
}

bool MassProperties::IsValidMassOrInertia(float value)
{
    // A denormal such as 1e-40 is finite, but its inverse overflows to infinity, so it is refused;
    // 0 passes because its inverse is taken as 0.
    return AreFinite(value, InverseOf(value));
}

void MassProperties::SetMass(float mass)
{
    if (!IsValidMassOrInertia(mass))
        return;
    mass_ = mass;
    inverseMass_ = InverseOf(mass);
}

void MassProperties::SetInertia(float inertia)
{
    if (!IsValidMassOrInertia(inertia))
        return;
    inertia_ = inertia;
    inverseInertia_ = InverseOf(inertia);
}

void MassProperties::Write(Core::File& file) const
{
    file.WriteFloat(mass_);
    file.WriteFloat(inverseMass_);
    file.WriteFloat(inertia_);
    file.WriteFloat(inverseInertia_);
    Math::WriteVector2D(file, centerOfMass_);
}

void MassProperties::Read(Core::File& file)
{
    // The inverses are read as stored rather than recomputed, so a stream whose inverse disagrees
    // with its mass keeps both values as written.
    file.ReadFloat(mass_);
    file.ReadFloat(inverseMass_);
    file.ReadFloat(inertia_);
    file.ReadFloat(inverseInertia_);
    Math::ReadVector2D(file, centerOfMass_);
    if (!AreFinite(mass_, inverseMass_, inertia_, inverseInertia_, centerOfMass_))
        file.MarkFailed();
}

void MassProperties::SetCenterOfMass(const Math::Vector2D& centerOfMass)
{
    if (IsFinite(centerOfMass))
        centerOfMass_ = centerOfMass;
}

} // namespace Physics2D
