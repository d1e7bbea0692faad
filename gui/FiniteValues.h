#pragma once

#include "gui/NRectangle.h"
#include "math/FiniteValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace GUI {

// Positions, sizes, borders, opacities, depths and colours take finite
// numbers only, so a NaN or an infinity never reaches a rectangle and a game
// never saves what it cannot load.
using Math::AreFinite;
using Math::IsFinite;
using Math::StoreIfFinite;

inline bool IsFinite(const NRectangle& rectangle)
{
    return IsFinite(rectangle.left) && IsFinite(rectangle.bottom) && IsFinite(rectangle.width) &&
           IsFinite(rectangle.height);
}

// How far from 0 a control's position, size or border may lie: far beyond
// any screen, and small enough that the sums of them along any tree of
// controls (global positions, rectangles, client areas) stay finite too.
inline constexpr float kMaxCoordinate = 1e9f;

// Finite and within kMaxCoordinate of 0.
inline bool IsCoordinate(float value)
{
    return std::abs(value) <= kMaxCoordinate;
}

inline bool IsCoordinate(const Math::Vector2D& value)
{
    return IsCoordinate(value.x) && IsCoordinate(value.y);
}

template <typename... Values>
bool AreCoordinates(const Values&... values)
{
    return (IsCoordinate(values) && ...);
}

// A script number as a 32-bit integer: none for NaN and infinities; a finite
// number is brought into the integer range before it is truncated, so no
// conversion ever sees a value it cannot represent.
inline std::optional<std::int32_t> ToInt32(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, kLowest, kHighest));
}

} // namespace GUI
