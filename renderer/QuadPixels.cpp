/*
 * Finds where sprite quads fall in window pixels and combines disjoint rectangle sets.
 * PixelsOfQuad projects the four corners and falls back to UnknownQuadPixels if any corner is
 * behind the eye or outside the depth range. It then bounds the corners loosely for outer and,
 * only when every edge runs along an axis, tightly for inner. AreaAround splits an area around a
 * hole, and Overlap intersects two sets, failing when PixelRects' fixed capacity is exceeded.
 */
#include "renderer/QuadPixels.h"

#include <cmath>

namespace Renderer {

PixelRect WholeViewport(const ViewportRect& viewport)
{
    return {viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height};
}

QuadPixels UnknownQuadPixels(const PixelRect& whole)
{
    QuadPixels pixels;
    pixels.outer = whole;
    return pixels;
}

QuadPixels PixelsOfQuad(const Math::Matrix4x4& toClip, const ViewportRect& viewport, const QuadPart& part)
{
    // Less than a pixel's thousandth across: an edge that runs along an axis.
    constexpr float kUpright = 1e-3f;
    const float corners[4][2] = {{part.x0, part.y0}, {part.x1, part.y0}, {part.x1, part.y1}, {part.x0, part.y1}};
    const PixelRect whole = WholeViewport(viewport);
    QuadPixels pixels;
    std::array<float, 4>& xs = pixels.xs;
    std::array<float, 4>& ys = pixels.ys;
    std::array<float, 4> depths{};
    for (int i = 0; i < 4; ++i) {
        const Math::Vector4D clip = Math::TransformVector4D(toClip, {corners[i][0], corners[i][1], 0.0f, 1.0f});
        // Behind the eye or beyond the depth range: nothing is known.
        if (!(clip.w > 0.0f) || !(std::fabs(clip.z) < clip.w))
            return UnknownQuadPixels(whole);
        // Maps x/w from -1..1 onto the viewport. For example, x/w = 0 on a viewport 640 wide at x
        // 0 gives 320.
        pixels.exactXs[i] = static_cast<float>(viewport.x) + (clip.x / clip.w + 1.0f) * 0.5f * viewport.width;
        pixels.exactYs[i] = static_cast<float>(viewport.y) + (clip.y / clip.w + 1.0f) * 0.5f * viewport.height;
        // Clamped a pixel beyond the viewport, so the integers below hold.
        xs[i] = std::clamp(static_cast<float>(pixels.exactXs[i]), static_cast<float>(whole.x0 - 1),
                           static_cast<float>(whole.x1 + 1));
        ys[i] = std::clamp(static_cast<float>(pixels.exactYs[i]), static_cast<float>(whole.y0 - 1),
                           static_cast<float>(whole.y1 + 1));
        // Depth maps the same way, from -1..1 onto zNear..zFar.
        depths[i] = viewport.zNear + (clip.z / clip.w + 1.0f) * 0.5f * (viewport.zFar - viewport.zNear);
    }
    const auto [nearest, farthest] = std::minmax_element(depths.begin(), depths.end());
    pixels.nearest = *nearest;
    pixels.farthest = *farthest;
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    // The floor and ceiling bounds widen by one pixel each way so edge pixels under any rounding
    // stay inside, then are cut to the viewport.
    pixels.outer = PixelRect{static_cast<int>(std::floor(*minX)) - 1, static_cast<int>(std::floor(*minY)) - 1,
                             static_cast<int>(std::ceil(*maxX)) + 1, static_cast<int>(std::ceil(*maxY)) + 1}
                       .Within(whole);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // An edge that changes in both x and y means the quad is turned, so upright stays false
        // and inner stays empty.
        if (std::fabs(xs[i] - xs[j]) > kUpright && std::fabs(ys[i] - ys[j]) > kUpright)
            return pixels;
    }
    pixels.upright = true;
    // A pixel in from every edge: whatever rule decides the edge pixels,
    // these centres lie inside.
    pixels.inner = PixelRect{static_cast<int>(std::ceil(*minX)) + 1, static_cast<int>(std::ceil(*minY)) + 1,
                             static_cast<int>(std::floor(*maxX)) - 1, static_cast<int>(std::floor(*maxY)) - 1}
                       .Within(whole);
    return pixels;
}

PixelRects AreaAround(const PixelRect& area, const PixelRect& hole)
{
    PixelRects bands;
    const PixelRect inside = hole.Within(area);
    // A hole that misses the area leaves the whole area as one band.
    if (inside.IsEmpty()) {
        bands.Add(area);
        return bands;
    }
    // The bottom and top bands span the full width, while the left and right bands span only the
    // hole's height, so the four never overlap. Add drops empty bands.
    const PixelRect candidates[4] = {{area.x0, area.y0, area.x1, inside.y0},
                                     {area.x0, inside.y1, area.x1, area.y1},
                                     {area.x0, inside.y0, inside.x0, inside.y1},
                                     {inside.x1, inside.y0, area.x1, inside.y1}};
    for (const PixelRect& band : candidates)
        bands.Add(band);
    return bands;
}

std::optional<PixelRects> Overlap(const PixelRects& first, const PixelRects& second)
{
    PixelRects both;
    for (std::size_t a = 0; a < first.GetCount(); ++a) {
        for (std::size_t b = 0; b < second.GetCount(); ++b) {
            // Add skips empty intersections, so only overlapping pairs use capacity. A full list
            // makes the whole result unknown rather than partial.
            if (!both.Add(first[a].Within(second[b])))
                return std::nullopt;
        }
    }
    return both;
}

} // namespace Renderer
