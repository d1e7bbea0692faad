#pragma once

#include "engine/BitmapFont.h"
#include "engine/Glyph.h"
#include "tests/support/TemporaryFolder.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>

// Glyph files written field by field in the stored layout, for fonts whose
// every number the test chooses.
namespace EngineTest {

struct FontData
{
    // 16-bit values stored before the metrics; the reader skips them.
    std::uint32_t skippedCount = 0;
    std::array<std::int32_t, Engine::BitmapFont::kMetricCount> metrics{};
    std::array<Engine::Glyph, Engine::BitmapFont::kGlyphCount> glyphs{};
};

inline void PutLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string GlyphFileBytes(const FontData& font)
{
    std::string bytes;
    PutLittleEndian(bytes, font.skippedCount, 4);
    for (std::uint32_t i = 0; i < font.skippedCount; ++i)
        PutLittleEndian(bytes, 0xBEEF + i, 2);
    for (std::int32_t metric : font.metrics)
        PutLittleEndian(bytes, static_cast<std::uint32_t>(metric), 4);
    for (const Engine::Glyph& glyph : font.glyphs) {
        PutLittleEndian(bytes, glyph.code, 2);
        for (std::int32_t field : {glyph.width, glyph.advance, glyph.height, glyph.unused1, glyph.unused2})
            PutLittleEndian(bytes, static_cast<std::uint32_t>(field), 4);
        PutLittleEndian(bytes, std::bit_cast<std::uint32_t>(glyph.cellOffset), 4);
        for (std::int32_t field : {glyph.spacing, glyph.verticalOffset})
            PutLittleEndian(bytes, static_cast<std::uint32_t>(field), 4);
    }
    return bytes;
}

// Writes folder/name.fbf (no page) and answers the font's path.
inline std::string WriteFont(const KelTest::TemporaryFolder& folder, const std::string& name, const FontData& font)
{
    folder.WriteFile(name + ".fbf", GlyphFileBytes(font));
    return folder.Path() + "/" + name;
}

// A font of round numbers for layout and extent cases: cells of 20, the
// baseline 5 above a cell's bottom, ascent 12, lines 18 apart; space 6 wide;
// 'A' and 'B' with distinct sizes, spacing and offsets.
inline FontData LayoutFont()
{
    FontData font;
    font.metrics = {16, 5, 12, 20, 4, 12, 18, 256};
    for (int i = 0; i < Engine::BitmapFont::kGlyphCount; ++i)
        font.glyphs[static_cast<std::size_t>(i)].code = static_cast<std::uint16_t>(32 + i);
    Engine::Glyph& space = font.glyphs[0];
    space.advance = 6;
    space.cellOffset = 2.0f;
    Engine::Glyph& a = font.glyphs['A' - 32];
    a.width = 10;
    a.advance = 12;
    a.height = 4;
    a.cellOffset = 2.5f;
    a.spacing = 1;
    a.verticalOffset = 0;
    Engine::Glyph& b = font.glyphs['B' - 32];
    b.width = 9;
    b.advance = 11;
    b.height = 12;
    b.cellOffset = 1.5f;
    b.spacing = 2;
    b.verticalOffset = 3;
    return font;
}

} // namespace EngineTest
