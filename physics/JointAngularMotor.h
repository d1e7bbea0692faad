#pragma once

#include "physics/Joint.h"

namespace Physics2D {

// Drives the relative angular velocity of two bodies towards a speed with a
// bounded torque.
class JointAngularMotor : public Joint
{
    KEL_CLASS(JointAngularMotor, "Physics2D::JointAngularMotor")

public:
    JointAngularMotor();
    // The wanted angular velocity of body 1 minus body 2 (radians per second)
    // and the largest row value either way.
    JointAngularMotor(float motorSpeed, float maxMotorForce);

    void PushToScript(lua_State* state) override;

    void BuildRows() override;

    bool HasValidValues() const override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

private:
    float motorSpeed_ = 0.0f;
    float maxMotorForce_ = 0.0f;
};

} // namespace Physics2D
