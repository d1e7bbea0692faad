#pragma once

#include "math/Vector3D.h"
#include "math/Vector4D.h"

namespace Core {
class File;
}

namespace Math {

// 4x4 matrix in the column-major order OpenGL loads: element (row r, column c)
// is m[4 c + r], the translation is m[12], m[13], m[14] and the bottom row is
// m[3], m[7], m[11], m[15].
class Matrix4x4
{
public:
    constexpr Matrix4x4() = default;

    void SetIdentity();
    static Matrix4x4 Identity();

    // The product this x m.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Matrix4x4 operator*(float s) const;

    void Transpose();
    float Determinant() const;
    // In place; a matrix whose determinant is exactly 0 is left unchanged.
    void Invert();
    // The inverse, or an unchanged copy of m when the determinant's size is below
    // the tolerance.
    static Matrix4x4 Inverse(const Matrix4x4& m);

    static Matrix4x4 Scale(float sx, float sy, float sz);
    static Matrix4x4 Translation(float tx, float ty, float tz);
    static Matrix4x4 RotationZ(float degrees);
    // OpenGL's perspective projection; the tangent is taken in double.
    static Matrix4x4 Perspective(float fovyDegrees, float aspect, float zNear, float zFar);
    // OpenGL's 2D orthographic projection (near -1, far 1).
    static Matrix4x4 Ortho2D(float left, float right, float bottom, float top);

    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

private:
    // The transposed cofactor matrix.
    Matrix4x4 Adjugate() const;
};

// The point with w taken as 1, without division by the bottom row.
Vector3D TransformPoint3D(const Matrix4x4& m, const Vector3D& p);
// All four rows.
Vector4D TransformVector4D(const Matrix4x4& m, const Vector4D& v);

// Stream form: m[0] to m[15], 64 bytes. Both return the file so calls chain.
Core::File& WriteMatrix4x4(Core::File& file, const Matrix4x4& m);
Core::File& ReadMatrix4x4(Core::File& file, Matrix4x4& m);

} // namespace Math
