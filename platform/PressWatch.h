#pragma once

#include "platform/VirtualKeys.h"

#include <cstdint>
#include <optional>

namespace Input {

// What one reader of the input source (the keyboard, the mouse) has seen of
// the source's press counts, so that a key which went down since the
// reader's last update counts at its next one, however short the press was,
// and only at that one.
class PressWatch
{
public:
    // The keys that went down since the last call, bit 7 set. None at the
    // first call and at the first after the current source was set: counts
    // of two sources do not compare.
    KeyState TakePresses();

private:
    // The source generation the counts below are of; none before the first call.
    std::optional<std::uint32_t> sourceGeneration_;
    PressCounts seen_{};
};

} // namespace Input
