#pragma once

#include <cstdint>

namespace Collision2D {

// Bases of the index bands of a collision object id: the band tells the kind,
// index - base is the table position (from 1). A base itself names no object,
// nor does any index below the first base.
inline constexpr std::int32_t kStaticCircleBand = 535;
inline constexpr std::int32_t kStaticLineSegmentBand = 3535;
inline constexpr std::int32_t kReservedKind4Band = 6535;
inline constexpr std::int32_t kReservedKind5Band = 7535;
inline constexpr std::int32_t kTileMapBand = 8535;
inline constexpr std::int32_t kDynamicObjectBand = 9535;

// 32-bit collision object id: index in bits 0-15, z collision group in bits
// 16-23, layer number in bits 24-31.
struct CollisionObjectId
{
    std::int32_t index = 0;
    std::uint8_t z = 0;
    std::uint8_t layer = 0;

    // The index is not masked: callers keep it inside 16 bits.
    static std::int32_t Pack(std::int32_t index, std::uint8_t layer, std::uint8_t z);
    static CollisionObjectId Unpack(std::int32_t id);
};

} // namespace Collision2D
