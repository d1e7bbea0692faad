#pragma once

#include "math/Vector2D.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>

namespace Kelvane {

// What a layer's static collision file adds, shape by shape in file order.
struct StaticCollisionSink
{
    std::function<void(const Math::Vector2D& a, const Math::Vector2D& b, std::uint8_t z, std::uint32_t userId)>
        lineSegment;
    std::function<void(const Math::Vector2D& centre, float radius, std::uint8_t z, std::uint32_t userId)> circle;
};

// A static collision file larger than this is refused unread.
inline constexpr std::size_t kMaximumStaticCollisionFileSize = 16 * 1024 * 1024;

// Reads the text form: a label and a count, that many segment records
// "x1 s y1 s x2 s y2 s z s id", then a label, a count and that many circle
// records "x s y s radius s z s id", s being any one non-space character.
// Tokens are separated by any white space and read in the classic locale.
// Reading stops at the first token that cannot be read, a z that is not
// finite included; the shapes before it stay delivered.
void ReadStaticCollision(std::istream& in, const StaticCollisionSink& sink);

// The collision group of a z read from a file: truncated toward zero, its low
// 8 bits (so 256 gives 0 and -1.5 gives 255). z must be finite.
std::uint8_t CollisionGroupOf(float z);

} // namespace Kelvane
