#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace GUI {

// One frame of a skin: where it lies in the picture (y in the texture's v
// direction, from the bottom) and the centre patch that cuts it into nine
// cells, from the frame's left and bottom edges. Pixels.
struct SkinFrame
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float centreLeft = 0.0f;
    float centreRight = 0.0f;
    float centreBottom = 0.0f;
    float centreTop = 0.0f;

    // The eight numbers in their stored order.
    std::array<float, 8> ToArray() const { return {x, y, w, h, centreLeft, centreRight, centreBottom, centreTop}; }
    static SkinFrame FromArray(const std::array<float, 8>& v) { return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]}; }
};

// Bytes of a frame record in a ".gui" file and in object streams.
constexpr int kSkinFrameBytes = 32;
// More frames than any widget has states; a larger count is refused.
constexpr std::int32_t kMaxSkinFrames = 4096;
// The most a ".gui" file is read of.
constexpr std::size_t kMaxSkinFileBytes = 4 + std::size_t{kMaxSkinFrames} * kSkinFrameBytes;

// Every number finite.
bool IsFiniteFrame(const SkinFrame& frame);

// The frames of a ".gui" file: the count as little-endian int32, then that
// many records of eight little-endian floats (bytes after them are ignored).
// Nothing when the count is not positive, exceeds kMaxSkinFrames or the
// records present, or a number is not finite.
std::optional<std::vector<SkinFrame>> ParseSkinFrames(const std::uint8_t* bytes, std::size_t size);

} // namespace GUI
