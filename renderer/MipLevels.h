#pragma once

#include "renderer/Bitmap.h"
#include "renderer/TextureLevels.h"

#include <vector>

namespace Renderer {

// The source at each of the sizes, none larger than the source on either
// side, each made from the source itself, never from another of the sizes:
// the source's area average at twice the size (or the source, where that is
// no smaller), then a Mitchell filter down to the size, colours weighted by
// alpha. The filter keeps the sharpness a plain average loses on thin lines;
// the average first keeps the cost near the source's size however many sizes
// are asked for.
std::vector<Bitmap> MakeMipLevels(const Bitmap& source, const std::vector<LevelSize>& sizes);

} // namespace Renderer
