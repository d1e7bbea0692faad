/*
 * Power-of-two helpers that work on an int's 32-bit pattern. Each casts to unsigned, so a negative
 * value counts by its high bits, and works from the highest set bit.
 */
#include "renderer/PowerOfTwo.h"

#include <bit>
#include <cstdint>

namespace Renderer {

namespace {

// Position of the highest set bit; 0 for 0.
int HighestBit(int value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return bits == 0 ? 0 : std::bit_width(bits) - 1;
}

int Bit(int position)
{
    return static_cast<int>(std::uint32_t{1} << position);
}

} // namespace

bool IsPowerOfTwo(int value)
{
    return std::has_single_bit(static_cast<std::uint32_t>(value));
}

int NextPowerOfTwoAbove(int value)
{
    if (value == 0)
        return 1;
    const int highest = HighestBit(value);
    // Bit 31 has no bit above it, so 0x80000000 comes back again. For example, 5 (highest bit 2)
    // gives 8.
    return highest == 31 ? Bit(31) : Bit(highest + 1);
}

int PowerOfTwoBelow(int value)
{
    const int highest = HighestBit(value);
    if (highest == 0)
        return 1;
    // For example, 8 gives 4 and 12 gives 8. Both 0 and 1 have highest bit 0 and give 1.
    return IsPowerOfTwo(value) ? Bit(highest - 1) : Bit(highest);
}

int NearestPowerOfTwo(int value)
{
    if (value == 0)
        return 1;
    if (IsPowerOfTwo(value))
        return value;
    // In 64 bits: the power above may be bit 31, negative as an int.
    const std::int64_t up = static_cast<std::uint32_t>(NextPowerOfTwoAbove(value));
    const std::int64_t down = static_cast<std::uint32_t>(PowerOfTwoBelow(value));
    const std::int64_t a = static_cast<std::uint32_t>(value);
    // For example, 6 has 8 above and 4 below, each 2 away; the tie goes to 8.
    return up - a <= a - down ? static_cast<int>(up) : static_cast<int>(down);
}

} // namespace Renderer
