#include "engine/Circle.h"

#include "math/Matrix4x4.h"

#include <cstdint>

namespace Engine {

namespace {

// The outline goes round once, up to and including 360 degrees.
constexpr int kAngleLimit = 361;

} // namespace

Circle::Circle(float radius, int stepDegrees)
{
    Build(radius, stepDegrees);
}

void Circle::Build(float radius, int stepDegrees)
{
    if (!IsFinite(radius))
        return;
    points_.clear();
    if (stepDegrees <= 0)
        return;
    const Math::Vector3D start{radius, 0.0f, 0.0f};
    Math::Vector3D previous = start;
    // Wide enough that no step overflows the sum.
    for (std::int64_t angle = 0; angle < kAngleLimit; angle += stepDegrees) {
        const Math::Vector3D point =
            Math::TransformPoint3D(Math::Matrix4x4::RotationZ(static_cast<float>(angle)), start);
        points_.push_back(previous);
        points_.push_back(point);
        previous = point;
    }
}

} // namespace Engine
