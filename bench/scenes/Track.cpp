/*
 * A polyline ground of vertices in rising x. The builders sample a height function every
 * kTrackSegmentWidth, and the queries find a point's segment by binary search on x, so every query
 * relies on that ordering. HeightAt interpolates within the segment, NormalAt gives the segment's
 * upward unit normal, and NearestDistance checks only the segments near a point. AddTo adds each
 * segment left to right as a one-sided static segment, so the solid side faces up.
 */
#include "bench/scenes/Track.h"

#include "bench/scenes/SceneWorld.h"
#include "math/Trigonometry.h"

#include <algorithm>
#include <cmath>

namespace Scenes {

namespace {

// The bumpy curve: long hills with short bumps on top, each a sine along x.
// Their steepest slopes add up to 150 * 2 pi / 4000 + 8 * 2 pi / 1000 = 0.29
// (16 degrees); their curvatures to 6.9e-4 per px, so a car at the wheels'
// full speed (733 px/s) keeps to the ground over the crests.
constexpr float kLongBumpHeight = 150.0f;
constexpr float kLongBumpLength = 4000.0f;
constexpr float kShortBumpHeight = 8.0f;
constexpr float kShortBumpLength = 1000.0f;
constexpr float kTwoPi = 6.2831855f;

// Vertices kTrackSegmentWidth apart from x = first on, heights from height(x).
template <typename Height>
std::vector<Math::Vector2D> Sample(float first, std::int32_t segments, Height height)
{
    // The height function gets both the vertex index and its x; Bumpy uses the index and Slope
    // uses x.
    std::vector<Math::Vector2D> vertices;
    vertices.reserve(static_cast<std::size_t>(segments) + 1);
    // Runs to segments inclusive, giving segments + 1 vertices; 0 segments leaves a single vertex
    // and no segment.
    for (std::int32_t i = 0; i <= segments; ++i) {
        const float x = first + static_cast<float>(i) * kTrackSegmentWidth;
        vertices.push_back({x, height(i, x)});
    }
    return vertices;
}

double DistanceToSegment(const Math::Vector2D& point, const Math::Vector2D& a, const Math::Vector2D& b)
{
    const double dx = double{b.x} - a.x;
    const double dy = double{b.y} - a.y;
    const double px = double{point.x} - a.x;
    const double py = double{point.y} - a.y;
    const double length2 = dx * dx + dy * dy;
    // t is the point's projection clamped to the segment, which gives the nearest point on it. A
    // zero-length segment falls back to a. For the segment (0,0) to (10,0), the point (5,3) gives
    // t 0.5 and distance 3; the point (-4,3) clamps t to 0 and gives distance 5.
    const double t = length2 > 0.0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(px - t * dx, py - t * dy);
}

} // namespace

Track::Track(std::vector<Math::Vector2D> vertices)
    : vertices_(std::move(vertices))
{
}

Track Track::Bumpy(std::int32_t segments)
{
    // Phase advance per vertex for each sine, so vertex i sits at phase i times the step.
    const float longStep = kTwoPi * kTrackSegmentWidth / kLongBumpLength;
    const float shortStep = kTwoPi * kTrackSegmentWidth / kShortBumpLength;
    return Track(Sample(0.0f, segments, [&](std::int32_t i, float) {
        const float n = static_cast<float>(i);
        return kLongBumpHeight * Math::SinCos(n * longStep).sine + kShortBumpHeight * Math::SinCos(n * shortStep).sine;
    }));
}

Track Track::Flat(std::int32_t segments)
{
    // Starts at minus half the length, so the flat track is centred on x = 0.
    const float first = -0.5f * kTrackSegmentWidth * static_cast<float>(segments);
    return Track(Sample(first, segments, [](std::int32_t, float) { return 0.0f; }));
}

Track Track::Slope(float degrees)
{
    const Math::SineCosine angle = Math::SinCos(degrees * Math::kDegreesToRadians);
    // Tangent as rise per px: at 45 degrees the ground rises 1 px for each px along x.
    const float rise = angle.sine / angle.cosine;
    const float first = -0.5f * kTrackSegmentWidth * static_cast<float>(kShortTrackSegments);
    return Track(Sample(first, kShortTrackSegments, [rise](std::int32_t, float x) { return x * rise; }));
}

Collision2D::KelRect Track::GetBounds() const
{
    // Starts from the first vertex, in the order top, left, right, bottom, and widens to cover
    // every vertex.
    Collision2D::KelRect bounds(vertices_.front().y, vertices_.front().x, vertices_.front().x, vertices_.front().y);
    for (const Math::Vector2D& v : vertices_) {
        bounds.top = std::max(bounds.top, v.y);
        bounds.bottom = std::min(bounds.bottom, v.y);
        bounds.left = std::min(bounds.left, v.x);
        bounds.right = std::max(bounds.right, v.x);
    }
    return bounds;
}

std::size_t Track::SegmentAt(float x) const
{
    const auto after = std::upper_bound(vertices_.begin(), vertices_.end(), x,
                                        [](float value, const Math::Vector2D& v) { return value < v.x; });
    const auto index = static_cast<std::size_t>(after - vertices_.begin());
    // upper_bound finds the first vertex with x above the given x; clamping to 1..size-1 and
    // subtracting 1 gives a segment index from 0 to size-2. With vertices at x 0, 10, 20: x 15
    // gives segment 1, x 10 gives 1, x -5 gives 0 and x 25 gives 1.
    return std::clamp<std::size_t>(index, 1, vertices_.size() - 1) - 1;
}

float Track::HeightAt(float x) const
{
    // Beyond either end the ground keeps the end vertex's height.
    if (x <= vertices_.front().x)
        return vertices_.front().y;
    if (x >= vertices_.back().x)
        return vertices_.back().y;
    const std::size_t i = SegmentAt(x);
    const Math::Vector2D& a = vertices_[i];
    const Math::Vector2D& b = vertices_[i + 1];
    return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
}

Math::Vector2D Track::NormalAt(float x) const
{
    const std::size_t i = SegmentAt(x);
    // The left normal (-dy, dx) points up on a left-to-right segment: (0,0) to (10,0) gives
    // (0,10), which normalises to (0,1). Past the ends, SegmentAt's clamp gives the end segment's
    // normal.
    Math::Vector2D normal(vertices_[i].y - vertices_[i + 1].y, vertices_[i + 1].x - vertices_[i].x);
    normal.Normalize();
    return normal;
}

float Track::NearestDistance(const Math::Vector2D& point, float reach) const
{
    // Starting at reach caps the result at reach, and only segments that overlap x minus reach to
    // x plus reach are checked.
    double nearest = reach;
    const std::size_t last = SegmentAt(point.x + reach);
    for (std::size_t i = SegmentAt(point.x - reach); i <= last; ++i)
        nearest = std::min(nearest, DistanceToSegment(point, vertices_[i], vertices_[i + 1]));
    return static_cast<float>(nearest);
}

void Track::AddTo(SceneWorld& world) const
{
    // Each pair of neighbouring vertices once, left to right, so every segment collides on its
    // upper side.
    for (std::size_t i = 0; i + 1 < vertices_.size(); ++i)
        world.AddStaticSegment(vertices_[i], vertices_[i + 1]);
}

} // namespace Scenes
