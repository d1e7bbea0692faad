#include "renderer/DrawSurfaceCommand.h"

#include "renderer/OGLRenderer.h"

#include <algorithm>

namespace Renderer {

std::optional<SurfaceCopy> ClipSurfaceCopy(const SurfaceCopy& copy, int surfaceWidth, int surfaceHeight,
                                           int viewportWidth, int viewportHeight)
{
    // A negative corner would read before the pixels.
    if (copy.srcX < 0 || copy.srcY < 0)
        return std::nullopt;
    const int width = std::min(copy.width, surfaceWidth - copy.srcX);
    const int height = std::min(copy.height, surfaceHeight - copy.srcY);
    const int left = std::max(copy.dstX, 0);
    const int bottom = std::max(copy.dstY, 0);
    const int right = std::min(copy.dstX + width, viewportWidth);
    const int top = std::min(copy.dstY + height, viewportHeight);
    if (right - left < 1 || top - bottom < 1)
        return std::nullopt;
    // The source's first column lands on the left edge, or for a mirrored
    // copy on the right edge; what was cut off that side is skipped.
    const int leftCut = left - copy.dstX;
    const int rightCut = copy.dstX + width - right;
    const int bottomCut = bottom - copy.dstY;
    const int topCut = copy.dstY + height - top;
    SurfaceCopy clipped = copy;
    clipped.width = right - left;
    clipped.height = top - bottom;
    clipped.srcX += copy.flipX ? rightCut : leftCut;
    clipped.srcY += copy.flipY ? topCut : bottomCut;
    clipped.dstX = copy.flipX ? right : left;
    clipped.dstY = copy.flipY ? top : bottom;
    return clipped;
}

DrawSurfaceCommand::DrawSurfaceCommand(Surface* surface, const SurfaceCopy& copy)
    : surface(surface)
    , copy(copy)
{
}

void DrawSurfaceCommand::Execute(IRenderer* renderer)
{
    auto* openGL = dynamic_cast<OGLRenderer*>(renderer);
    if (openGL && surface)
        openGL->DrawSurfacePixels(*surface, copy);
}

} // namespace Renderer
