/*
 * For one moving object, finds the static segment that carries a chain on from a point. Only the
 * grid cell holding that point is scanned, and the first matching segment wins.
 */
#include "collision/LayerSegmentChain.h"

#include "collision/DynamicObject.h"

namespace Collision2D {

bool LayerSegmentChain::Find(const Math::Vector2D& point, bool startsThere, Math::Vector2D& farEnd) const
{
    std::int32_t column = 0;
    std::int32_t row = 0;
    partition_.GetCell(point.x, point.y, column, row);
    // With a grid that has no cells, GetCell gives (0, 0), which fails this check, so there is no
    // continuation.
    if (!partition_.HasCell(column, row))
        return false;
    for (const std::int32_t tablePosition : partition_.GetPartitionCell(column, row).staticLineSegments) {
        const StaticCollisionLineSegment* segment = segments_.Get(tablePosition);
        const Math::LineSegment2D* geometry = segment ? segment->GetGeometry() : nullptr;
        // Skips empty table positions, zero-length segments (which would link a point to itself)
        // and segments on a z the object cannot collide with.
        if (!geometry || geometry->a == geometry->b || !object_.GetCanCollid(segment->GetZCollision()))
            continue;
        if ((startsThere ? geometry->a : geometry->b) == point) {
            farEnd = startsThere ? geometry->b : geometry->a;
            return true;
        }
    }
    return false;
}

} // namespace Collision2D
