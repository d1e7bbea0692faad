#pragma once

#include <array>
#include <cstdint>

namespace Input {

// Keys as the engine numbers them, 0 to 195: the named Windows virtual keys
// in ascending code order, a code with several names once per name.
inline constexpr int kEngineKeyCount = 196;

// Engine key index -> virtual-key code.
extern const std::array<std::uint8_t, kEngineKeyCount> kEngineKeyTable;

// The engine indices the input code itself names.
namespace EngineKey {
inline constexpr int kTab = 7;
inline constexpr int kEnter = 9;
inline constexpr int kEscape = 22;
inline constexpr int kSpace = 27;
inline constexpr int kLeft = 32;
inline constexpr int kUp = 33;
inline constexpr int kRight = 34;
inline constexpr int kDown = 35;
inline constexpr int kDigit0 = 43;
inline constexpr int kA = 53;
inline constexpr int kZ = 78;
inline constexpr int kNumpad0 = 83;
inline constexpr int kNumpad9 = 92;
inline constexpr int kF4 = 102;
inline constexpr int kF5 = 103;
inline constexpr int kLeftShift = 131;
inline constexpr int kRightShift = 132;
inline constexpr int kFirstOem = 155;
} // namespace EngineKey

constexpr bool IsEngineKey(int engineKey)
{
    return engineKey >= 0 && engineKey < kEngineKeyCount;
}

} // namespace Input
