#pragma once

namespace Math {

// The library's one tolerance: near-zero lengths, determinants and the parallel
// and perpendicular tests all compare against it.
inline constexpr float kTolerance = 0.0005f;

// True when target - tolerance <= value <= target + tolerance.
constexpr bool IsWithinTolerance(float value, float target, float tolerance)
{
    return target - tolerance <= value && value <= target + tolerance;
}

// True when the size of value is kTolerance or more. The bound itself counts as
// large enough here, while IsWithinTolerance counts it as near zero: each test
// of the library keeps the side its callers rely on.
constexpr bool IsAtLeastTolerance(float value)
{
    return value <= -kTolerance || value >= kTolerance;
}

} // namespace Math
