#include "math/Circle2D.h"

#include "math/Classification.h"
#include "math/FloatStream.h"
#include "math/LineSegment2D.h"

#include <cmath>

namespace Math {

using namespace Classification;

int Circle2D::ClassifyToCircle(const Circle2D& other, Vector2D (&points)[2]) const
{
    const float r1 = radius;
    const float r2 = other.radius;
    const Vector2D between = other.center - center;
    const float d2 = Dot(between, between);
    const float d = std::sqrt(d2);
    // The first test that holds decides.
    if (d + r2 < r1)
        return kContainsOther;
    if (r1 + d < r2)
        return kInside;
    if (center == other.center && r1 == r2)
        return kOverlapping;

    const float difference = r1 - r2;
    const float sum = r1 + r2;
    const bool touchingInside = d2 == difference * difference;
    if (!touchingInside && d2 > sum * sum)
        return kOutside;

    // The point on the line of centres where the circles touch or their chord
    // crosses it. Centres closer than the tolerance still need a unit
    // direction, which the member Normalize would leave unscaled; d > 0 here,
    // as equal centres were decided above.
    const Vector2D unit = between / d;
    const float along = (d2 + r1 * r1 - r2 * r2) / (2.0f * d);
    const Vector2D middle = center + unit * along;
    if (touchingInside) {
        points[0] = middle;
        return kTouchingInside;
    }
    if (d2 == sum * sum) {
        points[0] = middle;
        return kTouchingOutside;
    }
    const float halfChord = std::sqrt(r1 * r1 - along * along);
    // (C2 - C1) turned left has the length of C2 - C1, so its normalised form
    // is unit turned left, bit for bit.
    const Vector2D normal(-unit.y, unit.x);
    points[0] = middle + normal * halfChord;
    points[1] = middle - normal * halfChord;
    return kTwoIntersections;
}

int Circle2D::ClassifyToLineSegment(const LineSegment2D& segment, Vector2D (&points)[2]) const
{
    return segment.ClassifyToCircle(*this, points);
}

void Circle2D::Write(Core::File& file) const
{
    const float fields[] = {center.x, center.y, radius};
    WriteFloats(file, fields);
}

void Circle2D::Read(Core::File& file)
{
    float fields[3];
    if (ReadFiniteFloats(file, fields))
        *this = Circle2D(Vector2D(fields[0], fields[1]), fields[2]);
}

} // namespace Math
