#pragma once

#include "physics/Joint.h"

namespace Physics2D {

// Lets two bodies slide along an axis of body 1 while holding their relative
// angle and their offset across the axis.
class JointSlider : public Joint
{
    KEL_CLASS(JointSlider, "Physics2D::JointSlider")

public:
    JointSlider();
    // The axis is a world direction.
    JointSlider(const Math::Vector2D& axis, float errorReduction);

    void PushToScript(lua_State* state) override;

    // Starts from the current world axis, so a slider initialised again after
    // one of its bodies was removed keeps its direction.
    void Initialize() override;
    void BuildRows() override;
    // The axis in the world.
    const Math::Vector2D& GetWorldAxis() const { return worldAxis_; }

    bool HasValidValues() const override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

private:
    Math::Vector2D localAxis_;
    // The perpendicular of the world axis once rows were built.
    Math::Vector2D axis_;
    Math::Vector2D localSeparation_;
    Math::Vector2D separation_;
    Math::Vector2D separationError_;
    float referenceAngle_ = 0.0f;
    // The world axis (the local axis turned by body 1); not streamed, rebuilt
    // after Read.
    Math::Vector2D worldAxis_;
};

} // namespace Physics2D
