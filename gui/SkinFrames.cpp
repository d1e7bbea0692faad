/*
 * Decodes a skin's frame table from raw bytes. Each little-endian integer and float is assembled
 * byte by byte, so the result does not depend on the host's byte order. Any bad count or
 * non-finite number rejects the whole table.
 */
#include "gui/SkinFrames.h"

#include "gui/FiniteValues.h"

#include <bit>

namespace GUI {

namespace {

std::uint32_t UInt32At(const std::uint8_t* bytes)
{
    // Byte 0 is the lowest: bytes 01 00 00 00 read as 1.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

float FloatAt(const std::uint8_t* bytes)
{
    return std::bit_cast<float>(UInt32At(bytes));
}

} // namespace

bool IsFiniteFrame(const SkinFrame& frame)
{
    return IsFinite(frame.ToArray());
}

std::optional<std::vector<SkinFrame>> ParseSkinFrames(const std::uint8_t* bytes, std::size_t size)
{
    if (!bytes || size < 4)
        return std::nullopt;
    const auto count = static_cast<std::int32_t>(UInt32At(bytes));
    // Dividing the remaining bytes avoids overflow in count * 32. E.g. 68 bytes hold (68 - 4) / 32
    // = 2 records, so a count of 3 is refused.
    if (count <= 0 || count > kMaxSkinFrames || static_cast<std::size_t>(count) > (size - 4) / kSkinFrameBytes)
        return std::nullopt;
    std::vector<SkinFrame> frames(static_cast<std::size_t>(count));
    const std::uint8_t* record = bytes + 4;
    for (SkinFrame& frame : frames) {
        std::array<float, 8> values{};
        for (float& value : values) {
            value = FloatAt(record);
            record += 4;
        }
        frame = SkinFrame::FromArray(values);
        // One bad frame discards them all, including the frames already decoded.
        if (!IsFiniteFrame(frame))
            return std::nullopt;
    }
    return frames;
}

} // namespace GUI
