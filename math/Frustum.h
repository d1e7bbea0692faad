#pragma once

#include "math/Matrix4x4.h"
#include "math/Plane.h"
#include "math/Vector3D.h"

namespace Math {

class BoundingBox;

// Results of Frustum::Classify.
inline constexpr int kFrustumIntersecting = 0;
inline constexpr int kFrustumOutside = 2;
inline constexpr int kFrustumInside = 3;

// A camera's view volume: six planes whose unit normals point into the volume
// (top, bottom, near, far, right, left) and eight corners (0 near top right,
// 1 near top left, 2 far top left, 3 far top right, 4 near bottom right, 5 near
// bottom left, 6 far bottom left, 7 far bottom right).
class Frustum
{
public:
    constexpr Frustum() = default;

    // Stores a perspective projection and derives the planes and the view-space
    // corners from it.
    void SetProjection(const Matrix4x4& matrix);
    // Moves the planes and corners by a matrix.
    void Transform(const Matrix4x4& matrix);
    // kFrustumOutside when all eight corners lie behind one plane, else
    // kFrustumIntersecting when any corner lies behind a plane, else
    // kFrustumInside.
    int Classify(const BoundingBox& box) const;

    Matrix4x4 projection;
    Plane planes[6];
    Vector3D corners[8];
};

} // namespace Math
