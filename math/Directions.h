#pragma once

#include "math/Vector2D.h"

// Tests on two directions shared by segments, rays and lines.
namespace Math {

// The dot product is within the tolerance of 0.
bool ArePerpendicular(const Vector2D& d1, const Vector2D& d2);
// The cross product is within the tolerance of 0.
bool AreParallel(const Vector2D& d1, const Vector2D& d2);

// Angle between two directions in radians; each is first normalised by the
// member Normalize, so directions shorter than the tolerance stay as they are.
float AngleBetweenRadians(const Vector2D& d1, const Vector2D& d2);
// Angle between two directions in degrees; each is first normalised by the free
// Normalize, so only (0, 0) stays as it is.
float AngleBetweenDegrees(const Vector2D& d1, const Vector2D& d2);

// Parameter of point along start + t direction, for a point known to lie on
// that line: measured on x unless x of the direction is below the tolerance.
float ParameterAlong(const Vector2D& point, const Vector2D& start, const Vector2D& direction);

} // namespace Math
