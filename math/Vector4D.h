/*
 * Declares a four-float value whose components start at zero and are set together by its
 * constructor or Set.
 */
#pragma once

namespace Math {

// Homogeneous value, zero by default.
class Vector4D
{
public:
    constexpr Vector4D() = default;
    constexpr Vector4D(float x, float y, float z, float w)
        : x(x)
        , y(y)
        , z(z)
        , w(w)
    {
    }

    void Set(float newX, float newY, float newZ, float newW);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

} // namespace Math
