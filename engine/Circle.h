#pragma once

#include "engine/LineNode.h"

namespace Engine {

// A circle outline around the node's origin in the x-y plane, as segments
// from angle 0 counter-clockwise in steps of whole degrees.
class Circle : public LineNode
{
public:
    Circle(float radius, int stepDegrees);
    // Keeps colour and opacity.
    Circle(const Circle& other) = default;

    Core::Object* Clone() const override { return new Circle(*this); }

    // Replaces the points: one segment per step while the angle is below
    // 361, the first of zero length at (radius, 0, 0). A step of 0 or less
    // gives no points; a radius that is not finite changes nothing.
    void Build(float radius, int stepDegrees);
};

} // namespace Engine
