/*
 * A rectangle with a texture coordinate for each of its four corners. Clipping cuts the
 * coordinates in proportion to the area removed, and the stream form adds the eight coordinates
 * after the rectangle's four numbers.
 */
#include "gui/TRectangle.h"

#include "core/File.h"
#include "gui/FiniteValues.h"
#include "math/FloatStream.h"

namespace GUI {

namespace {

// The four rectangle numbers and two per corner.
constexpr int kStreamFloats = 12;

} // namespace

TRectangle::TRectangle(float left, float bottom, float width, float height)
    : NRectangle(left, bottom, width, height)
{
}

TRectangle::TRectangle(const NRectangle& rectangle)
    : NRectangle(rectangle)
{
}

bool TRectangle::ClipTextured(TRectangle& out, const TRectangle& quad, const NRectangle& clip)
{
    NRectangle r;
    // A valid overlap is at least one pixel wide and never wider than the quad, so the divisions
    // below never divide by zero.
    if (!Intersect(r, quad, clip))
        return false;
    // E.g. quad (0, 0, 100, 50) clipped by (20, 0, 100, 100) gives r = (20, 0, 80, 50). cutLeft is
    // 0.2, so with u running from 0 to 1, the left corners' u becomes 0.2.
    const float cutLeft = (r.left - quad.left) / quad.width;
    const float cutRight = (quad.GetRight() - r.GetRight()) / quad.width;
    const float cutBottom = (r.bottom - quad.bottom) / quad.height;
    const float cutTop = (quad.GetTop() - r.GetTop()) / quad.height;
    const auto& p = quad.pairs_;
    // The u span runs from corner 0 to 1 and the v span from 0 to 3. The corners are thus
    // bottom-left, bottom-right, top-right and top-left.
    const float du = p[1].x - p[0].x;
    const float dv = p[3].y - p[0].y;
    // Built apart first: out may be the quad itself.
    const std::array<Math::Vector2D, kCorners> pairs{Math::Vector2D{p[0].x + cutLeft * du, p[0].y + cutBottom * dv},
                                                     Math::Vector2D{p[1].x - cutRight * du, p[1].y + cutBottom * dv},
                                                     Math::Vector2D{p[2].x - cutRight * du, p[2].y - cutTop * dv},
                                                     Math::Vector2D{p[3].x + cutLeft * du, p[3].y - cutTop * dv}};
    out = TRectangle(r);
    out.pairs_ = pairs;
    return true;
}

void TRectangle::Write(Core::File& file) const
{
    Math::WriteFloats(file, std::array{left, bottom, width, height, pairs_[0].x, pairs_[0].y, pairs_[1].x,
                                       pairs_[1].y, pairs_[2].x, pairs_[2].y, pairs_[3].x, pairs_[3].y});
}

void TRectangle::Read(Core::File& file)
{
    std::array<float, kStreamFloats> values{};
    if (!Math::ReadFloats(file, values))
        return;
    if (!IsFinite(values)) {
        file.MarkFailed();
        return;
    }
    *static_cast<NRectangle*>(this) = NRectangle(values[0], values[1], values[2], values[3]);
    for (int corner = 0; corner < kCorners; ++corner)
        pairs_[static_cast<std::size_t>(corner)] = {values[4 + 2 * corner], values[5 + 2 * corner]};
}

} // namespace GUI
