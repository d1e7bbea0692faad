#pragma once

#include <cstdint>

namespace Engine {

// One character of a bitmap font, as its glyph file stores it. Distances are
// in page pixels.
struct Glyph
{
    // Stored only: glyphs are found by their character, not by this code.
    std::uint16_t code = 0;
    std::int32_t width = 0;
    std::int32_t advance = 0;
    std::int32_t height = 0;
    // Read and ignored.
    std::int32_t unused1 = 0;
    std::int32_t unused2 = 0;
    // Horizontal offset of the glyph within its cell, for the layout.
    float cellOffset = 0.0f;
    // Added before a glyph that does not start a line.
    std::int32_t spacing = 0;
    // Vertical offset of the glyph, for the extent.
    std::int32_t verticalOffset = 0;
};

} // namespace Engine
