#pragma once

#include "core/SmartPointer.h"
#include "math/Vector2D.h"

namespace Core {
class File;
}

namespace Kelvane {
class GameObject;
}

namespace Physics2D {
class Force;
}

// The car as the level content names its parts: the body and the two
// driven wheels.
inline constexpr const char* kCarBody = "body";
inline constexpr const char* kCarWheelLeft = "wheelLeft";
inline constexpr const char* kCarWheelRight = "wheelRight";

// A trigger's geometry results of this frame hold one of the car's parts.
bool IsTouchedByCar(const Kelvane::GameObject& trigger);

// The gravity every body of the tracks falls under.
Core::SmartPointer<Physics2D::Force> NewGravityForce();

// The pause holds a body where it is: its velocities are kept in saved and
// set to zero, and every force, gravity included, is removed.
void HoldMotion(Kelvane::GameObject& object, Math::Vector2D& savedVelocity, float& savedAngularVelocity);
// Gives the body gravity back (and only gravity) with the kept velocities.
void ResumeMotion(Kelvane::GameObject& object, const Math::Vector2D& savedVelocity, float savedAngularVelocity);

// A race object that holds links to other objects of its level, which a
// saved game does not store: when a load brings the level back, the race
// level has each find them again before the loaded race's first update.
class LinksAfterLoad
{
public:
    virtual void FindLinksAfterLoad() = 0;

protected:
    ~LinksAfterLoad() = default;
};

// The race objects' own fields in their records: a value that is not finite
// fails the file, as the setters refuse it.
void ReadFinite(Core::File& file, float& value);
void ReadFinite(Core::File& file, Math::Vector2D& value);
void WriteVector(Core::File& file, const Math::Vector2D& value);
