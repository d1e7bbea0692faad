/*
 * Builds and combines row-major 3x3 affine matrices: products, scalar scaling, translation and
 * rotation builders, inversion through the adjugate, and the float stream form. Each builder
 * starts from the default identity and overwrites only its own entries, so the bottom row stays
 * (0, 0, 1).
 */
#include "math/Matrix2D.h"

#include "math/FloatStream.h"
#include "math/Tolerance.h"
#include "math/Trigonometry.h"

namespace Math {

void Matrix2D::SetIdentity()
{
    *this = Matrix2D();
}

Matrix2D Matrix2D::operator*(const Matrix2D& o) const
{
    Matrix2D result;
    // Unrolled: the bodies' and moving shapes' poses multiply matrices
    // several times a frame each.
#pragma GCC unroll 3
    for (int row = 0; row < 3; ++row) {
#pragma GCC unroll 3
        for (int column = 0; column < 3; ++column) {
            // Each entry is a row of this times a column of o: for Translation(2, 3) x
            // Translation(1, 1), m[2] = 1*1 + 0*0 + 2*1 = 3.
            result.m[3 * row + column] = m[3 * row] * o.m[column]
                                       + m[3 * row + 1] * o.m[3 + column]
                                       + m[3 * row + 2] * o.m[6 + column];
        }
    }
    return result;
}

Matrix2D Matrix2D::operator*(float s) const
{
    Matrix2D result;
    for (int i = 0; i < 9; ++i)
        result.m[i] = m[i] * s;
    return result;
}

Matrix2D operator*(float s, const Matrix2D& m)
{
    return m * s;
}

Matrix2D Matrix2D::Translation(float x, float y)
{
    Matrix2D result;
    result.m[2] = x;
    result.m[5] = y;
    return result;
}

Matrix2D Matrix2D::Translation(const Vector2D& offset)
{
    return Translation(offset.x, offset.y);
}

Matrix2D Matrix2D::Rotation(float degrees)
{
    // At 90 degrees the cosine is 0 and the sine 1, so m[1] = -1 and m[3] = 1, and TransformPoint
    // takes (1, 0) to (0, 1): the turn is counterclockwise.
    const SineCosine sc = SinCos(degrees * kDegreesToRadians);
    Matrix2D result;
    result.m[0] = sc.cosine;
    result.m[1] = -sc.sine;
    result.m[3] = sc.sine;
    result.m[4] = sc.cosine;
    return result;
}

void Matrix2D::Inverse(const Matrix2D& source, Matrix2D& destination)
{
    const float* s = source.m;
    const float det = s[0] * (s[4] * s[8] - s[5] * s[7]) - s[1] * (s[3] * s[8] - s[5] * s[6])
                    + s[2] * (s[3] * s[7] - s[4] * s[6]);
    if (!IsAtLeastTolerance(det))
        return;
    // Built apart from the destination, so inverting a matrix into itself is safe.
    Matrix2D adjugate;
    float* d = adjugate.m;
    // Each entry is a transposed cofactor. For Translation(2, 3), whose determinant is 1, d[2] = 0
    // - 2*1 = -2 and d[5] = 0 - 3*1 = -3, the opposite move.
    d[0] = s[4] * s[8] - s[5] * s[7];
    d[1] = s[2] * s[7] - s[1] * s[8];
    d[2] = s[1] * s[5] - s[2] * s[4];
    d[3] = s[5] * s[6] - s[3] * s[8];
    d[4] = s[0] * s[8] - s[2] * s[6];
    d[5] = s[2] * s[3] - s[0] * s[5];
    d[6] = s[3] * s[7] - s[4] * s[6];
    d[7] = s[1] * s[6] - s[0] * s[7];
    d[8] = s[0] * s[4] - s[1] * s[3];
    const float inverse = 1.0f / det;
    destination = adjugate * inverse;
}

void Matrix2D::Write(Core::File& file) const
{
    WriteFloats(file, m);
}

void Matrix2D::Read(Core::File& file)
{
    ReadFloats(file, m);
}

} // namespace Math
