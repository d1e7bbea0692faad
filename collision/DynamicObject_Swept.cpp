// Swept families of the geometry tests: contacts found along the motion of
// moving objects, in sub-steps of the frame. They record no contact yet; the
// layer and the dispatch already call them where the frame needs them.

#include "collision/DynamicObject.h"

namespace Collision2D {

bool DynamicObject::CollideBothInterpolated(DynamicObject&)
{
    return false;
}

bool DynamicObject::CollideOneInterpolated(DynamicObject&)
{
    return false;
}

void DynamicObject::CollideStaticLineSegmentInterpolated(const StaticCollisionLineSegment&, std::uint8_t)
{
}

void DynamicObject::CollideStaticCircleInterpolated(const StaticCollisionCircle&, std::uint8_t)
{
}

} // namespace Collision2D
