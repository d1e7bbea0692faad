#pragma once

#include "tools/fontgen/GeneratedFont.h"

#include <string>

namespace FontGen {

// Renders characters 32 to 126 of the face at pixelSize pixels per em into a
// page of square cells, one cell per character, ink placed on a common
// baseline. Throws std::runtime_error naming the face when it cannot be
// loaded or a glyph does not fit its cell.
GeneratedFont Rasterize(const std::string& facePath, int pixelSize);

// Whether the glyph's ink, placed topOffset rows below the inner top of a cell
// of cell pixels, stays clear of the cell's margin. Glyphs without ink fit.
bool FitsCell(const GlyphRecord& glyph, int cell);

} // namespace FontGen
