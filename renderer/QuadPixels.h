#pragma once

// Where things lie on the window in whole pixels: rectangles of pixels, the
// few disjoint ones a drawing is split into, and where a sprite quad falls.
#include "math/Matrix4x4.h"
#include "renderer/ViewportRect.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>

namespace Renderer {

// Window pixels [x0, x1) x [y0, y1), counted from the bottom left as the
// scissor rectangle is.
struct PixelRect
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
    long long GetArea() const { return IsEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelRect Within(const PixelRect& other) const
    {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    }
};

// The viewport's pixels.
PixelRect WholeViewport(const ViewportRect& viewport);

// A rectangle of the sprite quad's own plane, which spans -1/2 to 1/2 both
// ways.
struct QuadPart
{
    float x0 = -0.5f;
    float y0 = -0.5f;
    float x1 = 0.5f;
    float y1 = 0.5f;
};

// Where a part of a sprite quad lies on the window under the matrix to clip
// space: xs and ys, its corners' window points (each clamped a pixel beyond
// the viewport); inner, the pixels it surely covers when it stands upright
// (empty when it is turned, or reaches outside the depth range); outer, the
// pixels it may touch; nearest and farthest, the window depths its pixels
// lie between.
struct QuadPixels
{
    std::array<float, 4> xs{};
    std::array<float, 4> ys{};
    // The corners' window points as they are.
    std::array<double, 4> exactXs{};
    std::array<double, 4> exactYs{};
    bool upright = false;
    PixelRect inner;
    PixelRect outer;
    // Any depth when not known. A flat quad's depth runs linearly across
    // the window, so its corners bound it.
    float nearest = -std::numeric_limits<float>::infinity();
    float farthest = std::numeric_limits<float>::infinity();
};

// Nothing known but that the quad stays within whole.
QuadPixels UnknownQuadPixels(const PixelRect& whole);

// The part of the quad through the matrix from its plane to clip space,
// on the viewport.
QuadPixels PixelsOfQuad(const Math::Matrix4x4& toClip, const ViewportRect& viewport, const QuadPart& part = {});

// A few disjoint rectangles of pixels, each drawn through the scissor; a
// fixed few, so a frame allocates nothing.
class PixelRects
{
public:
    static constexpr std::size_t kCapacity = 64;

    // False when full.
    bool Add(const PixelRect& rect)
    {
        if (rect.IsEmpty())
            return true;
        if (count_ == rects_.size())
            return false;
        rects_[count_++] = rect;
        return true;
    }
    std::size_t GetCount() const { return count_; }
    const PixelRect& operator[](std::size_t i) const { return rects_[i]; }
    long long GetArea() const
    {
        long long area = 0;
        for (std::size_t i = 0; i < count_; ++i)
            area += rects_[i].GetArea();
        return area;
    }

private:
    std::array<PixelRect, kCapacity> rects_{};
    std::size_t count_ = 0;
};

// The parts of area outside hole: at most four bands.
PixelRects AreaAround(const PixelRect& area, const PixelRect& hole);

// The pixels both sets of disjoint rectangles hold; nothing when too many
// rectangles.
std::optional<PixelRects> Overlap(const PixelRects& first, const PixelRects& second);

} // namespace Renderer
