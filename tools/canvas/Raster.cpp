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
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0.0f;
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
    if (DistanceToOutline(p, polygon) == 0.0f)
        return true;
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i];
        const Point b = polygon[j];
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
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a raster needs a positive size");
}

Rgba Raster::Get(int x, int y) const
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_.at(at), pixels_.at(at + 1), pixels_.at(at + 2), pixels_.at(at + 3)};
}

void Raster::Set(int x, int y, Rgba colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel outside the raster");
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[at] = colour.r;
    pixels_[at + 1] = colour.g;
    pixels_[at + 2] = colour.b;
    pixels_[at + 3] = colour.a;
}

template <typename Rule>
void Raster::PaintWhere(std::span<const Point> polygon, Rgba colour, Rule rule)
{
    if (polygon.size() < 3)
        return;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Point centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (Covers(polygon, centre) && rule(centre))
                Set(x, y, colour);
        }
    }
}

void Raster::FillPolygon(std::span<const Point> polygon, Rgba colour)
{
    PaintWhere(polygon, colour, [](Point) { return true; });
}

void Raster::OutlinePolygon(std::span<const Point> polygon, Rgba colour)
{
    PaintWhere(polygon, colour, [polygon](Point centre) { return DistanceToOutline(centre, polygon) <= 1.0f; });
}

} // namespace Canvas
