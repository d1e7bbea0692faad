#pragma once

#include "math/Vector3D.h"

namespace Math {

// Homogeneous point: w is 1 by default.
class Point4D
{
public:
    constexpr Point4D() = default;

    Vector3D xyz;
    float w = 1.0f;
};

} // namespace Math
