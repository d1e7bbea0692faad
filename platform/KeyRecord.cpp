/*
 * Steps one key's record through each poll and copies its five bytes to and from a buffer in field
 * order.
 */
#include "platform/KeyRecord.h"

namespace Input {

bool KeyRecord::Update(bool isHeld, bool wentDown)
{
    // Held at both polls but pressed in between: a released update first sets up, then the press
    // below triggers again.
    if (wentDown && wasHeld)
        Update(false, false);
    if (isHeld || wentDown) {
        const std::uint8_t pressedNow = wasHeld ? 0 : 1;
        held = 1;
        triggered = pressedNow;
        down = pressedNow;
        wasHeld = 1;
    } else {
        up = wasHeld ? 1 : 0;
        held = 0;
        triggered = 0;
        wasHeld = 0;
        down = 0;
    }
    return held || up;
}

void KeyRecord::WriteBytes(std::uint8_t* bytes) const
{
    bytes[0] = held;
    bytes[1] = triggered;
    bytes[2] = wasHeld;
    bytes[3] = down;
    bytes[4] = up;
}

KeyRecord KeyRecord::ReadBytes(const std::uint8_t* bytes)
{
    return {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]};
}

} // namespace Input
