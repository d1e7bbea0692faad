#pragma once

#include "math/FiniteValues.h"

namespace Physics2D {

// NaN and infinities never enter the simulation, so a game never saves what
// it cannot load.
using Math::AreFinite;
using Math::IsFinite;

} // namespace Physics2D
