#pragma once

#include "math/Circle2D.h"
#include "math/Color.h"
#include "math/LineSegment2D.h"
#include "math/Matrix4x4.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace Math {

// The check every door of a number meant to be finite makes (its setter, its
// script row through the setter, its stream reader): a NaN or an infinity
// would spread through every sum and matrix it reaches, and a game must never
// save what it cannot load. Layers add overloads for their own types beside
// these and bring these into their namespace.
inline bool IsFinite(float value)
{
    return std::isfinite(value);
}

inline bool IsFinite(const Vector2D& value)
{
    return IsFinite(value.x) && IsFinite(value.y);
}

inline bool IsFinite(const Vector3D& value)
{
    return IsFinite(value.x) && IsFinite(value.y) && IsFinite(value.z);
}

inline bool IsFinite(const Color& color)
{
    return IsFinite(color.r) && IsFinite(color.g) && IsFinite(color.b) && IsFinite(color.a);
}

inline bool IsFinite(const Matrix4x4& matrix)
{
    return std::all_of(std::begin(matrix.m), std::end(matrix.m), [](float value) { return IsFinite(value); });
}

inline bool IsFinite(const LineSegment2D& segment)
{
    return IsFinite(segment.a) && IsFinite(segment.b);
}

inline bool IsFinite(const Circle2D& circle)
{
    return IsFinite(circle.center) && IsFinite(circle.radius);
}

template <std::size_t N>
bool IsFinite(const std::array<float, N>& values)
{
    return std::all_of(values.begin(), values.end(), [](float value) { return IsFinite(value); });
}

template <typename... Values>
bool AreFinite(const Values&... values)
{
    return (IsFinite(values) && ...);
}

// What a setter of a value that is only meant to be finite does: field :=
// value when it is finite, else nothing.
template <typename T>
void StoreIfFinite(T& field, const T& value)
{
    if (IsFinite(value))
        field = value;
}

} // namespace Math
