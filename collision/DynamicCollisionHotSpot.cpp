/*
 * Saving and loading go entirely through the flip-variant store, so the hot spot's file format is
 * that of FlipVariants.
 */
#include "collision/DynamicCollisionHotSpot.h"

#include "core/File.h"

namespace Collision2D {

void DynamicCollisionHotSpot::Write(Core::File& file) const
{
    variants.Write(file);
}

bool DynamicCollisionHotSpot::Read(Core::File& file)
{
    return variants.Read(file);
}

} // namespace Collision2D
