/*
 * Computes the width and height of each level a texture is uploaded with.
 */
#include "renderer/TextureLevels.h"

#include "renderer/PowerOfTwo.h"

#include <algorithm>

namespace Renderer {

std::vector<LevelSize> GetTextureLevelSizes(int width, int height, bool npot, int maxSize, bool mipmaps)
{
    int w = npot ? width : NearestPowerOfTwo(width);
    int h = npot ? height : NearestPowerOfTwo(height);
    w = std::min(w, maxSize);
    h = std::min(h, maxSize);
    std::vector<LevelSize> levels;
    // With npot and no clamping, 300 x 100 gives 300x100, 150x50, 75x25 and so on; from shift 7
    // the short side stays at 1, and shift 8 (1x1) ends the chain.
    for (int shift = 0;; ++shift) {
        const LevelSize level{std::max(1, w >> shift), std::max(1, h >> shift)};
        levels.push_back(level);
        if (!mipmaps || (level.width == 1 && level.height == 1))
            return levels;
    }
}

} // namespace Renderer
