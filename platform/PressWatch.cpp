/*
 * Compares the source's press counts with the copy kept from the last call and marks each key
 * whose count changed, so two presses between calls still mark the key once.
 */
#include "platform/PressWatch.h"

#include "platform/InputSource.h"

namespace Input {

KeyState PressWatch::TakePresses()
{
    PressCounts counts;
    GetInputSource().GetPressCounts(counts);
    KeyState pressed{};
    const std::uint32_t generation = GetInputSourceGeneration();
    if (sourceGeneration_ == generation) {
        for (std::size_t code = 0; code < counts.size(); ++code) {
            if (counts[code] != seen_[code])
                pressed[code] = kKeyDownBit;
        }
    }
    sourceGeneration_ = generation;
    seen_ = counts;
    return pressed;
}

} // namespace Input
