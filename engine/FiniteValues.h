#pragma once

#include "math/FiniteValues.h"

namespace Engine {

// The scene graph's setters and its stream readers take a value only when it
// is finite: a NaN or an infinity would spread through every matrix and box
// below it, and a tree saved with one could not be read back.
using Math::AreFinite;
using Math::IsFinite;

} // namespace Engine
