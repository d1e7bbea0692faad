#pragma once

namespace Math {

// Angle factors, as 32-bit floats: every stored angle of the engine is degrees.
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kHalfDegreesToRadians = 0.008726646f;
inline constexpr float kRadiansToDegrees = 57.29578f;

struct SineCosine
{
    float sine;
    float cosine;
};

// The engine's one sine and cosine. Computed in double and rounded once, so every
// layer gets the same bits for the same angle whatever the float routines of the
// C library do.
SineCosine SinCos(float radians);

// Arc cosine in radians, computed in double and rounded. The argument is clamped
// to [-1, 1] first: rounding pushes the cosine of two parallel directions just
// past 1, which would give NaN.
float ArcCos(float cosine);

} // namespace Math
