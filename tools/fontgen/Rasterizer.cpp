/*
 * Renders a TrueType face with FreeType at one pixel size into a GeneratedFont. Characters 32 to
 * 126 are all rendered first, because the cell size depends on the widest glyph and on the
 * ascender and descender. The page is then sized as a power of two holding kColumns cells per row,
 * and each glyph's coverage is written into the alpha of a white page. The record for 127 is a
 * copy of the space's record with its code changed.
 */
#include "tools/fontgen/Rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace FontGen {

namespace {

// Characters 32 to 126 have glyphs; 127 (delete) gets an empty record.
constexpr int kRenderedCount = kGlyphCount - 1;

struct LibraryCloser
{
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser
{
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// 26.6 fixed point to whole pixels, rounding up.
int CeilPixels(FT_Pos value)
{
    // 26.6 values hold 64ths of a pixel: 640 gives 10, 641 gives 11.
    return static_cast<int>((value + 63) >> 6);
}

// What is kept of a rendered glyph until the page size is known.
struct RenderedGlyph
{
    GlyphRecord record;
    std::vector<std::uint8_t> coverage; // width x height, top row first
};

RenderedGlyph Render(FT_Face face, int character, const std::string& facePath)
{
    if (FT_Load_Char(face, static_cast<FT_ULong>(character), FT_LOAD_RENDER) != 0)
        throw std::runtime_error("cannot render character " + std::to_string(character) + " of " + facePath);
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Empty bitmaps such as the space's are allowed whatever their mode.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width * bitmap.rows != 0)
        throw std::runtime_error("unexpected bitmap format for character " + std::to_string(character) + " of " +
                                 facePath);

    RenderedGlyph glyph;
    GlyphRecord& record = glyph.record;
    record.code = static_cast<std::uint16_t>(character);
    record.width = static_cast<std::int32_t>(bitmap.width);
    // Adding 32 before the shift rounds the advance to the nearest pixel.
    record.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    record.height = static_cast<std::int32_t>(bitmap.rows);
    record.left = slot->bitmap_left;
    record.top = slot->bitmap_top;
    // Every glyph's ink starts kCellPadding pixels into its cell.
    record.cellOffset = static_cast<float>(kCellPadding);
    const bool hasInk = record.width > 0 && record.height > 0;
    record.spacing = hasInk ? slot->bitmap_left : 0;

    glyph.coverage.resize(static_cast<std::size_t>(record.width) * static_cast<std::size_t>(record.height));
    for (int row = 0; row < record.height; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        // Copied row by row using the bitmap's pitch, since its rows may be padded wider than the
        // ink.
        std::copy(source, source + record.width, glyph.coverage.begin() + row * record.width);
    }
    return glyph;
}

int PowerOfTwoAtLeast(int value)
{
    int power = 1;
    // For example, 230 gives 256; values of 1 or less give 1.
    while (power < value)
        power *= 2;
    return power;
}

} // namespace

bool FitsCell(const GlyphRecord& glyph, int cell)
{
    // Glyphs without ink always fit.
    if (glyph.width <= 0 || glyph.height <= 0)
        return true;
    const int inner = cell - 2 * kCellPadding;
    // The ink must stay within the cell minus the padding on both sides, and must not start above
    // the ascender line.
    return glyph.width <= inner && glyph.topOffset >= 0 && glyph.topOffset + glyph.height <= inner;
}

GeneratedFont Rasterize(const std::string& facePath, int pixelSize)
{
    // FreeType's own message for a missing file is a bare error code.
    if (!std::filesystem::is_regular_file(facePath))
        throw std::runtime_error("font file not found: " + facePath);

    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        throw std::runtime_error("cannot start FreeType");
    // The face is declared after the library, so it is released first and the library is released
    // last.
    const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), facePath.c_str(), 0, &rawFace) != 0)
        throw std::runtime_error("cannot load font file " + facePath);
    const std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error("cannot size " + facePath + " to " + std::to_string(pixelSize) + " pixels");

    const FT_Size_Metrics& size = face->size->metrics;
    const int ascender = CeilPixels(size.ascender);
    // FreeType's descender is negative, so it is negated here to give a positive depth.
    const int descender = CeilPixels(-size.descender);
    const int lineHeight = static_cast<int>(size.height >> 6);

    std::vector<RenderedGlyph> rendered;
    int widest = 0;
    for (int i = 0; i < kRenderedCount; ++i) {
        rendered.push_back(Render(face.get(), kFirstCharacter + i, facePath));
        widest = std::max(widest, rendered.back().record.width);
    }

    // Ascender 15, descender 4 and widest 14 give a cell of max(19, 14) + 4 = 23, so 10 * 23 = 230
    // rounds the page up to 256.
    const int cell = std::max(ascender + descender, widest) + 2 * kCellPadding;
    const int pageSize = PowerOfTwoAtLeast(kColumns * cell);

    GeneratedFont font;
    // The baseline height is what lies below the ascender inside the cell: 23 - 2 - 15 = 6 in that
    // example.
    font.metrics = {pixelSize, cell - kCellPadding - ascender, ascender, cell,
                    descender, ascender, lineHeight, pageSize};
    font.pageSize = pageSize;
    // White everywhere, so that the text colour modulates it unchanged and
    // filtering at ink edges never darkens; only the alpha carries the ink.
    font.page.assign(static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(pageSize) * 4, 255);
    // Clears every alpha byte, leaving transparent white wherever no glyph is written.
    for (std::size_t alpha = 3; alpha < font.page.size(); alpha += 4)
        font.page[alpha] = 0;

    for (int i = 0; i < kRenderedCount; ++i) {
        const RenderedGlyph& glyph = rendered[static_cast<std::size_t>(i)];
        GlyphRecord record = glyph.record;
        // The distance from the ascender line down to the ink: with ascender 15 and bitmap top 11,
        // the ink starts 4 rows down.
        record.topOffset = ascender - record.top;
        if (!FitsCell(record, cell))
            throw std::runtime_error("character " + std::to_string(record.code) + " of " + facePath + " at " +
                                     std::to_string(pixelSize) + " pixels does not fit its " + std::to_string(cell) +
                                     "-pixel cell");
        font.glyphs[static_cast<std::size_t>(i)] = record;

        const int x0 = (i % kColumns) * cell + kCellPadding;
        const int y0 = (i / kColumns) * cell + kCellPadding + record.topOffset;
        for (int row = 0; row < record.height; ++row) {
            for (int column = 0; column < record.width; ++column) {
                const std::size_t pixel = static_cast<std::size_t>(y0 + row) * static_cast<std::size_t>(pageSize) +
                                          static_cast<std::size_t>(x0 + column);
                font.page[pixel * 4 + 3] = glyph.coverage[static_cast<std::size_t>(row * record.width + column)];
            }
        }
    }

    // Index 0 is the space, so character 127 gets an inkless record with the space's advance.
    GlyphRecord del = font.glyphs[0];
    del.code = static_cast<std::uint16_t>(kFirstCharacter + kRenderedCount);
    font.glyphs[kRenderedCount] = del;
    return font;
}

} // namespace FontGen
