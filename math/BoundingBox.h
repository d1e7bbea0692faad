#pragma once

#include "math/Plane.h"
#include "math/Vector3D.h"

#include <span>

namespace Math {

// A node's box: centre, eight corners and six face planes whose normals point
// out of the box (not unit: their length is the face's area). Corner order, with
// x+ the largest x and x- the smallest (likewise y, z): 0 (x+, y+, z+),
// 1 (x-, y+, z+), 2 (x-, y+, z-), 3 (x+, y+, z-), 4 (x+, y-, z+), 5 (x-, y-, z+),
// 6 (x-, y-, z-), 7 (x+, y-, z-). Planes: top, bottom, front, back, right, left.
// All zero by default.
class BoundingBox
{
public:
    constexpr BoundingBox() = default;

    // out := the box around every corner of every box in the list, grown by the
    // margin on each side (a negative margin counts as 0; the centre ignores
    // it). An empty list leaves out as it was.
    static void Enclose(BoundingBox& out, std::span<const BoundingBox> boxes, float margin);
    // out := the box around a and b, grown by the margin; returns out.
    static BoundingBox& Merge(BoundingBox& out, const BoundingBox& a, const BoundingBox& b,
                              float margin);

    Vector3D center;
    Vector3D corners[8];
    Plane planes[6];
};

} // namespace Math
