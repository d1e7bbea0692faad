/*
 * Checks Vector2D arithmetic, equality and normalising, the tolerance test, and Matrix2D's
 * inverse, rotation, translation and product on a row-major 3x3 array. The matrix tests rely on a
 * default-built Matrix2D being the identity. Diagonal and ExpectMatrixEq build and compare
 * matrices element by element. The expected values are worked out by hand, and the tolerances
 * allow for trigonometric rounding.
 */
#include "math/Matrix2D.h"
#include "math/Tolerance.h"
#include "math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Math::Matrix2D;
using Math::Vector2D;

// Fills m[0], m[4] and m[8], the diagonal of the row-major array; the other six elements keep the
// identity's zeros.
Matrix2D Diagonal(float a, float b, float c)
{
    Matrix2D m;
    m.m[0] = a;
    m.m[4] = b;
    m.m[8] = c;
    return m;
}

void ExpectMatrixEq(const Matrix2D& actual, const Matrix2D& expected, float tolerance)
{
    // Each of the nine elements is checked on its own, so a failure reports which one is wrong.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

TEST(Vector2D, MemberNormalizeKeepsShortVectorsFreeNormalizeOnlyZero)
{
    Vector2D shortVector(0.0003f, 0.0f);
    // The member Normalize leaves a vector this short unchanged, while the free Normalize scales
    // it to unit length anyway; only the zero vector comes back as zero.
    shortVector.Normalize();
    EXPECT_EQ(shortVector, Vector2D(0.0003f, 0.0f));
    EXPECT_EQ(Math::Normalize(Vector2D(0.0003f, 0.0f)), Vector2D(1.0f, 0.0f));
    EXPECT_EQ(Math::Normalize(Vector2D()), Vector2D());

    // The bound itself is long enough for the member.
    Vector2D atBound(Math::kTolerance, 0.0f);
    atBound.Normalize();
    EXPECT_EQ(atBound, Vector2D(1.0f, 0.0f));

    // Its length is 5, so normalising gives 3/5 and -4/5.
    Vector2D v(3.0f, -4.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, -0.8f);
}

TEST(Vector2D, EqualityIsExact)
{
    const float x = 1.0f;
    const Vector2D a(x, 2.0f);
    // One float step above 1.0: the two vectors compare unequal, so no tolerance is applied.
    const Vector2D b(std::nextafter(x, 2.0f), 2.0f);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // Float == treats 0.0 and -0.0 as equal, so these vectors are equal even though their bits
    // differ.
    EXPECT_TRUE(Vector2D(0.0f, 2.0f) == Vector2D(-0.0f, 2.0f));
    EXPECT_FALSE(Vector2D(1.0f, 2.0f) != Vector2D(1.0f, 2.0f));
}

TEST(Vector2D, Arithmetic)
{
    const Vector2D a(1.0f, 2.0f);
    const Vector2D b(3.0f, -5.0f);
    EXPECT_EQ(a + b, Vector2D(4.0f, -3.0f));
    EXPECT_EQ(a - b, Vector2D(-2.0f, 7.0f));
    EXPECT_EQ(-a, Vector2D(-1.0f, -2.0f));
    EXPECT_EQ(a * 2.0f, Vector2D(2.0f, 4.0f));
    EXPECT_EQ(2.0f * a, Vector2D(2.0f, 4.0f));
    EXPECT_EQ(b / 2.0f, Vector2D(1.5f, -2.5f));
    // 1*3 + 2*(-5) = -7.
    EXPECT_FLOAT_EQ(Math::Dot(a, b), -7.0f);
    EXPECT_FLOAT_EQ(a.Dot(b), -7.0f);
    EXPECT_FLOAT_EQ(Vector2D(3.0f, 4.0f).Length(), 5.0f);

    Vector2D c = a;
    // += returns a reference to its left operand, so calls can be chained.
    EXPECT_EQ(&(c += b), &c);
    EXPECT_EQ(c, Vector2D(4.0f, -3.0f));
    c -= b;
    EXPECT_EQ(c, a);
    c.SetZero();
    EXPECT_EQ(c, Vector2D());
}

TEST(Tolerance, BothBoundsAreWithin)
{
    // Both ends of the range [0.5, 1.5] count as within, but a value one float step outside either
    // end does not, and NaN is never within.
    EXPECT_TRUE(Math::IsWithinTolerance(0.5f, 1.0f, 0.5f));
    EXPECT_TRUE(Math::IsWithinTolerance(1.5f, 1.0f, 0.5f));
    EXPECT_TRUE(Math::IsWithinTolerance(1.0f, 1.0f, 0.0f));
    EXPECT_FALSE(Math::IsWithinTolerance(std::nextafter(1.5f, 2.0f), 1.0f, 0.5f));
    EXPECT_FALSE(Math::IsWithinTolerance(std::nextafter(0.5f, 0.0f), 1.0f, 0.5f));
    EXPECT_FALSE(Math::IsWithinTolerance(NAN, 0.0f, 1.0f));
}

TEST(Matrix2D, InverseKeepsDestinationBelowTolerance)
{
    struct Case
    {
        const char* name;
        Matrix2D source;
        Matrix2D expected;
    };
    // The cases bracket the determinant cutoff: 0.02*0.02 = 0.0004 falls below it, so the default
    // identity in the destination is left alone. 0.1*0.01 = 0.001 is inverted to 10 and 100 on the
    // diagonal.
    const Case cases[] = {
        // Determinant 0.0004: no inverse, the identity stays.
        {"det 0.0004", Diagonal(0.02f, 0.02f, 1.0f), Matrix2D()},
        {"det 0.001", Diagonal(0.1f, 0.01f, 1.0f), Diagonal(10.0f, 100.0f, 1.0f)},
        {"singular", Diagonal(0.0f, 1.0f, 1.0f), Matrix2D()},
        {"rotation", Matrix2D::Rotation(30.0f), Matrix2D::Rotation(-30.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix2D destination;
        Matrix2D::Inverse(c.source, destination);
        ExpectMatrixEq(destination, c.expected, 1e-4f);
    }
}

TEST(Matrix2D, InverseOfTranslatedRotationUndoesIt)
{
    const Matrix2D m = Matrix2D::Translation(3.0f, -2.0f) * Matrix2D::Rotation(40.0f);
    Matrix2D inverse;
    Matrix2D::Inverse(m, inverse);
    // A matrix times its inverse must give the identity, up to rounding in the rotation terms.
    ExpectMatrixEq(m * inverse, Matrix2D(), 1e-5f);

    // Inverting in place gives the same as into another matrix.
    Matrix2D same = m;
    Matrix2D::Inverse(same, same);
    // A tolerance of zero: inverting in place must read the whole source before it overwrites
    // anything.
    ExpectMatrixEq(same, inverse, 0.0f);
}

TEST(Matrix2D, RotationByNinetyDegrees)
{
    const Matrix2D r = Matrix2D::Rotation(90.0f);
    // Rotation takes degrees and is stored as rows [cos, -sin; sin, cos], so at 90 degrees m[1] is
    // -1 and m[3] is 1.
    EXPECT_EQ(r.m[1], -1.0f);
    EXPECT_EQ(r.m[3], 1.0f);
    // cos(90 degrees) computed in float is not exactly zero, so these are checked with a
    // tolerance.
    EXPECT_NEAR(r.m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(r.m[4], 0.0f, 1e-6f);
    EXPECT_EQ(r.m[2], 0.0f);
    EXPECT_EQ(r.m[5], 0.0f);
    EXPECT_EQ(r.m[8], 1.0f);
    // The x axis turns to the y axis, so the rotation is counter-clockwise.
    const Vector2D p = Math::TransformPoint2D(r, Vector2D(1.0f, 0.0f));
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(Matrix2D, TranslationMovesPointsNotVectors)
{
    for (const Matrix2D& m : {Matrix2D::Translation(5.0f, 7.0f), Matrix2D::Translation(Vector2D(5.0f, 7.0f))}) {
        EXPECT_EQ(Math::TransformVector2D(m, Vector2D(1.0f, 2.0f)), Vector2D(1.0f, 2.0f));
        EXPECT_EQ(Math::TransformPoint2D(m, Vector2D(1.0f, 2.0f)), Vector2D(6.0f, 9.0f));
        EXPECT_EQ(m.TransformVector(Vector2D(1.0f, 2.0f)), Vector2D(1.0f, 2.0f));
        EXPECT_EQ(m.TransformPoint(Vector2D(1.0f, 2.0f)), Vector2D(6.0f, 9.0f));
    }
    // The vector form adds the bottom row where the point form adds the
    // translation.
    Matrix2D odd;
    odd.m[6] = 3.0f;
    odd.m[7] = 4.0f;
    // Trace: the point (1, 2) plus bottom row (3, 4) gives (4, 6).
    EXPECT_EQ(Math::TransformVector2D(odd, Vector2D(1.0f, 2.0f)), Vector2D(4.0f, 6.0f));
}

TEST(Matrix2D, ProductIsRowMajor)
{
    Matrix2D a;
    Matrix2D b;
    for (int i = 0; i < 9; ++i) {
        a.m[i] = static_cast<float>(i + 1);
        b.m[i] = static_cast<float>(9 - i);
    }
    // Rows of a times columns of b.
    const float expected[9] = {30, 24, 18, 84, 69, 54, 138, 114, 90};
    const Matrix2D product = a * b;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(product.m[i], expected[i]) << i;

    // Scaling on either side multiplies all nine elements, including the bottom row.
    const Matrix2D scaled = 2.0f * a;
    const Matrix2D scaledRight = a * 2.0f;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(scaled.m[i], 2.0f * a.m[i]);
        EXPECT_EQ(scaledRight.m[i], 2.0f * a.m[i]);
    }

    // Translation after rotation: the point is turned, then moved.
    const Matrix2D tr = Matrix2D::Translation(5.0f, 0.0f) * Matrix2D::Rotation(90.0f);
    // Trace: rotating (1, 0) by 90 degrees gives (0, 1), and translating it gives (5, 1).
    const Vector2D p = tr.TransformPoint(Vector2D(1.0f, 0.0f));
    EXPECT_NEAR(p.x, 5.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);

    // SetIdentity makes a equal to a default-built Matrix2D.
    a.SetIdentity();
    ExpectMatrixEq(a, Matrix2D(), 0.0f);
}

} // namespace
