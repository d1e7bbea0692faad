#pragma once

#include "physics/Force.h"

namespace Physics2D {

// The body's mass times a direction times a magnitude.
class GravityForce : public Force
{
    KEL_CLASS(GravityForce, "Physics2D::GravityForce")

public:
    // Straight down at 9.8, as the registry creates it.
    GravityForce();
    // The direction is normalised.
    GravityForce(const Math::Vector2D& direction, float magnitude);

    void PushToScript(lua_State* state) override;

    // Without a body the previous evaluation stays.
    void Evaluate(float step) override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

private:
    Math::Vector2D direction_;
    float magnitude_ = 0.0f;
};

} // namespace Physics2D
