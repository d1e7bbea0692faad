#pragma once

#include "tools/resgen/CarDrawing.h"

#include <cstdint>
#include <vector>

// The game's window icon: a small car, side view.
namespace Resgen {

// The car on a transparent square of side pixels.
Canvas::Raster DrawGameIcon(int side);
// An .ico of two PNG entries, 32 x 32 and 48 x 48; the same bytes every time.
std::vector<std::uint8_t> EncodeGameIcon();

} // namespace Resgen
