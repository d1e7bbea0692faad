#include "game/race/RaceObjects.h"

#include "framework/GameObject.h"
#include "physics/GravityForce.h"

namespace {

constexpr Math::Vector2D kGravityDirection{0.0f, -1.0f};
constexpr float kGravityMagnitude = 9.8f;

} // namespace

bool IsTouchedByCar(const Kelvane::GameObject& trigger)
{
    const Kelvane::CollisionResultsHandle results = trigger.GetCollisionResults();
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
