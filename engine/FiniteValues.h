#pragma once

#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Vector3D.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Engine {

// Whether every component is a finite number. The scene graph's setters and
// its stream readers take a value only when it is: a NaN or an infinity
// would spread through every matrix and box below it, and a tree saved with
// one could not be read back.
inline bool IsFinite(float value)
{
    return std::isfinite(value);
}

inline bool IsFinite(const Math::Color& color)
{
    return IsFinite(color.r) && IsFinite(color.g) && IsFinite(color.b) && IsFinite(color.a);
}

inline bool IsFinite(const Math::Vector3D& point)
{
    return IsFinite(point.x) && IsFinite(point.y) && IsFinite(point.z);
}

inline bool IsFinite(const Math::Matrix4x4& matrix)
{
    return std::all_of(std::begin(matrix.m), std::end(matrix.m), [](float value) { return IsFinite(value); });
}

} // namespace Engine
