#pragma once

#include "core/SmartPointer.h"
#include "renderer/RasterCommand.h"
#include "renderer/Surface.h"

#include <optional>

namespace Renderer {

// A rectangle of a surface copied to window pixels.
struct SurfaceCopy
{
    int dstX = 0;
    int dstY = 0;
    int srcX = 0;
    int srcY = 0;
    int width = 0;
    int height = 0;
    bool flipX = false;
    bool flipY = false;

    bool operator==(const SurfaceCopy&) const = default;
};

// The part of a copy that lands inside the viewport (0, 0) to (viewportWidth,
// viewportHeight): the source rectangle is first cut to the surface, the
// destination then to the viewport, and the source corner moves past what
// was cut off on the side the copy starts from (the right or top side for a
// mirrored copy). The answer's destination is where drawing starts: the
// clipped rectangle's lower left corner, or its right or top edge when
// mirrored. Nothing when less than a pixel remains or the source corner lies
// outside the surface.
std::optional<SurfaceCopy> ClipSurfaceCopy(const SurfaceCopy& copy, int surfaceWidth, int surfaceHeight,
                                           int viewportWidth, int viewportHeight);

// The renderer's queued surface copy.
class DrawSurfaceCommand : public RasterCommand
{
public:
    DrawSurfaceCommand(Surface* surface, const SurfaceCopy& copy);

    // Draws through the OpenGL renderer; without a surface, nothing.
    void Execute(IRenderer* renderer) override;

    Core::SmartPointer<Surface> surface;
    SurfaceCopy copy;
};

} // namespace Renderer
