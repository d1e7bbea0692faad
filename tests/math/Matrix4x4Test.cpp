/*
 * Checks the math library's value types with GoogleTest: Matrix4x4 inversion, determinant,
 * transpose, products, projections and point transforms; Quaternion products, axis-angle
 * construction and conversion to a matrix; defaults and the normalising of zero-length values;
 * cross products; and the SinCos and ArcCos helpers. Matrices are compared entry by entry through
 * m[0..15], stored column by column, so m[4 * column + row] holds an entry and a translation sits
 * in m[12], m[13] and m[14]. Diagonal and General build the inputs that the matrix tests share.
 */
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Point4D.h"
#include "math/Quaternion.h"
#include "math/Trigonometry.h"
#include "math/Vector3D.h"
#include "math/Vector4D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Math::Matrix4x4;
using Math::Quaternion;
using Math::Vector3D;

// All 16 entries are written, so the result does not depend on the default constructor. Indices 0,
// 5, 10 and 15 are those with i % 5 == 0, the main diagonal, so Diagonal(0.1f) has determinant
// 0.1^4 = 0.0001.
Matrix4x4 Diagonal(float value)
{
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = i % 5 == 0 ? value : 0.0f;
    return m;
}

void ExpectMatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

void ExpectQuaternionNear(const Quaternion& q, float w, float x, float y, float z)
{
    EXPECT_NEAR(q.w, w, 1e-6f);
    EXPECT_NEAR(q.x, x, 1e-6f);
    EXPECT_NEAR(q.y, y, 1e-6f);
    EXPECT_NEAR(q.z, z, 1e-6f);
}

// A matrix with no special structure, invertible.
Matrix4x4 General()
{
    // In a product the right-hand factor acts first, so a point is scaled, then rotated, then
    // translated.
    Matrix4x4 m = Matrix4x4::Translation(1.0f, -2.0f, 3.0f) * Matrix4x4::RotationZ(25.0f)
                * Matrix4x4::Scale(2.0f, 0.5f, 4.0f);
    m.m[2] = 0.3f;
    m.m[9] = -0.7f;
    return m;
}

TEST(Matrix4x4, InverseAndInvertDifferInTheirTests)
{
    const Matrix4x4 small = Diagonal(0.1f);
    // Determinant 0.0001: the static form gives the argument back unchanged.
    ExpectMatrixNear(Matrix4x4::Inverse(small), small, 0.0f);
    // The in-place form inverts anything not exactly singular.
    Matrix4x4 inverted = small;
    // Invert works where Inverse gave up: each diagonal entry becomes 1 / 0.1 = 10, within float
    // rounding.
    inverted.Invert();
    ExpectMatrixNear(inverted, Diagonal(10.0f), 1e-4f);

    Matrix4x4 zero = Diagonal(0.0f);
    // The all-zero matrix comes back unchanged.
    zero.Invert();
    ExpectMatrixNear(zero, Diagonal(0.0f), 0.0f);

    const Matrix4x4 m = General();
    ExpectMatrixNear(m * Matrix4x4::Inverse(m), Matrix4x4(), 1e-5f);
    Matrix4x4 inPlace = m;
    inPlace.Invert();
    // For a well-conditioned matrix the two forms must agree bit for bit.
    ExpectMatrixNear(inPlace, Matrix4x4::Inverse(m), 0.0f);
}

TEST(Matrix4x4, DeterminantAndTranspose)
{
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(2.0f, 3.0f, 4.0f).Determinant(), 24.0f);
    EXPECT_FLOAT_EQ(Diagonal(0.1f).Determinant(), 0.0001f);
    // A row swap of the identity flips the sign.
    Matrix4x4 swapped = Diagonal(0.0f);
    // Entries 1 and 4 swap the first two rows of the identity, and entries 10 and 15 keep the
    // other two rows as they were.
    swapped.m[1] = swapped.m[4] = swapped.m[10] = swapped.m[15] = 1.0f;
    EXPECT_FLOAT_EQ(swapped.Determinant(), -1.0f);

    Matrix4x4 m = General();
    const Matrix4x4 original = m;
    m.Transpose();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[4 * c + r], original.m[4 * r + c]);
    }
    EXPECT_NEAR(m.Determinant(), original.Determinant(), 1e-5f);
}

TEST(Matrix4x4, ProductIsColumnMajor)
{
    // Translation then rotation: the point is turned first, then moved.
    const Matrix4x4 m = Matrix4x4::Translation(5.0f, 0.0f, 0.0f) * Matrix4x4::RotationZ(90.0f);
    // Rotating (1, 0, 0) by 90 degrees about z gives (0, 1, 0), and adding the translation (5, 0,
    // 0) then gives (5, 1, 0).
    const Vector3D p = Math::TransformPoint3D(m, Vector3D(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(p.x, 5.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);

    const Matrix4x4 r = Matrix4x4::RotationZ(90.0f);
    // Column 0 of a z rotation is (cos, sin, 0, 0), so m[1] = sin 90 = 1, and m[4], at row 0 of
    // column 1, holds -sin 90 = -1.
    EXPECT_EQ(r.m[1], 1.0f);
    EXPECT_EQ(r.m[4], -1.0f);
    EXPECT_EQ(r.m[15], 1.0f);

    const Matrix4x4 doubled = General() * 2.0f;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(doubled.m[i], General().m[i] * 2.0f);
    ExpectMatrixNear(Matrix4x4::Identity(), Matrix4x4(), 0.0f);
    Matrix4x4 reset = General();
    reset.SetIdentity();
    ExpectMatrixNear(reset, Matrix4x4(), 0.0f);
}

TEST(Matrix4x4, Projections)
{
    // A 90-degree field of view gives the factor 1 / tan 45 = 1, which m[0] divides by the aspect
    // ratio, so aspect 2 gives 0.5.
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 1.0f, 1.0f, 100.0f);
    EXPECT_NEAR(p.m[0], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[5], 1.0f, 1e-6f);
    // With near 1 and far 100: m[10] = (far + near) / (near - far) = -101/99 and m[14] = 2 * far *
    // near / (near - far) = -200/99.
    EXPECT_FLOAT_EQ(p.m[10], -101.0f / 99.0f);
    EXPECT_FLOAT_EQ(p.m[14], -200.0f / 99.0f);
    EXPECT_EQ(p.m[11], -1.0f);
    EXPECT_EQ(p.m[15], 0.0f);
    EXPECT_EQ(p.m[12], 0.0f);
    EXPECT_NEAR(Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 100.0f).m[0], 0.5f, 1e-6f);

    // m[0] = 2 / (800 - 0) = 0.0025, m[5] = 2 / 600, and m[12] = -(800 + 0) / 800 = -1, with m[13]
    // following the same rule.
    const Matrix4x4 o = Matrix4x4::Ortho2D(0.0f, 800.0f, 0.0f, 600.0f);
    EXPECT_FLOAT_EQ(o.m[0], 0.0025f);
    EXPECT_FLOAT_EQ(o.m[5], 1.0f / 300.0f);
    EXPECT_EQ(o.m[12], -1.0f);
    EXPECT_EQ(o.m[13], -1.0f);
    EXPECT_EQ(o.m[10], -1.0f);
    EXPECT_EQ(o.m[15], 1.0f);
}

TEST(Matrix4x4, TransformPointIgnoresBottomRow)
{
    Matrix4x4 m = Matrix4x4::Translation(1.0f, 2.0f, 3.0f);
    m.m[3] = 7.0f;
    m.m[7] = 8.0f;
    m.m[11] = 9.0f;
    m.m[15] = 10.0f;
    // The origin picks up only the translation column, (1, 2, 3). It is not divided by the w of 10
    // that the bottom row would give.
    const Vector3D p = Math::TransformPoint3D(m, Vector3D());
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.z, 3.0f);

    // The four-row form uses it.
    const Math::Vector4D v = Math::TransformVector4D(m, Math::Vector4D(1.0f, 1.0f, 1.0f, 1.0f));
    // For the input (1, 1, 1, 1) each component is the sum of one row: x = 1 + 1 = 2, y = 1 + 2 =
    // 3, z = 1 + 3 = 4 and w = 7 + 8 + 9 + 10 = 34.
    EXPECT_EQ(v.x, 2.0f);
    EXPECT_EQ(v.y, 3.0f);
    EXPECT_EQ(v.z, 4.0f);
    EXPECT_EQ(v.w, 34.0f);
}

TEST(Quaternion, ProductAndAxisAngle)
{
    Vector3D z(0.0f, 0.0f, 1.0f);
    // In (w, x, y, z) order, a 90-degree turn about z is (cos 45, 0, 0, sin 45). Squaring it gives
    // the 180-degree turn (0, 0, 0, 1).
    Quaternion q = Quaternion::FromAxisAngle(z, 90.0f);
    const Quaternion quarter = q;
    EXPECT_EQ(&(q *= quarter), &q);
    ExpectQuaternionNear(q, 0.0f, 0.0f, 0.0f, 1.0f);
    Quaternion self = quarter;
    // When both operands are the same object, the product must still be the same square.
    self *= self;
    ExpectQuaternionNear(self, 0.0f, 0.0f, 0.0f, 1.0f);

    Vector3D longAxis(0.0f, 0.0f, 2.0f);
    // FromAxisAngle normalises the given axis in place, so the length-2 axis comes back as (0, 0,
    // 1) and the rotation is the one for the unit axis.
    ExpectQuaternionNear(Quaternion::FromAxisAngle(longAxis, 180.0f), 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(longAxis.x, 0.0f);
    EXPECT_EQ(longAxis.y, 0.0f);
    EXPECT_EQ(longAxis.z, 1.0f);

    // Products follow the Hamilton rules: i j = k.
    Quaternion i(0.0f, 1.0f, 0.0f, 0.0f);
    i *= Quaternion(0.0f, 0.0f, 1.0f, 0.0f);
    ExpectQuaternionNear(i, 0.0f, 0.0f, 0.0f, 1.0f);
}

TEST(Quaternion, ToMatrixOfUnitQuaternion)
{
    Matrix4x4 out = Diagonal(5.0f);
    // ToMatrix overwrites every entry: the stale 5s vanish and the identity quaternion gives the
    // identity matrix.
    Quaternion::ToMatrix(Quaternion(), out);
    ExpectMatrixNear(out, Matrix4x4(), 0.0f);

    Vector3D z(0.0f, 0.0f, 1.0f);
    Quaternion::ToMatrix(Quaternion::FromAxisAngle(z, 90.0f), out);
    Matrix4x4 expected = Diagonal(0.0f);
    // The 90-degree z turn puts -1 in m[1] and 1 in m[4], which is the transpose of what
    // RotationZ(90) holds.
    expected.m[1] = -1.0f;
    expected.m[4] = 1.0f;
    expected.m[10] = 1.0f;
    expected.m[15] = 1.0f;
    ExpectMatrixNear(out, expected, 1e-6f);
}

TEST(Defaults, ZeroVectorsAndQuaternionsStayZeroWhenNormalised)
{
    Vector3D v;
    v.Normalize();
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    Quaternion q(0.0f, 0.0f, 0.0f, 0.0f);
    q.Normalize();
    ExpectQuaternionNear(q, 0.0f, 0.0f, 0.0f, 0.0f);

    Vector3D w(0.0f, 3.0f, 4.0f);
    // The length of (0, 3, 4) is 5, which gives (0, 0.6, 0.8).
    w.Normalize();
    EXPECT_FLOAT_EQ(w.y, 0.6f);
    EXPECT_FLOAT_EQ(w.z, 0.8f);

    ExpectQuaternionNear(Quaternion(), 1.0f, 0.0f, 0.0f, 0.0f);
    const Math::Color color;
    EXPECT_EQ(color.r + color.g + color.b + color.a, 0.0f);
    const Math::Point4D point;
    EXPECT_EQ(point.w, 1.0f);
    EXPECT_EQ(point.xyz.x + point.xyz.y + point.xyz.z, 0.0f);
    Math::Vector4D v4;
    EXPECT_EQ(v4.x + v4.y + v4.z + v4.w, 0.0f);
    v4.Set(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(v4.w, 4.0f);
}

TEST(Vector3D, CrossAndArithmetic)
{
    const Vector3D c = Math::Cross(Vector3D(1.0f, 0.0f, 0.0f), Vector3D(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.y, 0.0f);
    EXPECT_EQ(c.z, 1.0f);
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    const Vector3D d = Math::Cross(Vector3D(1.0f, 2.0f, 3.0f), Vector3D(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(d.x, -3.0f);
    EXPECT_EQ(d.y, 6.0f);
    EXPECT_EQ(d.z, -3.0f);

    Vector3D a(1.0f, 2.0f, 3.0f);
    a += Vector3D(1.0f, 1.0f, 1.0f);
    // After the addition a is (2, 3, 4); subtracting 2 gives (0, 1, 2), and doubling gives (0, 2,
    // 4).
    const Vector3D e = (a - Vector3D(2.0f, 2.0f, 2.0f)) * 2.0f;
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.y, 2.0f);
    EXPECT_EQ(e.z, 4.0f);
}

TEST(Trigonometry, SinCosIsTheDoubleResultRounded)
{
    // 7.5 and its multiples up to 720 are exact in float, so the loop visits all 193 angles
    // without drift.
    for (float degrees = -720.0f; degrees <= 720.0f; degrees += 7.5f) {
        const float radians = degrees * Math::kDegreesToRadians;
        const Math::SineCosine sc = Math::SinCos(radians);
        // The results must be exactly equal: SinCos has to match the double result rounded once to
        // float.
        EXPECT_EQ(sc.sine, static_cast<float>(std::sin(static_cast<double>(radians))));
        EXPECT_EQ(sc.cosine, static_cast<float>(std::cos(static_cast<double>(radians))));
    }
    // Arguments just beyond [-1, 1] are clamped and give 0 and pi.
    EXPECT_EQ(Math::ArcCos(1.0000001f), 0.0f);
    EXPECT_FLOAT_EQ(Math::ArcCos(-1.0000001f), 3.14159265f);
}

} // namespace
