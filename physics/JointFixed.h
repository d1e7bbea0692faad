#pragma once

#include "physics/Joint.h"

namespace Physics2D {

// Holds two bodies at their relative offset and angle.
class JointFixed : public Joint
{
    KEL_CLASS(JointFixed, "Physics2D::JointFixed")

public:
    // As the registry creates it: error reduction 0.7.
    JointFixed();
    explicit JointFixed(float errorReduction);

    void PushToScript(lua_State* state) override;

    void Initialize() override;
    void BuildRows() override;

    bool HasValidValues() const override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

private:
    Math::Vector2D localSeparation_;
    Math::Vector2D separation_;
    Math::Vector2D separationError_;
    float referenceAngle_ = 0.0f;
};

} // namespace Physics2D
