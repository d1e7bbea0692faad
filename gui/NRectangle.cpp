/*
 * Geometry of the toolkit's rectangle: containment, validity, overlap and its stream form. The
 * overlap takes the larger left and bottom edges and the smaller right and top edges. Rectangles
 * that do not overlap therefore get a zero or negative size, which IsValid rejects.
 */
#include "gui/NRectangle.h"

#include "core/File.h"
#include "gui/FiniteValues.h"
#include "math/FloatStream.h"

#include <algorithm>
#include <array>

namespace GUI {

NRectangle::NRectangle(float left, float bottom, float width, float height)
    : left(left)
    , bottom(bottom)
    , width(width)
    , height(height)
{
}

void NRectangle::SetPosition(const Math::Vector2D& position)
{
    if (!IsFinite(position))
        return;
    left = position.x;
    bottom = position.y;
}

bool NRectangle::Contains(float x, float y) const
{
    return left <= x && x <= GetRight() && bottom <= y && y <= GetTop();
}

bool NRectangle::IsValid() const
{
    return width >= 1.0f && height >= 1.0f;
}

bool NRectangle::Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b)
{
    const float overlapLeft = std::max(a.left, b.left);
    const float overlapBottom = std::max(a.bottom, b.bottom);
    // E.g. a = (0, 0, 10, 10) and b = (5, 5, 10, 10) give left 5, bottom 5, width min(10, 15) - 5
    // = 5 and height 5. With b moved to left 20 the width is 10 - 20 = -10, which is not valid.
    out.width = std::min(a.GetRight(), b.GetRight()) - overlapLeft;
    out.height = std::min(a.GetTop(), b.GetTop()) - overlapBottom;
    out.left = overlapLeft;
    out.bottom = overlapBottom;
    return out.IsValid();
}

void NRectangle::Write(Core::File& file) const
{
    Math::WriteFloats(file, std::array{left, bottom, width, height});
}

void NRectangle::Read(Core::File& file)
{
    std::array<float, 4> values{};
    // A failed read leaves the rectangle as it was.
    if (!Math::ReadFloats(file, values))
        return;
    // All four numbers are checked before any is stored, so a bad file never leaves a half-updated
    // rectangle.
    if (!IsFinite(values))
        file.MarkFailed();
    else
        *this = NRectangle(values[0], values[1], values[2], values[3]);
}

bool operator!=(const NRectangle& a, const NRectangle& b)
{
    return a.left != b.left || a.bottom != b.bottom || a.width != b.width || a.height != b.height;
}

} // namespace GUI
