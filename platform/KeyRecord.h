#pragma once

#include <cstdint>

namespace Input {

// The state of one key or mouse button after the last update. The same five
// bytes, in this order, go into network records and replays.
struct KeyRecord
{
    std::uint8_t held = 0;
    // Went down at the last update.
    std::uint8_t triggered = 0;
    // Down since its last press: what the edge detection compares with.
    std::uint8_t wasHeld = 0;
    // Always equal to triggered.
    std::uint8_t down = 0;
    // Set by the update that finds the key released, cleared by the next one
    // that finds it still up; updates that find it held leave it alone.
    std::uint8_t up = 0;

    static constexpr int kByteCount = 5;

    // One poll of the key: held is whether it is down now, wentDown whether
    // it went down since the last poll. A press too short for any poll to
    // find counts as held at this one; a key held at both polls that went
    // down in between was released and pressed again, and is seen so. True
    // when the key belongs in this update's lists, that is when it is held
    // or was just released.
    bool Update(bool isHeld, bool wentDown);

    bool IsActive() const { return held || triggered || wasHeld || down || up; }

    void WriteBytes(std::uint8_t* bytes) const;
    static KeyRecord ReadBytes(const std::uint8_t* bytes);

    bool operator==(const KeyRecord&) const = default;
};

static_assert(sizeof(KeyRecord) == KeyRecord::kByteCount);

} // namespace Input
