/*
 * Packs a collision object id from an index, z group and layer, and splits one back. For example,
 * index 10, z 2 and layer 1 give 10 | 2<<16 | 1<<24 = 16908298.
 */
#include "collision/CollisionObjectId.h"

namespace Collision2D {

std::int32_t CollisionObjectId::Pack(std::int32_t index, std::uint8_t layer, std::uint8_t z)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(index) | (static_cast<std::uint32_t>(z) << 16)
                             | (static_cast<std::uint32_t>(layer) << 24);
    // A layer of 128 or more sets the top bit, so the id is negative; Unpack reads it back through
    // an unsigned cast.
    return static_cast<std::int32_t>(bits);
}

CollisionObjectId CollisionObjectId::Unpack(std::int32_t id)
{
    const auto bits = static_cast<std::uint32_t>(id);
    CollisionObjectId result;
    result.index = static_cast<std::int32_t>(bits & 0xFFFFu);
    result.z = static_cast<std::uint8_t>((bits >> 16) & 0xFFu);
    result.layer = static_cast<std::uint8_t>(bits >> 24);
    return result;
}

} // namespace Collision2D
