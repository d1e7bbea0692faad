/*
 * Draws the car's parts as filled shapes on a raster. The body is made of polygons placed by
 * fractions of a box, and each wheel is three nested discs.
 */
#include "tools/resgen/CarDrawing.h"

#include <initializer_list>
#include <vector>

namespace Resgen {

namespace {

// Points given on the unit square of the box.
std::vector<Canvas::Point> InBox(PixelBox box, std::initializer_list<Canvas::Point> unit)
{
    std::vector<Canvas::Point> points;
    for (const Canvas::Point& p : unit)
        points.push_back({box.left + p.x * (box.right - box.left), box.top + p.y * (box.bottom - box.top)});
    return points;
}

} // namespace

void DrawCarBody(Canvas::Raster& raster, PixelBox box, const CarColours& colours)
{
    // The roof is drawn first and the window over it. The lower body, drawn last from 0.426 down,
    // covers the roof's base at 0.447 so no seam shows, but stops below the window's bottom at
    // 0.404.
    raster.FillPolygon(InBox(box, {{0.216f, 0.447f}, {0.330f, 0.0f}, {0.670f, 0.0f}, {0.784f, 0.447f}}), colours.body);
    raster.FillPolygon(InBox(box, {{0.307f, 0.404f}, {0.386f, 0.128f}, {0.614f, 0.128f}, {0.693f, 0.404f}}),
                       colours.window);
    raster.FillPolygon(InBox(box, {{0.0f, 0.426f}, {1.0f, 0.426f}, {1.0f, 1.0f}, {0.0f, 1.0f}}), colours.body);
}

void DrawWheel(Canvas::Raster& raster, Canvas::Point centre, float radius, const CarColours& colours)
{
    // Discs go largest first so each smaller one stays visible: rim at 62% of the radius, hub at
    // 36%.
    raster.FillDisc(centre, radius, colours.tyre);
    raster.FillDisc(centre, radius * 0.62f, colours.rim);
    raster.FillDisc(centre, radius * 0.36f, colours.hub);
}

} // namespace Resgen
