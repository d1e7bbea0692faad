/*
 * Turns a fixed vector into the force and torque it applies, as chosen by the mode; the step
 * length is ignored.
 */
#include "physics/ConstantForce.h"

namespace Physics2D {

ConstantForce::ConstantForce()
    : ConstantForce({}, {}, 0.0f, kAtCenterOfMass)
{
}

ConstantForce::ConstantForce(const Math::Vector2D& position, const Math::Vector2D& vector,
                             float timeToLive, Mode mode)
    : Force(position, vector, timeToLive, kConstant)
    , mode_(mode)
{
}

void ConstantForce::Evaluate(float)
{
    const Math::Vector2D& vector = GetVector();
    switch (mode_) {
    case kAtCenterOfMass:
        SetEvaluation(vector, 0.0f);
        break;
    case kTorque:
        SetEvaluation({}, vector.x);
        break;
    case kAtPoint:
        // Torque is the cross product of GetArm() with the vector: arm (1, 0) and vector (0, 2)
        // give 2.
        SetEvaluation(vector, vector.y * GetArm().x - vector.x * GetArm().y);
        break;
    }
}

} // namespace Physics2D
