/*
 * Out-of-line Vector2D operations: normalising, point against circle, distances to a line, and the
 * stream form. A distance projects the point onto the line through a point along a direction. The
 * Line2D and Ray2D overloads share a helper that skips the projection for a zero direction, while
 * DistanceToLine always projects.
 */
#include "math/Vector2D.h"

#include "math/Circle2D.h"
#include "math/FloatStream.h"
#include "math/Classification.h"
#include "math/Line2D.h"
#include "math/Ray2D.h"
#include "math/Tolerance.h"

#include <cmath>

namespace Math {

void Vector2D::Normalize()
{
    const float length = Length();
    // Short vectors are left unchanged; (0.0003, 0) has length 0.0003 and is not divided.
    if (!IsAtLeastTolerance(length))
        return;
    x /= length;
    y /= length;
}

void Vector2D::SetZero()
{
    x = 0.0f;
    y = 0.0f;
}

int Vector2D::ClassifyToCircle(const Circle2D& circle) const
{
    const float distance = (*this - circle.center).Length();
    // Equality falls through to kOnePoint. Centre (0, 0), radius 5, point (3, 4): the distance is
    // exactly 5, giving kOnePoint.
    if (circle.radius < distance)
        return Classification::kOutside;
    if (circle.radius > distance)
        return Classification::kInside;
    return Classification::kOnePoint;
}

namespace {

Vector2D FootOnLine(const Vector2D& p, const Vector2D& point, const Vector2D& direction)
{
    // Direction (2, 0) through (0, 0), p = (3, 4): Dot gives 6, divided by 4 is 1.5, so the foot
    // is (3, 0) and the distance is 4.
    return point + direction * (Dot(direction, p - point) / Dot(direction, direction));
}

float DistanceToWholeLine(const Vector2D& p, const Vector2D& point, const Vector2D& direction,
                          Vector2D& foot)
{
    // With a zero direction the caller's foot is kept and measured to.
    if (Dot(direction, direction) != 0.0f)
        foot = FootOnLine(p, point, direction);
    return (p - foot).Length();
}

} // namespace

float Vector2D::DistanceToLine(const Vector2D& point, const Vector2D& direction,
                               Vector2D& foot) const
{
    foot = FootOnLine(*this, point, direction);
    return (*this - foot).Length();
}

float Vector2D::DistanceToLine2D(const Line2D& line, Vector2D& foot) const
{
    return DistanceToWholeLine(*this, line.point, line.direction, foot);
}

float Vector2D::DistanceToLine2D(const Ray2D& ray, Vector2D& foot) const
{
    return DistanceToWholeLine(*this, ray.origin, ray.direction, foot);
}

void Vector2D::Write(Core::File& file) const
{
    WriteVector2D(file, *this);
}

void Vector2D::Read(Core::File& file)
{
    ReadVector2D(file, *this);
}

Core::File& WriteVector2D(Core::File& file, const Vector2D& v)
{
    const float fields[] = {v.x, v.y};
    WriteFloats(file, fields);
    return file;
}

Core::File& ReadVector2D(Core::File& file, Vector2D& v)
{
    float fields[2];
    // When ReadFloats fails, v keeps its previous value.
    if (ReadFloats(file, fields))
        v = Vector2D(fields[0], fields[1]);
    return file;
}

Vector2D Normalize(const Vector2D& v)
{
    const float length = v.Length();
    if (length == 0.0f)
        return {};
    return v / length;
}

} // namespace Math
