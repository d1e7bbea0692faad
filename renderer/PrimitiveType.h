#pragma once

#include <cstdint>
#include <optional>

namespace Renderer {

// What the draw operations assemble their elements into. 3 is no type: every
// draw operation draws nothing for it, as for any value outside the list.
enum class PrimitiveType : std::int32_t
{
    Points = 0,
    Lines = 1,
    LineStrip = 2,
    Triangles = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// The OpenGL mode of a type; nothing for a value that is no type.
std::optional<unsigned> GetPrimitiveMode(PrimitiveType type);

// Elements that primitives of the type take (2 per line, 3 per triangle, one
// more than the lines of a strip, ...); 0 for a value that is no type.
int GetElementCount(PrimitiveType type, int primitives);

} // namespace Renderer
