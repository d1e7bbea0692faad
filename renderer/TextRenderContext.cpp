#include "renderer/TextRenderContext.h"

namespace Engine {

// The renderer reads the corners and coordinates as tightly packed floats.
static_assert(sizeof(TextRenderContext::corners) == 4 * 3 * sizeof(float));
static_assert(sizeof(TextRenderContext::texCoords) == 4 * 2 * sizeof(float));

const float* TextRenderContext::GetVertices() const
{
    return &corners[0].x;
}

const float* TextRenderContext::GetTexCoords() const
{
    return &texCoords[0].x;
}

} // namespace Engine
