#pragma once

#include <vector>

namespace Renderer {

struct LevelSize
{
    int width = 0;
    int height = 0;

    bool operator==(const LevelSize&) const = default;
};

// The sizes of the levels a picture of width x height is uploaded with.
// Without non-power-of-two support each side goes to its nearest power of
// two; each is then clamped to maxSize. Level L halves level 0 L times
// (rounding down, never below 1). Without mipmaps only level 0, with mipmaps
// every level down to 1 x 1.
std::vector<LevelSize> GetTextureLevelSizes(int width, int height, bool npot, int maxSize, bool mipmaps);

} // namespace Renderer
