#pragma once

namespace Math {

// Result codes of the 2D classifications: one numbering shared by every
// ClassifyTo operation and by the collision engine's pair tests built on them.
// Numbers not listed are never returned.
namespace Classification {

// One intersection point written. A point exactly on a circle; a line across a
// circle (two points written).
inline constexpr int kOnePoint = 0;
inline constexpr int kNone = 1;
// A point outside a circle; two circles apart.
inline constexpr int kOutside = 2;
// A point inside a circle; this circle inside the other.
inline constexpr int kInside = 3;
// Tangent: one touching point written.
inline constexpr int kTangent = 13;
// One intersection point written, in the first point out-parameter.
inline constexpr int kOneIntersection = 14;
inline constexpr int kTwoIntersections = 15;
// Collinear and overlapping (overlap written where there is an out-parameter);
// a segment or line lying on a line; coincident circles.
inline constexpr int kOverlapping = 19;
// Parallel, not on the same line.
inline constexpr int kParallel = 20;
// On the same line but not touching.
inline constexpr int kCollinearApart = 21;
// Two collinear rays overlapping in the segment between their origins.
inline constexpr int kRaysOverlapSegment = 22;
// Two collinear rays, one inside the other.
inline constexpr int kRayInsideRay = 23;
// The other circle inside this circle.
inline constexpr int kContainsOther = 26;
inline constexpr int kTouchingInside = 27;
inline constexpr int kTouchingOutside = 28;

} // namespace Classification

} // namespace Math
