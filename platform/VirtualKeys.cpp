/*
 * Folds sided modifier keys into their generic codes: a table pairs each left and right Shift,
 * Control and Alt code with its generic code, and AddGenericModifiers walks it once per call.
 */
#include "platform/VirtualKeys.h"

namespace Input {

namespace {

struct SidedModifier
{
    std::uint8_t sided;
    std::uint8_t generic;
};

constexpr SidedModifier kSidedModifiers[] = {
    {VirtualKey::kLeftShift, VirtualKey::kShift},   {VirtualKey::kRightShift, VirtualKey::kShift},
    {VirtualKey::kLeftControl, VirtualKey::kControl}, {VirtualKey::kRightControl, VirtualKey::kControl},
    {VirtualKey::kLeftAlt, VirtualKey::kAlt},       {VirtualKey::kRightAlt, VirtualKey::kAlt},
};

} // namespace

void AddGenericModifiers(KeyState& state)
{
    for (const SidedModifier& modifier : kSidedModifiers) {
        // Only the down bit is ORed in, so a generic key already down stays down and the other
        // bits of its byte are kept.
        if (state[modifier.sided] & kKeyDownBit)
            state[modifier.generic] |= kKeyDownBit;
    }
}

} // namespace Input
