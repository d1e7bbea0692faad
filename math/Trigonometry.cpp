/*
 * Sine, cosine and arc cosine computed in double and rounded once to float.
 */
#include "math/Trigonometry.h"

#include <algorithm>
#include <cmath>

namespace Math {

SineCosine SinCos(float radians)
{
    const double angle = radians;
    return {static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle))};
}

float ArcCos(float cosine)
{
    return static_cast<float>(std::acos(std::clamp(static_cast<double>(cosine), -1.0, 1.0)));
}

} // namespace Math
