#pragma once

#include "physics/JointNail.h"

namespace Physics2D {

// A nail under its own class name.
class JointHinge : public JointNail
{
    KEL_CLASS(JointHinge, "Physics2D::JointHinge")

public:
    using JointNail::JointNail;

    void PushToScript(lua_State* state) override;
};

} // namespace Physics2D
