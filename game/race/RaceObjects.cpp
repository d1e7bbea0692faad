/*
 * Helpers the race objects share: a contact test against the car's three parts, the gravity force,
 * the pause hold and its release, and reading float fields of saved games only when they are
 * finite.
 */
#include "game/race/RaceObjects.h"

#include "core/File.h"
#include "framework/GameObject.h"
#include "math/FloatStream.h"
#include "physics/GravityForce.h"

#include <span>

namespace {

constexpr Math::Vector2D kGravityDirection{0.0f, -1.0f};
constexpr float kGravityMagnitude = 9.8f;

} // namespace

bool IsTouchedByCar(const Kelvane::GameObject& trigger)
{
    const Kelvane::CollisionResultsHandle results = trigger.GetCollisionResults();
    // Any one of the body and both wheels counts; the body is checked first.
    for (const char* part : {kCarBody, kCarWheelLeft, kCarWheelRight}) {
        if (results.IsCollidedWithSprite(part, true))
            return true;
    }
    return false;
}

Core::SmartPointer<Physics2D::Force> NewGravityForce()
{
    return new Physics2D::GravityForce(kGravityDirection, kGravityMagnitude);
}

void HoldMotion(Kelvane::GameObject& object, Math::Vector2D& savedVelocity, float& savedAngularVelocity)
{
    // Each velocity is read before it is zeroed; RemoveAllForces then drops every force, which
    // ResumeMotion replaces with a new gravity force only.
    object.GetVelocity(savedVelocity);
    object.SetVelocity(Math::Vector2D(0.0f, 0.0f));
    object.GetAngularVelocity(savedAngularVelocity);
    object.SetAngularVelocity(0.0f);
    object.RemoveAllForces();
}

void ResumeMotion(Kelvane::GameObject& object, const Math::Vector2D& savedVelocity, float savedAngularVelocity)
{
    object.AddForce(NewGravityForce());
    object.SetVelocity(savedVelocity);
    object.SetAngularVelocity(savedAngularVelocity);
}

void ReadFinite(Core::File& file, float& value)
{
    Math::ReadFiniteFloats(file, std::span(&value, 1));
}

void ReadFinite(Core::File& file, Math::Vector2D& value)
{
    float xy[2] = {};
    // On a failed read the vector keeps its earlier value.
    if (Math::ReadFiniteFloats(file, xy))
        value = Math::Vector2D(xy[0], xy[1]);
}

void WriteVector(Core::File& file, const Math::Vector2D& value)
{
    const float xy[2] = {value.x, value.y};
    Math::WriteFloats(file, xy);
}
