#pragma once

#include "collision/LayerPartition.h"
#include "collision/LayerTable.h"
#include "collision/StaticCollisionLineSegment.h"
#include "collision/SweptGeometry.h"

namespace Collision2D {

class DynamicObject;

// A layer's static segments as one moving object meets them: a segment
// continues another when it starts exactly where the other ends and the
// object collides with it. The continuation is looked for in the grid cell of
// the shared point, which holds every segment ending there.
class LayerSegmentChain final : public SegmentChain
{
public:
    LayerSegmentChain(const LayerPartition& partition, const LayerTable<StaticCollisionLineSegment>& segments,
                      const DynamicObject& object)
        : partition_(partition)
        , segments_(segments)
        , object_(object)
    {
    }

    bool FindBefore(const Math::Vector2D& a, Math::Vector2D& farEnd) const override
    {
        return Find(a, false, farEnd);
    }
    bool FindAfter(const Math::Vector2D& b, Math::Vector2D& farEnd) const override { return Find(b, true, farEnd); }

private:
    // A segment starting (or ending) at the point.
    bool Find(const Math::Vector2D& point, bool startsThere, Math::Vector2D& farEnd) const;

    const LayerPartition& partition_;
    const LayerTable<StaticCollisionLineSegment>& segments_;
    const DynamicObject& object_;
};

} // namespace Collision2D
