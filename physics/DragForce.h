#pragma once

#include "physics/Force.h"

namespace Physics2D {

// Linear and angular damping against the body's velocities.
class DragForce : public Force
{
    KEL_CLASS(DragForce, "Physics2D::DragForce")

public:
    DragForce();
    DragForce(float linearDrag, float angularDrag);

    void PushToScript(lua_State* state) override;

    // The torque damps the angular velocity in degrees per second. Without a
    // body the previous evaluation stays.
    void Evaluate(float step) override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

private:
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.0f;
};

} // namespace Physics2D
