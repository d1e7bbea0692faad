#pragma once

#include "collision/KelRect.h"
#include "math/FiniteValues.h"

namespace Collision2D {

// NaN and infinities never reach the geometry, so a game never saves what it
// cannot load.
using Math::AreFinite;
using Math::IsFinite;

inline bool IsFinite(const KelRect& r)
{
    return IsFinite(r.top) && IsFinite(r.left) && IsFinite(r.right) && IsFinite(r.bottom);
}

} // namespace Collision2D
