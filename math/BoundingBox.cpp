/*
 * Builds an axis-aligned box around other boxes: Enclose folds every corner into running minimum
 * and maximum points, then writes the centre, the margin-grown corners and the face planes; Merge
 * runs Enclose over a two-box array.
 */
#include "math/BoundingBox.h"

#include <algorithm>

namespace Math {

void BoundingBox::Enclose(BoundingBox& out, std::span<const BoundingBox> boxes, float margin)
{
    // Nothing seeds the extremes, so out keeps its contents.
    if (boxes.empty())
        return;
    const float p = std::max(margin, 0.0f);
    Vector3D low = boxes.front().corners[0];
    Vector3D high = low;
    for (const BoundingBox& box : boxes) {
        for (const Vector3D& corner : box.corners) {
            low = Vector3D(std::min(low.x, corner.x), std::min(low.y, corner.y),
                           std::min(low.z, corner.z));
            high = Vector3D(std::max(high.x, corner.x), std::max(high.y, corner.y),
                            std::max(high.z, corner.z));
        }
    }
    // The centre is the midpoint of the extents without the margin: x from -1 to 3 with margin 0.5
    // gives centre x 1 and corner x values 3.5 and -1.5.
    out.center = Vector3D((low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f,
                          (low.z + high.z) / 2.0f);

    const float xp = high.x + p;
    const float xm = low.x - p;
    const float yp = high.y + p;
    const float ym = low.y - p;
    const float zp = high.z + p;
    const float zm = low.z - p;
    Vector3D* c = out.corners;
    c[0] = Vector3D(xp, yp, zp);
    c[1] = Vector3D(xm, yp, zp);
    c[2] = Vector3D(xm, yp, zm);
    c[3] = Vector3D(xp, yp, zm);
    c[4] = Vector3D(xp, ym, zp);
    c[5] = Vector3D(xm, ym, zp);
    c[6] = Vector3D(xm, ym, zm);
    c[7] = Vector3D(xp, ym, zm);

    // Top: c3 - c0 = (0, 0, -depth) and c1 - c0 = (-width, 0, 0), whose cross is (0, width*depth,
    // 0), outward along +y with the face area as length; each pair below is ordered to match.
    out.planes[0].SetPointNormal(c[0], Cross(c[3] - c[0], c[1] - c[0]));
    out.planes[1].SetPointNormal(c[4], Cross(c[5] - c[4], c[7] - c[4]));
    out.planes[2].SetPointNormal(c[4], Cross(c[0] - c[4], c[5] - c[4]));
    out.planes[3].SetPointNormal(c[6], Cross(c[2] - c[6], c[7] - c[6]));
    out.planes[4].SetPointNormal(c[4], Cross(c[7] - c[4], c[0] - c[4]));
    out.planes[5].SetPointNormal(c[5], Cross(c[1] - c[5], c[6] - c[5]));
}

BoundingBox& BoundingBox::Merge(BoundingBox& out, const BoundingBox& a, const BoundingBox& b,
                                float margin)
{
    // Local scratch: a merge needs no start-up and may run anywhere.
    const BoundingBox pair[2] = {a, b};
    Enclose(out, pair, margin);
    return out;
}

} // namespace Math
