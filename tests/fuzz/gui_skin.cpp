// Skin files come from the skins folder, which a user can replace. The
// parser must take exactly the stored frames when the count fits the bytes
// and every number is finite, and nothing otherwise.
#include "gui/SkinFrames.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto frames = GUI::ParseSkinFrames(data, size);
    std::int32_t count = 0;
    if (size >= 4)
        std::memcpy(&count, data, 4);
    const bool fits = size >= 4 && count > 0 && count <= GUI::kMaxSkinFrames &&
                      static_cast<std::size_t>(count) <= (size - 4) / GUI::kSkinFrameBytes;
    if (!fits) {
        Require(!frames);
        return 0;
    }
    bool finite = true;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count) * 8; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data + 4 + 4 * i, 4);
        finite = finite && std::isfinite(std::bit_cast<float>(bits));
    }
    Require(frames.has_value() == finite);
    if (!frames)
        return 0;
    Require(frames->size() == static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < frames->size(); ++k) {
        float stored[8];
        std::memcpy(stored, data + 4 + GUI::kSkinFrameBytes * k, sizeof stored);
        const auto parsed = (*frames)[k].ToArray();
        Require(std::memcmp(parsed.data(), stored, sizeof stored) == 0);
    }
    return 0;
}
