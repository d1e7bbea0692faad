#pragma once

#include "tools/canvas/Raster.h"

#include <cstdint>
#include <vector>

// The game's window icon: a small car, side view.
namespace Resgen {

inline constexpr Canvas::Rgba kCarBody{200, 40, 30, 255};
inline constexpr Canvas::Rgba kCarWindow{170, 215, 240, 255};
inline constexpr Canvas::Rgba kCarTyre{35, 35, 35, 255};
inline constexpr Canvas::Rgba kCarHub{190, 190, 190, 255};

// The car on a transparent square of side pixels.
Canvas::Raster DrawGameIcon(int side);
// An .ico of two PNG entries, 32 x 32 and 48 x 48; the same bytes every time.
std::vector<std::uint8_t> EncodeGameIcon();

} // namespace Resgen
