#pragma once

#include "renderer/Bitmap.h"
#include "renderer/TextureLevels.h"

#include <vector>

namespace Renderer {

// The source at each of the sizes, none larger than the source on either
// side, each pixel the mean of the source area it covers: a source pixel cut
// by the area's edge counts by the part inside, so ratios that are not whole
// numbers are exact too. Colours are weighted by alpha, so transparent pixels
// do not darken their opaque neighbours; an area wholly transparent keeps the
// plain mean of its colours. Every size is made from the source itself in one
// pass over its rows, at a cost near the source's size however many sizes
// are asked for.
std::vector<Bitmap> AreaAverage(const Bitmap& source, const std::vector<LevelSize>& sizes);

} // namespace Renderer
