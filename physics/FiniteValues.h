#pragma once

#include "math/Vector2D.h"

#include <cmath>

namespace Physics2D {

// The check that every door of a value meant to be finite makes (its setter,
// its script row through the setter, its stream reader): NaN and infinities
// never enter the simulation, so a game never saves what it cannot load.
inline bool IsFinite(float value)
{
    return std::isfinite(value);
}

inline bool IsFinite(const Math::Vector2D& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y);
}

template <typename... Values>
bool AreFinite(const Values&... values)
{
    return (IsFinite(values) && ...);
}

} // namespace Physics2D
