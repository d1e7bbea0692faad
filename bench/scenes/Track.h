#pragma once

#include "collision/KelRect.h"
#include "math/Vector2D.h"

#include <cstdint>
#include <vector>

namespace Scenes {

class SceneWorld;

// Horizontal distance between the vertices of every track.
inline constexpr float kTrackSegmentWidth = 25.0f;
// Segments of the bumpy track of the scenes.
inline constexpr std::int32_t kBumpyTrackSegments = 2000;
// Segments of the flat and sloped grounds unless given.
inline constexpr std::int32_t kShortTrackSegments = 160;

// Static ground for the scenes: a polyline whose vertices run left to right
// (x increasing), solid below, so each segment's left normal points up.
class Track
{
public:
    // Segments from x = 0 along a fixed gentle curve of long hills and short
    // bumps, no steeper than 17 degrees anywhere.
    static Track Bumpy(std::int32_t segments = kBumpyTrackSegments);
    // Level ground at y = 0 of collinear segments centred on x = 0.
    static Track Flat(std::int32_t segments = kShortTrackSegments);
    // A straight slope through the origin rising to the right at the angle,
    // 160 segments centred on x = 0.
    static Track Slope(float degrees);

    const std::vector<Math::Vector2D>& GetVertices() const { return vertices_; }
    // The smallest rectangle holding the vertices.
    Collision2D::KelRect GetBounds() const;
    // Height of the polyline at x; the end heights beyond its ends.
    float HeightAt(float x) const;
    // Up normal of the segment under x.
    Math::Vector2D NormalAt(float x) const;
    // Distance from the point to the nearest segment whose x span comes
    // within reach of it, at most reach.
    float NearestDistance(const Math::Vector2D& point, float reach) const;

    // Every segment as static geometry of the world.
    void AddTo(SceneWorld& world) const;

private:
    explicit Track(std::vector<Math::Vector2D> vertices);
    // Index of the segment under x, clamped to the first and last.
    std::size_t SegmentAt(float x) const;

    std::vector<Math::Vector2D> vertices_;
};

} // namespace Scenes
