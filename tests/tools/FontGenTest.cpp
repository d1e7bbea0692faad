/*
 * Tests the bitmap fonts the build generates, one binary glyph file (.fbf) and one square PNG page
 * per font, for each row of kGameFonts through a parameterised suite. The glyph file is read here
 * by fixed offsets, independently of the writer: a 36-byte header of nine little-endian 32-bit
 * fields, then 96 records of 34 bytes for codes 32 to 127. The records give where ink may lie on
 * the page, whose glyphs sit ten to a row in square cells with a kPad margin. Further tests
 * regenerate fonts into temporary folders to check determinism, and check the generator's error
 * for a missing face and its cell-fit rule.
 */
#include "tools/fontgen/FontFiles.h"
#include "tools/fontgen/Rasterizer.h"

#include "platform/FileSystem.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/GeneratedFiles.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each row gives the name, which is both the folder and the file stem under Resources/Fonts, the
// face file under KEL_FONT_FACE_DIR, the rasterising pixel size, the side of a glyph's square cell
// and the side of the square page.
struct FontRow
{
    const char* name;
    const char* face;
    int pixelSize;
    int cell;
    int page;
};

// The game's fonts as the build makes them.
constexpr FontRow kGameFonts[] = {
    {"DefaultFont", "DejaVuSans.ttf", 14, 21, 256},
    {"sideText", "DejaVuSans.ttf", 16, 23, 256},
    {"credits", "DejaVuSans.ttf", 22, 31, 512},
    {"timing", "DejaVuSans.ttf", 30, 40, 512},
    {"trackClearTiming", "DejaVuSans.ttf", 40, 52, 1024},
    {"titleFont", "DejaVuSans-Bold.ttf", 52, 66, 1024},
};

// Test names and messages show the font's name.
void PrintTo(const FontRow& font, std::ostream* out)
{
    *out << font.name;
}

// kPad is the clear margin on every side of a cell; every record's cellOffset equals it, and
// glyphs must fit within cell − 2 × kPad. A record holds a 2-byte code followed by 4-byte fields
// up to offset 30, and the fields at 14 and 18 are not read.
constexpr int kPad = 2;
constexpr std::size_t kRecordSize = 34;

// Gives the path without an extension; callers append ".fbf" or ".png".
std::string BuiltFontPath(const FontRow& font)
{
    return std::string(PAL::GetExecutableDirectory()) + "/Resources/Fonts/" + font.name + "/" + font.name;
}

// Assembles the value little-endian, from byte 3 down to byte 0, so the bytes 10 00 00 00 (hex)
// give 16. bytes.at throws when the offset runs past the end.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes.at(offset + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(value);
}

// The glyph file read by the documented offsets, independently of the writer.
struct GlyphFields
{
    int code, width, advance, height, cellOffset, spacing, topOffset;
};

// Record i starts at 36 + 34 × i, so record 95 starts at 3266 and ends at 3300, exactly the file's
// end. The cell offset is stored as a float, so its bits are copied into one and then truncated to
// int.
GlyphFields GlyphAt(const std::vector<std::uint8_t>& file, int index)
{
    const std::size_t at = 36 + kRecordSize * static_cast<std::size_t>(index);
    float offset = 0.0f;
    const std::int32_t offsetBits = Int32At(file, at + 22);
    std::memcpy(&offset, &offsetBits, sizeof offset);
    return {file.at(at) | (file.at(at + 1) << 8), Int32At(file, at + 2), Int32At(file, at + 6),
            Int32At(file, at + 10), static_cast<int>(offset), Int32At(file, at + 26), Int32At(file, at + 30)};
}

// Offset of pixel (x, y) in a row-major image of the given width.
std::size_t PixelIndex(int x, int y, int width)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

struct Page
{
    int width = 0;
    int height = 0;
    // The pixels come from stbi_load and must be released by stbi_image_free, hence this deleter.
    std::unique_ptr<std::uint8_t, void (*)(void*)> pixels{nullptr, stbi_image_free};

    // Assumes four channels per pixel, which LoadPage guarantees by requesting RGBA.
    std::uint8_t At(int x, int y, int channel) const
    {
        return pixels.get()[PixelIndex(x, y, width) * 4 + static_cast<std::size_t>(channel)];
    }
};

Page LoadPage(const std::string& path)
{
    Page page;
    int channels = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file stores; the count it
    // writes to channels is not used.
    page.pixels.reset(stbi_load(path.c_str(), &page.width, &page.height, &channels, 4));
    if (!page.pixels)
        throw std::runtime_error("cannot decode " + path);
    return page;
}

class GeneratedFont : public ::testing::TestWithParam<FontRow>
{
};

TEST_P(GeneratedFont, GlyphFileHoldsTheMetricsAndOneRecordPerCharacter)
{
    const FontRow& font = GetParam();
    const std::vector<std::uint8_t> file = GeneratedFiles::Read(BuiltFontPath(font) + ".fbf");
    // 3300 bytes is the 36-byte header plus 96 records of 34 bytes.
    ASSERT_EQ(file.size(), 3300u);
    EXPECT_EQ(Int32At(file, 0), 0);
    // Metrics: pixel size, baseline above the cell's bottom, ascender, cell,
    // descender, ascender again, line height, page.
    EXPECT_EQ(Int32At(file, 4), font.pixelSize);
    const int ascender = Int32At(file, 12);
    // The baseline is the cell minus the margin minus the ascender: for example, a 21-pixel cell
    // with an ascender of 15 gives 21 − 2 − 15 = 4.
    EXPECT_EQ(Int32At(file, 8), font.cell - kPad - ascender);
    EXPECT_EQ(Int32At(file, 16), font.cell);
    EXPECT_EQ(Int32At(file, 24), ascender);
    EXPECT_GT(Int32At(file, 28), 0);
    EXPECT_EQ(Int32At(file, 32), font.page);

    // Records run in code order, so record i holds code 32 + i, from space to 127.
    for (int i = 0; i < 96; ++i)
        EXPECT_EQ(GlyphAt(file, i).code, 32 + i) << "record " << i;
    const GlyphFields space = GlyphAt(file, 0);
    // Record 95 is code 127. It has no ink and no spacing, and it advances like the space.
    const GlyphFields del = GlyphAt(file, 95);
    EXPECT_EQ(del.width, 0);
    EXPECT_EQ(del.height, 0);
    EXPECT_EQ(del.spacing, 0);
    EXPECT_EQ(del.advance, space.advance);
    EXPECT_GT(space.advance, 0);
}

// RGB is white everywhere and ink lies only inside the rectangle its record
// gives, which itself stays clear of the outer pixels of its cell.
TEST_P(GeneratedFont, PageHoldsEachGlyphInsideItsCellMargin)
{
    const FontRow& font = GetParam();
    const std::vector<std::uint8_t> file = GeneratedFiles::Read(BuiltFontPath(font) + ".fbf");
    const Page page = LoadPage(BuiltFontPath(font) + ".png");
    ASSERT_EQ(page.width, font.page);
    ASSERT_EQ(page.height, font.page);

    // Per pixel: 1 where the records allow ink.
    std::vector<std::uint8_t> allowed(static_cast<std::size_t>(font.page) * static_cast<std::size_t>(font.page), 0);
    int inkedGlyphs = 0;
    for (int i = 0; i < 96; ++i) {
        const GlyphFields glyph = GlyphAt(file, i);
        EXPECT_EQ(glyph.cellOffset, kPad);
        if (glyph.width == 0 || glyph.height == 0)
            continue;
        ++inkedGlyphs;
        ASSERT_GE(glyph.topOffset, 0) << "glyph " << i;
        // These bounds keep the mask's writes inside the glyph's cell, and so inside the page.
        ASSERT_LE(glyph.topOffset + glyph.height, font.cell - 2 * kPad) << "glyph " << i;
        ASSERT_LE(glyph.width, font.cell - 2 * kPad) << "glyph " << i;
        // Cells go ten to a row. Glyph 23 (code 55) with a 21-pixel cell sits in column 3 and row
        // 2, so x0 = 63 + 2 = 65 and y0 = 42 + 2 + topOffset.
        const int x0 = (i % 10) * font.cell + kPad;
        const int y0 = (i / 10) * font.cell + kPad + glyph.topOffset;
        for (int y = y0; y < y0 + glyph.height; ++y) {
            for (int x = x0; x < x0 + glyph.width; ++x)
                allowed[PixelIndex(x, y, font.page)] = 1;
        }
    }
    EXPECT_EQ(inkedGlyphs, 94); // every printable character but the space and delete

    int strayInk = 0;
    int nonWhite = 0;
    int inkPixels = 0;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            // Colour channels must be white everywhere, whether inked or not, so a glyph's shape
            // is carried by alpha alone.
            if (page.At(x, y, 0) != 255 || page.At(x, y, 1) != 255 || page.At(x, y, 2) != 255)
                ++nonWhite;
            if (page.At(x, y, 3) == 0)
                continue;
            ++inkPixels;
            if (!allowed[PixelIndex(x, y, font.page)])
                ++strayInk;
        }
    }
    EXPECT_EQ(nonWhite, 0);
    EXPECT_EQ(strayInk, 0);
    EXPECT_GT(inkPixels, 0);
}

// Two runs of the generator give the same bytes, and the same as the build.
TEST_P(GeneratedFont, GenerationIsDeterministic)
{
    const FontRow& font = GetParam();
    const std::string face = std::string(KEL_FONT_FACE_DIR) + "/" + font.face;
    // The two runs write to different paths, one of them nested, so equal bytes also show the
    // output does not depend on where it is written.
    const KelTest::TemporaryFolder first;
    const KelTest::TemporaryFolder second;
    FontGen::WriteFontFiles(FontGen::Rasterize(face, font.pixelSize), first.Path() + "/Fonts/f");
    FontGen::WriteFontFiles(FontGen::Rasterize(face, font.pixelSize), second.Path() + "/f");
    for (const char* extension : {".fbf", ".png"}) {
        const std::vector<std::uint8_t> bytes = GeneratedFiles::Read(first.Path() + "/Fonts/f" + extension);
        EXPECT_EQ(bytes, GeneratedFiles::Read(second.Path() + "/f" + extension)) << extension;
        // Matching the build's files as well shows the build used this same face and size.
        EXPECT_EQ(bytes, GeneratedFiles::Read(BuiltFontPath(font) + extension)) << extension;
    }
}

// Names each instance after its font, such as
// GameFonts/GeneratedFont.GenerationIsDeterministic/titleFont.
INSTANTIATE_TEST_SUITE_P(GameFonts, GeneratedFont, ::testing::ValuesIn(kGameFonts),
                         [](const ::testing::TestParamInfo<FontRow>& info) { return std::string(info.param.name); });

TEST(FontGenerator, MissingFaceIsReportedByName)
{
    // The error must name the missing path, so a failing build points at the face file.
    try {
        FontGen::Rasterize("/nonexistent/NoSuchFace.ttf", 14);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/NoSuchFace.ttf"), std::string::npos) << error.what();
    }
}

TEST(FontGenerator, GlyphFitsOnlyInsideTheCellMargin)
{
    struct Case
    {
        int width, height, topOffset;
        bool fits;
    };
    // A 20-pixel cell leaves 16 pixels inside its 2-pixel margin.
    constexpr Case kCases[] = {
        {16, 16, 0, true},  {16, 10, 6, true}, {17, 10, 0, false}, {10, 10, -1, false},
        {10, 10, 7, false}, {0, 0, -5, true},  {0, 30, 0, true},
    };
    // With 16 usable pixels, a 16 × 16 glyph at top 0 and a 10-high glyph at top 6 (6 + 10 = 16)
    // fit. Width 17, top −1 and a 10-high glyph at top 7 (17) do not. A glyph with zero width or
    // height fits whatever its other size or offset.
    for (const Case& c : kCases) {
        FontGen::GlyphRecord glyph;
        glyph.width = c.width;
        glyph.height = c.height;
        glyph.topOffset = c.topOffset;
        EXPECT_EQ(FontGen::FitsCell(glyph, 20), c.fits) << c.width << " x " << c.height << " at " << c.topOffset;
    }
}

} // namespace
