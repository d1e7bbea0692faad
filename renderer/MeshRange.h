#pragma once

#include <cstdint>

namespace Engine {

// Elements first to last of a mesh, drawn as one render item.
struct MeshRange
{
    std::int32_t first = 0;
    std::int32_t last = 0;
    // -1 from every caller; nothing reads it.
    std::int32_t reserved = -1;
    // Items drawing the range go to the render queue's blended list.
    bool transparent = false;
};

} // namespace Engine
