#pragma once

#include "physics/Force.h"

namespace Physics2D {

// A fixed force: at the centre of mass, as a pure torque, or at its
// application point.
class ConstantForce : public Force
{
    KEL_CLASS(ConstantForce, "Physics2D::ConstantForce")

public:
    enum Mode : std::int32_t
    {
        // vector at the centre of mass, no torque.
        kAtCenterOfMass = 0,
        // vector x as a torque, no force.
        kTorque = 1,
        // vector at the application point, with the torque of its arm.
        kAtPoint = 2,
    };

    ConstantForce();
    // The mode is not streamed: a force read back acts at the centre of mass.
    ConstantForce(const Math::Vector2D& position, const Math::Vector2D& vector, float timeToLive, Mode mode);

    void PushToScript(lua_State* state) override;

    void Evaluate(float step) override;

private:
    Mode mode_ = kAtCenterOfMass;
};

} // namespace Physics2D
