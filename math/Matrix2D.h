#pragma once

#include "math/Vector2D.h"

namespace Math {

// 3x3 matrix of 2D affine transforms, row-major: row 0 is m[0] m[1] m[2], and so
// on. The upper-left 2x2 block is the linear part, m[2] and m[5] the translation;
// every matrix the library builds has the bottom row (0, 0, 1).
class Matrix2D
{
public:
    constexpr Matrix2D() = default;

    void SetIdentity();

    // The row-major product this x m.
    Matrix2D operator*(const Matrix2D& m) const;
    Matrix2D operator*(float s) const;

    static Matrix2D Translation(float x, float y);
    static Matrix2D Translation(const Vector2D& offset);
    static Matrix2D Rotation(float degrees);
    // destination := source inverted. When the determinant's size is below the
    // tolerance (the bound itself is inverted) the destination keeps what it held.
    static void Inverse(const Matrix2D& source, Matrix2D& destination);

    // Inline: the swept collision tests place shapes point by point.
    Vector2D TransformPoint(const Vector2D& p) const
    {
        return {m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]};
    }
    Vector2D TransformVector(const Vector2D& v) const
    {
        return {m[0] * v.x + m[1] * v.y + m[6], m[3] * v.x + m[4] * v.y + m[7]};
    }

    // Stream form: m[0] to m[8], 4 bytes each.
    void Write(Core::File& file) const;
    void Read(Core::File& file);

    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};

Matrix2D operator*(float s, const Matrix2D& m);

// (m0 x + m1 y + m2, m3 x + m4 y + m5).
inline Vector2D TransformPoint2D(const Matrix2D& m, const Vector2D& p)
{
    return m.TransformPoint(p);
}
// (m0 x + m1 y + m6, m3 x + m4 y + m7): the bottom row stands where a point takes
// the translation, so directions are rotated and scaled but not moved.
inline Vector2D TransformVector2D(const Matrix2D& m, const Vector2D& v)
{
    return m.TransformVector(v);
}

} // namespace Math
