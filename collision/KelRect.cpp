/*
 * Streams rectangles and provides the rectangle geometry collision uses: overlap, intersection,
 * union and the bounding box of a turned rectangle. Each operation writes into a caller-supplied
 * output rectangle. Rotation comes in two forms, taking either an angle alone or an angle with its
 * matrix already built. The second form lets a caller turning many boxes by one angle build the
 * matrix once. Angles of 0 and 360 skip the matrix and only translate.
 */
#include "collision/KelRect.h"

#include "core/File.h"
#include "math/Matrix2D.h"

#include <algorithm>

namespace Collision2D {

void KelRect::Write(Core::File& file) const
{
    file.WriteFloat(top);
    file.WriteFloat(left);
    file.WriteFloat(right);
    file.WriteFloat(bottom);
}

bool KelRect::Read(Core::File& file)
{
    // Sides are read into a local array first, so a failed read leaves the rectangle unchanged.
    float sides[4] = {};
    for (float& side : sides) {
        if (!file.ReadFloat(side))
            return false;
    }
    top = sides[0];
    left = sides[1];
    right = sides[2];
    bottom = sides[3];
    return true;
}

namespace {

bool Within(float value, float low, float high)
{
    return value >= low && value <= high;
}

} // namespace

bool RectanglesOverlap(const KelRect& a, const KelRect& b)
{
    // On x, either an edge of b falls inside a's span or a lies inside b. For example, a = [0, 10]
    // and b = [5, 20] overlap through b.left = 5.
    const bool xOverlaps = Within(b.right, a.left, a.right) || Within(b.left, a.left, a.right)
                        || (a.left >= b.left && a.right <= b.right);
    // The same test on y, where bottom is the low end and top the high end.
    const bool yOverlaps = Within(b.bottom, a.bottom, a.top) || Within(b.top, a.bottom, a.top)
                        || (a.top <= b.top && a.bottom >= b.bottom);
    return xOverlaps && yOverlaps;
}

bool IntersectRectangles(const KelRect& a, const KelRect& b, KelRect& out)
{
    // For disjoint inputs the result is inverted. For example, a = [0, 10] and b = [20, 30] on x
    // give left 20 and right 10, so the width check below fails.
    out.right = std::min(a.right, b.right);
    out.bottom = std::max(a.bottom, b.bottom);
    out.left = std::max(a.left, b.left);
    out.top = std::min(a.top, b.top);
    // Compared in float: the same answer as truncating finite sizes, and no
    // undefined conversion of a huge or NaN size.
    return out.right - out.left >= 1.0f && out.top - out.bottom >= 1.0f;
}

void UniteRectangles(const KelRect& a, const KelRect& b, KelRect& out)
{
    // Takes the outer edge on each side, so the union of [0, 10] and [20, 30] on x is [0, 30].
    out.top = std::max(a.top, b.top);
    out.bottom = std::min(a.bottom, b.bottom);
    out.left = std::min(a.left, b.left);
    out.right = std::max(a.right, b.right);
}

namespace {

// Angles that leave the box as it is.
bool KeepsBox(float angle)
{
    return angle == 0.0f || angle == 360.0f;
}

} // namespace

void RotateBoundingRectangle(const KelRect& source, KelRect& out, float x, float y, float angle)
{
    // The rotation matrix is built only when the angle actually turns the box.
    RotateBoundingRectangle(source, out, x, y, angle,
                            KeepsBox(angle) ? Math::Matrix2D() : Math::Matrix2D::Rotation(angle));
}

void RotateBoundingRectangle(const KelRect& source, KelRect& out, float x, float y, float angle,
                             const Math::Matrix2D& rotation)
{
    if (KeepsBox(angle)) {
        out.top = source.top;
        out.left = source.left;
        out.right = source.right;
        out.bottom = source.bottom;
    } else {
        // All four corners are turned, because after rotation any of them can become the extreme
        // on either axis.
        const Math::Vector2D corners[4] = {{source.right, source.top},
                                           {source.left, source.top},
                                           {source.left, source.bottom},
                                           {source.right, source.bottom}};
        float minX = 99999.0f;
        float minY = 99999.0f;
        float maxX = -99999.0f;
        float maxY = -99999.0f;
        for (const Math::Vector2D& corner : corners) {
            const Math::Vector2D turned = rotation.TransformPoint(corner);
            if (turned.x < minX)
                minX = turned.x;
            if (turned.x > maxX)
                maxX = turned.x;
            if (turned.y < minY)
                minY = turned.y;
            if (turned.y > maxY)
                maxY = turned.y;
        }
        out.left = minX;
        out.right = maxX;
        out.bottom = minY;
        out.top = maxY;
    }
    // The offset is added after turning, so the box turns about the local origin and then moves to
    // (x, y). This holds for the unturned case too.
    out.left += x;
    out.right += x;
    out.top += y;
    out.bottom += y;
}

} // namespace Collision2D
