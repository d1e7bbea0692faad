#pragma once

#include "math/FiniteValues.h"

namespace Physics2D {

// NaN and infinities never enter the simulation, so a game never saves what
// it cannot load.
using Math::AreFinite;
using Math::IsFinite;
using Math::StoreIfFinite;

} // namespace Physics2D
