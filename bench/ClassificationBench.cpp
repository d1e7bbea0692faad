// The 2D classifications that sit inside every collision pair test, each over a
// fixed table of mixed cases (crossing, apart, parallel, collinear, tangent).
#include "math/Circle2D.h"
#include "math/LineSegment2D.h"
#include "math/Ray2D.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using Math::Circle2D;
using Math::LineSegment2D;
using Math::Ray2D;
using Math::Vector2D;

// All three tables have this length, so one index walks them, wrapping at 8 so every case runs
// equally often.
constexpr std::size_t kCases = 8;

const std::array<LineSegment2D, kCases> kSegments = {{
    {{5, -5}, {5, 5}},
    {{11, -5}, {11, 5}},
    {{0, 0.5f}, {10, 0.5f}},
    {{0, 0.05f}, {10, 0.05f}},
    {{5, 0}, {20, 0}},
    {{20, 0}, {30, 0}},
    {{-10, 5}, {10, 5}},
    {{-3, -3}, {4, 4}},
}};

const std::array<Circle2D, kCases> kCircles = {{
    {{0, 0}, 5},
    {{3, 0}, 2},
    {{7, 0}, 2},
    {{1, 0}, 1},
    {{8, 0}, 5},
    {{20, 20}, 1},
    {{0, 5}, 5},
    {{5, 0}, 0.5f},
}};

const std::array<Ray2D, kCases> kRays = {{
    {{0, 0}, {1, 0}},
    {{5, 0}, {2, 0}},
    {{5, 0}, {-1, 0}},
    {{5, -5}, {0, 1}},
    {{5, 5}, {0, 1}},
    {{0, 1}, {1, 0}},
    {{-10, 5}, {1, 0}},
    {{3, 3}, {-1, -1}},
}};

void SegmentToSegment(benchmark::State& state)
{
    const LineSegment2D base({0, 0}, {10, 0});
    std::size_t i = 0;
    Vector2D point;
    LineSegment2D overlap;
    for (auto _ : state) {
        // DoNotOptimize on the result and on each out parameter keeps the call from being dropped
        // as unused. Case 0, the segment from (5,-5) to (5,5), crosses this base at (5,0).
        benchmark::DoNotOptimize(base.ClassifyToLineSegment(kSegments[i], point, overlap));
        benchmark::DoNotOptimize(point);
        benchmark::DoNotOptimize(overlap);
        i = (i + 1) % kCases;
    }
}
BENCHMARK(SegmentToSegment);

void SegmentToCircle(benchmark::State& state)
{
    std::size_t i = 0;
    Vector2D points[2];
    for (auto _ : state) {
        // Segment i meets circle (i+3) mod 8, so the pairings differ from the same-index ones:
        // segment 0 at x 5 meets the unit circle at (1,0), whose centre lies 4 to its left.
        benchmark::DoNotOptimize(kSegments[i].ClassifyToCircle(kCircles[(i + 3) % kCases], points));
        benchmark::DoNotOptimize(points);
        i = (i + 1) % kCases;
    }
}
BENCHMARK(SegmentToCircle);

void CircleToCircle(benchmark::State& state)
{
    // Each table circle is classified against this circle of radius 5 at the origin; case 1,
    // radius 2 at (3,0), reaches x 5 and so touches it from inside.
    const Circle2D base({0, 0}, 5);
    std::size_t i = 0;
    Vector2D points[2];
    for (auto _ : state) {
        benchmark::DoNotOptimize(base.ClassifyToCircle(kCircles[i], points));
        benchmark::DoNotOptimize(points);
        i = (i + 1) % kCases;
    }
}
BENCHMARK(CircleToCircle);

void RayToRay(benchmark::State& state)
{
    // Base ray from the origin along +x; case 0 is the same ray, and case 2 points back towards it
    // from (5,0).
    const Ray2D base({0, 0}, {1, 0});
    std::size_t i = 0;
    Vector2D point;
    LineSegment2D segment;
    Ray2D ray;
    for (auto _ : state) {
        benchmark::DoNotOptimize(base.ClassifyToRay(kRays[i], point, segment, ray));
        benchmark::DoNotOptimize(point);
        benchmark::DoNotOptimize(segment);
        benchmark::DoNotOptimize(ray);
        i = (i + 1) % kCases;
    }
}
BENCHMARK(RayToRay);

} // namespace
