/*
 * A force that opposes the body's linear and angular velocity in proportion to two drag factors.
 * It streams those factors after the base force's fields.
 */
#include "physics/DragForce.h"

#include "core/File.h"
#include "physics/RigidBody.h"

namespace Physics2D {

DragForce::DragForce()
    : DragForce(0.0f, 0.0f)
{
}

DragForce::DragForce(float linearDrag, float angularDrag)
    : Force({}, {}, 0.0f, kDrag)
    , linearDrag_(linearDrag)
    , angularDrag_(angularDrag)
{
}

void DragForce::Evaluate(float)
{
    const RigidBody* body = GetBody();
    if (!body)
        return;
    const Math::Vector2D& velocity = body->GetVelocity();
    // A velocity of (2, 0) with linear drag 0.5 gives a force of (-1, 0), and the torque is
    // computed the same way.
    SetEvaluation({-velocity.x * linearDrag_, -velocity.y * linearDrag_},
                  -body->GetAngularVelocity() * angularDrag_);
}

void DragForce::Write(Core::File& file)
{
    Force::Write(file);
    file.WriteFloat(linearDrag_);
    file.WriteFloat(angularDrag_);
}

void DragForce::Read(Core::File& file)
{
    Force::Read(file);
    file.ReadFloat(linearDrag_);
    file.ReadFloat(angularDrag_);
}

} // namespace Physics2D
