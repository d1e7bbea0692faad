/*
 * Builds and tests a view frustum: SetProjection extracts six planes from a projection matrix and
 * rebuilds the view-space corners, Transform carries both into another space, and Classify tests a
 * BoundingBox against the planes. Transform only moves what is stored, so it follows
 * SetProjection.
 */
#include "math/Frustum.h"

#include "math/BoundingBox.h"

namespace Math {

namespace {

// Stores (a, b, c, d) scaled so that the normal has unit length.
void SetNormalised(Plane& plane, const Vector4D& coefficients)
{
    const float length = Vector3D(coefficients.x, coefficients.y, coefficients.z).Length();
    plane.Set(coefficients.x / length, coefficients.y / length, coefficients.z / length,
              coefficients.w / length);
}

Vector4D Row(const Matrix4x4& matrix, int r)
{
    // Reads row r of a column-major matrix, whose element (r, c) sits at m[4c + r].
    return {matrix.m[r], matrix.m[4 + r], matrix.m[8 + r], matrix.m[12 + r]};
}

Vector4D Sum(const Vector4D& u, const Vector4D& v)
{
    return {u.x + v.x, u.y + v.y, u.z + v.z, u.w + v.w};
}

Vector4D Difference(const Vector4D& u, const Vector4D& v)
{
    return {u.x - v.x, u.y - v.y, u.z - v.z, u.w - v.w};
}

} // namespace

void Frustum::SetProjection(const Matrix4x4& matrix)
{
    projection = matrix;
    const Vector4D row0 = Row(matrix, 0);
    const Vector4D row1 = Row(matrix, 1);
    const Vector4D row2 = Row(matrix, 2);
    const Vector4D row3 = Row(matrix, 3);
    // Each plane is row 3 plus or minus another row, normal pointing inward: top is row3 - row1,
    // near row3 + row2, right row3 - row0.
    SetNormalised(planes[0], Difference(row3, row1));
    SetNormalised(planes[1], Sum(row3, row1));
    SetNormalised(planes[2], Sum(row3, row2));
    SetNormalised(planes[3], Difference(row3, row2));
    SetNormalised(planes[4], Difference(row3, row0));
    SetNormalised(planes[5], Sum(row3, row0));

    const float* m = matrix.m;
    // With m10 = -(f+n)/(f-n) and m14 = -2fn/(f-n) these recover the distances: n 1, f 100 give
    // m10 -101/99 and m14 -200/99, so n = m14/(-200/99) = 1 and f = m14/(-2/99) = 100.
    const float n = m[14] / (m[10] - 1.0f);
    const float f = m[14] / (m[10] + 1.0f);
    // wn and hn are the near extents right and up of the axis; far ones scale by f/n, and left and
    // bottom corners take their negatives.
    const float wn = n * (m[8] + 1.0f) / m[0];
    const float hn = n * (m[9] + 1.0f) / m[5];
    const float wf = wn * (f / n);
    const float hf = hn * (f / n);
    corners[0] = Vector3D(wn, hn, -n);
    corners[1] = Vector3D(-wn, hn, -n);
    corners[2] = Vector3D(-wf, hf, -f);
    corners[3] = Vector3D(wf, hf, -f);
    corners[4] = Vector3D(wn, -hn, -n);
    corners[5] = Vector3D(-wn, -hn, -n);
    corners[6] = Vector3D(-wf, -hf, -f);
    corners[7] = Vector3D(wf, -hf, -f);
}

void Frustum::Transform(const Matrix4x4& matrix)
{
    // Planes move by the inverse transpose.
    Matrix4x4 planeMatrix = matrix;
    planeMatrix.Invert();
    planeMatrix.Transpose();
    for (Plane& plane : planes)
        SetNormalised(plane, TransformVector4D(planeMatrix, Vector4D(plane.a, plane.b, plane.c, plane.d)));
    for (Vector3D& corner : corners)
        corner = TransformPoint3D(matrix, corner);
}

int Frustum::Classify(const BoundingBox& box) const
{
    int result = kFrustumInside;
    for (const Plane& plane : planes) {
        int behind = 0;
        for (const Vector3D& corner : box.corners) {
            if (corner.ClassifyToPlane(plane) == kBehindPlane)
                ++behind;
        }
        // Rejection needs all eight corners behind one plane, so a box beside an edge, split
        // between two planes, reads as intersecting.
        if (behind == 8)
            return kFrustumOutside;
        if (behind > 0)
            result = kFrustumIntersecting;
    }
    return result;
}

} // namespace Math
