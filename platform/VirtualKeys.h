#pragma once

#include <array>
#include <cstdint>

namespace Input {

// One byte per Windows virtual-key code; bit 7 is set while the key is down.
// Key codes in records and replays stay these codes on every platform, so
// recordings do not depend on the platform's own numbering.
using KeyState = std::array<std::uint8_t, 256>;

inline constexpr std::uint8_t kKeyDownBit = 0x80;

// How many times each virtual key has gone down, per code; the counts wrap.
using PressCounts = std::array<std::uint32_t, 256>;

// The virtual-key codes the input code names.
namespace VirtualKey {
inline constexpr std::uint8_t kLeftButton = 1;
inline constexpr std::uint8_t kRightButton = 2;
inline constexpr std::uint8_t kMiddleButton = 4;
inline constexpr std::uint8_t kXButton1 = 5;
inline constexpr std::uint8_t kXButton2 = 6;
inline constexpr std::uint8_t kShift = 16;
inline constexpr std::uint8_t kControl = 17;
inline constexpr std::uint8_t kAlt = 18;
inline constexpr std::uint8_t kLeftShift = 160;
inline constexpr std::uint8_t kRightShift = 161;
inline constexpr std::uint8_t kLeftControl = 162;
inline constexpr std::uint8_t kRightControl = 163;
inline constexpr std::uint8_t kLeftAlt = 164;
inline constexpr std::uint8_t kRightAlt = 165;
} // namespace VirtualKey

// The mouse's buttons by its own index: 0 left, 1 middle, 2 right.
inline constexpr int kMouseButtonCount = 3;
inline constexpr std::array<std::uint8_t, kMouseButtonCount> kMouseButtonKeys{
    VirtualKey::kLeftButton, VirtualKey::kMiddleButton, VirtualKey::kRightButton};

// Sets the generic Shift, Ctrl and Alt codes wherever a sided one is down, as
// the system's own key state shows them.
void AddGenericModifiers(KeyState& state);

} // namespace Input
