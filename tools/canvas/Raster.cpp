/*
 * Paints shapes by testing the centre of each pixel in a bounding box against a rule for that
 * shape. PaintWhere clamps the box to the raster and calls Set for each pixel the rule accepts.
 * The polygon painters add the even-odd Covers test to the rule. Blend reads a pixel with Get and
 * writes it back with Set. Pixels are RGBA bytes, row-major from the top row.
 */
#include "tools/canvas/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace Canvas {

namespace {

// Distance from p to the segment from a to b.
float DistanceToSegment(Point p, Point a, Point b)
{
    // Projects p onto the segment's line and clamps the parameter t to [0, 1]; for a = (0, 0), b =
    // (2, 0), p = (3, 1), t = 6 / 4 clamps to 1, giving sqrt(2).
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0.0f;
    // A zero-length segment keeps t at 0, so the result is the distance to a; StrokePolyline
    // relies on this for a single point.
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
    const float ex = p.x - (a.x + t * dx);
    const float ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

float DistanceToOutline(Point p, std::span<const Point> polygon)
{
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < polygon.size(); ++i)
        nearest = std::min(nearest, DistanceToSegment(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    return nearest;
}

// Even-odd rule; points on the outline count as inside.
bool Covers(std::span<const Point> polygon, Point p)
{
    // The ray-crossing test below is not consistent for points exactly on an edge, so exact hits
    // are decided here first.
    if (DistanceToOutline(p, polygon) == 0.0f)
        return true;
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i];
        const Point b = polygon[j];
        // The half-open comparison counts a vertex at the ray's height once and skips horizontal
        // edges, so b.y - a.y is never zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

Raster::Raster(int width, int height)
    : width_(width)
    , height_(height)
    , pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0)
{
    // Every pixel starts as all zero bytes; a size that is not positive throws.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a raster needs a positive size");
}

Rgba Raster::Get(int x, int y) const
{
    // Row-major index: in a raster 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 =
    // 36; at() throws past the end of the buffer.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_.at(at), pixels_.at(at + 1), pixels_.at(at + 2), pixels_.at(at + 3)};
}

void Raster::Set(int x, int y, Rgba colour)
{
    // Unlike Get, every coordinate is range-checked here.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel outside the raster");
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[at] = colour.r;
    pixels_[at + 1] = colour.g;
    pixels_[at + 2] = colour.b;
    pixels_[at + 3] = colour.a;
}

template <typename Rule>
void Raster::PaintWhere(float left, float top, float right, float bottom, Rgba colour, Rule rule)
{
    // A pixel whose centre lies in the box is at most one pixel beyond it.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    // Grows the box by one pixel on each side and then clamps it, so left = 2.3 starts the scan at
    // column 1.
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(right)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Point centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (rule(centre))
                Set(x, y, colour);
        }
    }
}

// Fewer than three points draw nothing; otherwise the rule runs only on centres inside the
// polygon's x and y extent.
template <typename Rule>
void Raster::PaintPolygonWhere(std::span<const Point> polygon, Rgba colour, Rule rule)
{
    if (polygon.size() < 3)
        return;
    const auto [minX, maxX] = std::ranges::minmax(polygon, {}, &Point::x);
    const auto [minY, maxY] = std::ranges::minmax(polygon, {}, &Point::y);
    PaintWhere(minX.x, minY.y, maxX.x, maxY.y, colour,
               [&](Point centre) { return Covers(polygon, centre) && rule(centre); });
}

void Raster::FillPolygon(std::span<const Point> polygon, Rgba colour)
{
    PaintPolygonWhere(polygon, colour, [](Point) { return true; });
}

void Raster::OutlinePolygon(std::span<const Point> polygon, Rgba colour)
{
    // Covers is applied as well, so the one-pixel band lies only on the inner side of the outline.
    PaintPolygonWhere(polygon, colour, [polygon](Point centre) { return DistanceToOutline(centre, polygon) <= 1.0f; });
}

void Raster::FillRoundedRectangle(float left, float top, float right, float bottom, float radius, Rgba colour)
{
    // The radius is capped at half the shorter side: radius 10 on an 8 by 20 box becomes 4, which
    // makes the short ends semicircles.
    radius = std::min({radius, (right - left) / 2.0f, (bottom - top) / 2.0f});
    PaintWhere(left, top, right, bottom, colour, [=](Point p) {
        if (p.x < left || p.x > right || p.y < top || p.y > bottom)
            return false;
        // Distance beyond the inner rectangle whose corners are the arcs' centres.
        const float dx = std::max({left + radius - p.x, p.x - (right - radius), 0.0f});
        const float dy = std::max({top + radius - p.y, p.y - (bottom - radius), 0.0f});
        return dx * dx + dy * dy <= radius * radius;
    });
}

void Raster::FillDisc(Point centre, float radius, Rgba colour)
{
    FillRing(centre, 0.0f, radius, colour);
}

void Raster::FillRing(Point centre, float inner, float outer, Rgba colour)
{
    PaintWhere(centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer, colour, [=](Point p) {
        const float distanceSquared = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
        // Both bounds are inclusive, so an inner radius of 0 fills the whole disc.
        return distanceSquared >= inner * inner && distanceSquared <= outer * outer;
    });
}

void Raster::StrokePolyline(std::span<const Point> points, float width, Rgba colour)
{
    if (points.empty())
        return;
    const float half = width / 2.0f;
    const auto [minX, maxX] = std::ranges::minmax(points, {}, &Point::x);
    const auto [minY, maxY] = std::ranges::minmax(points, {}, &Point::y);
    // The box grows by half the width so that the ends and corners of the stroke are scanned.
    PaintWhere(minX.x - half, minY.y - half, maxX.x + half, maxY.y + half, colour, [=](Point p) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            if (DistanceToSegment(p, points[i], points[i + 1]) <= half)
                return true;
        }
        // A single point draws a disc of radius width / 2.
        return points.size() == 1 && DistanceToSegment(p, points[0], points[0]) <= half;
    });
}

void Raster::Blend(int x, int y, Rgba colour)
{
    const Rgba below = Get(x, y);
    const float sourceAlpha = static_cast<float>(colour.a) / 255.0f;
    // Straight, not premultiplied, source over: the pixel below keeps its own alpha scaled by
    // whatever the source leaves uncovered.
    const float belowAlpha = static_cast<float>(below.a) / 255.0f * (1.0f - sourceAlpha);
    const float alpha = sourceAlpha + belowAlpha;
    // If both alphas are zero, the pixel is left as it was.
    if (alpha <= 0.0f)
        return;
    const auto mix = [&](std::uint8_t source, std::uint8_t under) {
        // The colour is the alpha-weighted average of the two colours; a colour with alpha 128
        // over an opaque pixel gives weights of about 0.5 each and a result alpha of 255.
        return static_cast<std::uint8_t>(
            std::lround((static_cast<float>(source) * sourceAlpha + static_cast<float>(under) * belowAlpha) / alpha));
    };
    Set(x, y, {mix(colour.r, below.r), mix(colour.g, below.g), mix(colour.b, below.b),
               static_cast<std::uint8_t>(std::lround(alpha * 255.0f))});
}

} // namespace Canvas
