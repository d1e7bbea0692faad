/*
 * Implements the column-major 4x4 matrix: products, transpose, the determinant and inverse by
 * cofactors, builders for scale, translation, z rotation and OpenGL projections, point and vector
 * transforms, and the stream form. Cofactor maps row and column indices onto the column-major
 * array, so Determinant and Adjugate work in row and column terms. Invert and Inverse both scale
 * Adjugate by the reciprocal determinant. Zero gives the scale, rotation and projection builders
 * an all-zero start, while Translation starts from the identity.
 */
#include "math/Matrix4x4.h"

#include "math/FloatStream.h"
#include "math/Tolerance.h"
#include "math/Trigonometry.h"

#include <cmath>
#include <utility>

namespace Math {

namespace {

Matrix4x4 Zero()
{
    Matrix4x4 result;
    for (float& element : result.m)
        element = 0.0f;
    return result;
}

// Signed determinant of the 3x3 minor left by removing row r and column c.
float Cofactor(const float* m, int r, int c)
{
    // rows and columns list the three indices that remain. For r = 0, c = 1 they are {1, 2, 3} and
    // {0, 2, 3}, and the sign is negative because r + c is odd.
    int rows[3];
    int columns[3];
    for (int i = 0, j = 0; i < 4; ++i) {
        if (i != r)
            rows[j++] = i;
    }
    for (int i = 0, j = 0; i < 4; ++i) {
        if (i != c)
            columns[j++] = i;
    }
    // at(i, j) reads minor element (row i, column j) through the column-major index 4 column +
    // row.
    auto at = [&](int i, int j) { return m[4 * columns[j] + rows[i]]; };
    const float minor = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1))
                      - at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0))
                      + at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    return (r + c) % 2 == 0 ? minor : -minor;
}

} // namespace

void Matrix4x4::SetIdentity()
{
    *this = Matrix4x4();
}

Matrix4x4 Matrix4x4::Identity()
{
    return {};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 result;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Row r of this (m[r], m[4 + r], m[8 + r], m[12 + r]) dotted with column c of o (o.m[4
            // c] to o.m[4 c + 3]).
            result.m[4 * c + r] = m[r] * o.m[4 * c] + m[4 + r] * o.m[4 * c + 1]
                                + m[8 + r] * o.m[4 * c + 2] + m[12 + r] * o.m[4 * c + 3];
        }
    }
    return result;
}

Matrix4x4 Matrix4x4::operator*(float s) const
{
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i)
        result.m[i] = m[i] * s;
    return result;
}

void Matrix4x4::Transpose()
{
    for (int r = 0; r < 4; ++r) {
        // Only pairs above the diagonal are swapped, so each pair swaps once; starting c at 0
        // would swap every pair back.
        for (int c = r + 1; c < 4; ++c)
            std::swap(m[4 * c + r], m[4 * r + c]);
    }
}

float Matrix4x4::Determinant() const
{
    // Along the first row: m[0], m[4], m[8], m[12].
    return m[0] * Cofactor(m, 0, 0) + m[4] * Cofactor(m, 0, 1) + m[8] * Cofactor(m, 0, 2)
         + m[12] * Cofactor(m, 0, 3);
}

Matrix4x4 Matrix4x4::Adjugate() const
{
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            result.m[4 * c + r] = Cofactor(m, c, r);
    }
    return result;
}

void Matrix4x4::Invert()
{
    const float det = Determinant();
    if (det == 0.0f)
        return;
    *this = Adjugate() * (1.0f / det);
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& m)
{
    const float det = m.Determinant();
    if (!IsAtLeastTolerance(det))
        return m;
    return m.Adjugate() * (1.0f / det);
}

Matrix4x4 Matrix4x4::Scale(float sx, float sy, float sz)
{
    Matrix4x4 result = Zero();
    result.m[0] = sx;
    result.m[5] = sy;
    result.m[10] = sz;
    result.m[15] = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Translation(float tx, float ty, float tz)
{
    Matrix4x4 result;
    result.m[12] = tx;
    result.m[13] = ty;
    result.m[14] = tz;
    return result;
}

Matrix4x4 Matrix4x4::RotationZ(float degrees)
{
    const SineCosine sc = SinCos(degrees * kDegreesToRadians);
    Matrix4x4 result = Zero();
    // At 90 degrees m[1] = 1 (row 1, column 0) and m[4] = -1, so the x axis turns to the y axis.
    result.m[0] = sc.cosine;
    result.m[4] = -sc.sine;
    result.m[1] = sc.sine;
    result.m[5] = sc.cosine;
    result.m[10] = 1.0f;
    result.m[15] = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovyDegrees, float aspect, float zNear, float zFar)
{
    const double t = std::tan(fovyDegrees * 0.5 * 0.017453292519943295);
    const float cotangent = static_cast<float>(1.0 / t);
    Matrix4x4 result = Zero();
    result.m[0] = cotangent / aspect;
    result.m[5] = cotangent;
    // With zNear 1 and zFar 3, m[10] = -2 and m[14] = -3. Because m[11] = -1 makes w equal to -z,
    // z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1 once divided by w.
    result.m[10] = (zNear + zFar) / (zNear - zFar);
    result.m[14] = 2.0f * zNear * zFar / (zNear - zFar);
    result.m[11] = -1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Ortho2D(float left, float right, float bottom, float top)
{
    Matrix4x4 result = Zero();
    // Left 0 and right 10 give m[0] = 0.2 and m[12] = -1, mapping x = 0 to -1 and x = 10 to 1.
    result.m[0] = 2.0f / (right - left);
    result.m[12] = (right + left) / (left - right);
    result.m[5] = 2.0f / (top - bottom);
    result.m[13] = (top + bottom) / (bottom - top);
    result.m[10] = -1.0f;
    result.m[15] = 1.0f;
    return result;
}

Vector3D TransformPoint3D(const Matrix4x4& matrix, const Vector3D& p)
{
    const float* m = matrix.m;
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector4D TransformVector4D(const Matrix4x4& matrix, const Vector4D& v)
{
    const float* m = matrix.m;
    auto row = [&](int r) { return m[r] * v.x + m[4 + r] * v.y + m[8 + r] * v.z + m[12 + r] * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

Core::File& WriteMatrix4x4(Core::File& file, const Matrix4x4& m)
{
    WriteFloats(file, m.m);
    return file;
}

Core::File& ReadMatrix4x4(Core::File& file, Matrix4x4& m)
{
    ReadFloats(file, m.m);
    return file;
}

} // namespace Math
