#pragma once

#include <cmath>

namespace Collision2D {

// value truncated toward zero and held within [low, high]. Converting a float
// outside the int range is undefined, so the comparison happens in float
// first; NaN gives low (a damaged pose lands in the first cell, not anywhere).
inline int TruncateClamped(float value, int low, int high)
{
    if (std::isnan(value) || value <= static_cast<float>(low))
        return low;
    if (value >= static_cast<float>(high))
        return high;
    return static_cast<int>(value);
}

} // namespace Collision2D
