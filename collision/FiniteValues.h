#pragma once

#include "collision/KelRect.h"
#include "math/Circle2D.h"
#include "math/LineSegment2D.h"
#include "math/Vector2D.h"

#include <cmath>

namespace Collision2D {

// The check that every door of a coordinate, angle or distance makes (its
// setter, its script row through the setter, its stream reader): NaN and
// infinities never reach the geometry, so a game never saves what it cannot
// load.
inline bool IsFinite(float value)
{
    return std::isfinite(value);
}

inline bool IsFinite(const Math::Vector2D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

inline bool IsFinite(const KelRect& r)
{
    return std::isfinite(r.top) && std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

inline bool IsFinite(const Math::LineSegment2D& s)
{
    return IsFinite(s.a) && IsFinite(s.b);
}

inline bool IsFinite(const Math::Circle2D& c)
{
    return IsFinite(c.center) && std::isfinite(c.radius);
}

template <typename... Values>
bool AreFinite(const Values&... values)
{
    return (IsFinite(values) && ...);
}

} // namespace Collision2D
