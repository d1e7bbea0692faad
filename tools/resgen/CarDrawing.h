#pragma once

#include "tools/canvas/Raster.h"

// The car, drawn once for every picture that shows it: the sprites of its
// body, its wheels and its ghost, and the window icon.
namespace Resgen {

inline constexpr Canvas::Rgba kCarBody{200, 40, 30, 255};
inline constexpr Canvas::Rgba kCarWindow{170, 215, 240, 255};
inline constexpr Canvas::Rgba kCarTyre{35, 35, 35, 255};
inline constexpr Canvas::Rgba kCarRim{150, 152, 158, 255};
inline constexpr Canvas::Rgba kCarHub{190, 190, 190, 255};

struct CarColours
{
    Canvas::Rgba body = kCarBody;
    Canvas::Rgba window = kCarWindow;
    Canvas::Rgba tyre = kCarTyre;
    Canvas::Rgba rim = kCarRim;
    Canvas::Rgba hub = kCarHub;
};

// Pixel rectangle, x right and y down.
struct PixelBox
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Side view facing +x: a roof with windows over the lower body, together
// filling the box.
void DrawCarBody(Canvas::Raster& raster, PixelBox box, const CarColours& colours);
// A tyre with its rim and hub.
void DrawWheel(Canvas::Raster& raster, Canvas::Point centre, float radius, const CarColours& colours);

} // namespace Resgen
