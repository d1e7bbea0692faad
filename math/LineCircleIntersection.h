#pragma once

#include "math/Vector2D.h"

// The intersection of a linear primitive start + t direction with a circle,
// shared by segments (0 <= t <= 1), rays (t >= 0) and lines (any t).
namespace Math {

class Circle2D;

enum class LinearExtent
{
    Segment,
    Ray,
    Line,
};

// The quadratic |start + t direction - centre|^2 = radius^2 in the form
// a t^2 + b t + c = 0 with its discriminant.
struct LineCircleQuadratic
{
    LineCircleQuadratic(const Vector2D& start, const Vector2D& direction, const Circle2D& circle);

    // The one root when the discriminant is 0.
    float TouchParameter() const;
    // Both roots, t1 <= t2, when the discriminant is positive.
    void Roots(float& t1, float& t2) const;
    Vector2D PointAt(float t) const { return start + direction * t; }

    Vector2D start;
    Vector2D direction;
    float a;
    float b;
    float discriminant;
};

// Segment and ray against a circle: 1, 14 or 15 by the roots within the extent;
// a tangent root within it gives tangentCode with the first point.
int ClassifyBoundedToCircle(const LineCircleQuadratic& q, LinearExtent extent, int tangentCode,
                            Vector2D (&points)[2]);

// True when the discriminant is within the tolerance of 0 and the touching
// parameter lies within the extent; the touching point is then written.
bool TouchesCircle(const LineCircleQuadratic& q, LinearExtent extent, Vector2D& point);

} // namespace Math
