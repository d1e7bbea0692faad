#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace FontGen {

// Characters 32 to 127, one cell each, ten cells to a row of the page.
constexpr int kGlyphCount = 96;
constexpr int kFirstCharacter = 32;
constexpr int kColumns = 10;
// Empty pixels kept around the ink inside every cell, so that linear filtering
// of one glyph never picks up its neighbour.
constexpr int kCellPadding = 2;

// One glyph record of the font's glyph file, fields in file order.
struct GlyphRecord
{
    std::uint16_t code = 0;
    std::int32_t width = 0;      // ink width
    std::int32_t advance = 0;
    std::int32_t height = 0;     // ink rows
    std::int32_t left = 0;       // left bearing (readers ignore it)
    std::int32_t top = 0;        // ink rows above the baseline (readers ignore it)
    float cellOffset = 0.0f;     // the ink's distance from the cell's left edge
    std::int32_t spacing = 0;    // left bearing of glyphs with ink, else 0
    std::int32_t topOffset = 0;  // the ink's distance below the ascender line
};

// The eight font metrics, in file order: pixel size, the baseline's height
// above the cell's bottom, ascender, cell size, descender, ascender again,
// line height, page size.
constexpr int kMetricCount = 8;

// A rasterised font: what its glyph file and its page image hold.
struct GeneratedFont
{
    std::array<std::int32_t, kMetricCount> metrics{};
    std::array<GlyphRecord, kGlyphCount> glyphs{};
    // Page of pageSize x pageSize RGBA pixels, top row first.
    int pageSize = 0;
    std::vector<std::uint8_t> page;
};

} // namespace FontGen
