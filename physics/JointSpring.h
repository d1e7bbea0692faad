#pragma once

#include "physics/JointNail.h"

namespace Physics2D {

// A nail under its own class name; its stiffness makes the axis row a spring.
class JointSpring : public JointNail
{
    KEL_CLASS(JointSpring, "Physics2D::JointSpring")

public:
    using JointNail::JointNail;

    void PushToScript(lua_State* state) override;
};

} // namespace Physics2D
