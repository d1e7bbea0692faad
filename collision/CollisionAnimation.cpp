/*
 * Frame lookup with a bounds check: an index below zero or at or past the frame count gives null.
 */
#include "collision/CollisionAnimation.h"

namespace Collision2D {

CollisionFrame* CollisionAnimation::GetFrame(int index) const
{
    if (index < 0 || index >= GetFrameCount())
        return nullptr;
    return frames[static_cast<std::size_t>(index)];
}

} // namespace Collision2D
