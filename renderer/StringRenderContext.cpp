#include "renderer/StringRenderContext.h"

namespace Engine {

// The renderer reads the arrays as tightly packed floats.
static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float));
static_assert(sizeof(Math::Vector2D) == 2 * sizeof(float));

const float* StringRenderContext::GetVertices() const
{
    return vertices.empty() ? nullptr : &vertices[0].x;
}

const float* StringRenderContext::GetTexCoords() const
{
    return texCoords.empty() ? nullptr : &texCoords[0].x;
}

void StringRenderContext::Reset()
{
    vertices.clear();
    texCoords.clear();
    indices.clear();
    ResetItem();
}

} // namespace Engine
