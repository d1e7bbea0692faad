#include "engine/BitmapFont.h"
#include "engine/FontCache.h"
#include "platform/FileSystem.h"
#include "tests/engine/FontFixtures.h"
#include "tests/support/StderrLines.h"
#include "tests/support/TemporaryFolder.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using Core::SmartPointer;
using Engine::BitmapFont;
using Engine::Glyph;
using EngineTest::FontData;

void ExpectGlyphEq(const Glyph& actual, const Glyph& expected, int index)
{
    EXPECT_EQ(actual.code, expected.code) << index;
    EXPECT_EQ(actual.width, expected.width) << index;
    EXPECT_EQ(actual.advance, expected.advance) << index;
    EXPECT_EQ(actual.height, expected.height) << index;
    EXPECT_EQ(actual.unused1, expected.unused1) << index;
    EXPECT_EQ(actual.unused2, expected.unused2) << index;
    EXPECT_EQ(actual.cellOffset, expected.cellOffset) << index;
    EXPECT_EQ(actual.spacing, expected.spacing) << index;
    EXPECT_EQ(actual.verticalOffset, expected.verticalOffset) << index;
}

// Every field of every record distinct, so a field read from the wrong
// offset shows.
FontData DistinctFont(std::uint32_t skipped)
{
    FontData font;
    font.skippedCount = skipped;
    font.metrics = {101, -102, 103, 104, 105, 106, 107, 108};
    for (int i = 0; i < BitmapFont::kGlyphCount; ++i) {
        Glyph& glyph = font.glyphs[static_cast<std::size_t>(i)];
        glyph.code = static_cast<std::uint16_t>(0x1000 + i);
        glyph.width = 1000 + i;
        glyph.advance = 2000 + i;
        glyph.height = 3000 + i;
        glyph.unused1 = -4000 - i;
        glyph.unused2 = 5000 + i;
        glyph.cellOffset = static_cast<float>(i) + 0.25f;
        glyph.spacing = -6000 - i;
        glyph.verticalOffset = 7000 + i;
    }
    return font;
}

TEST(BitmapFontFile, EveryFieldIsReadFromItsOffset)
{
    const KelTest::TemporaryFolder folder;
    const FontData data = DistinctFont(3);
    const SmartPointer<BitmapFont> font(new BitmapFont(EngineTest::WriteFont(folder, "font", data)));
    EXPECT_EQ(font->GetPath(), folder.Path() + "/font");
    EXPECT_EQ(font->GetMetrics(), data.metrics);
    EXPECT_EQ(font->GetCellSize(), 104);
    EXPECT_EQ(font->GetLineHeight(), 107.0f);
    for (int i = 0; i < BitmapFont::kGlyphCount; ++i) {
        Glyph glyph;
        font->GetGlyph(32 + i, glyph);
        ExpectGlyphEq(glyph, data.glyphs[static_cast<std::size_t>(i)], i);
    }
}

TEST(BitmapFontFile, CharactersOutsideTheTableGiveTheSpace)
{
    const KelTest::TemporaryFolder folder;
    const FontData data = DistinctFont(0);
    const SmartPointer<BitmapFont> font(new BitmapFont(EngineTest::WriteFont(folder, "font", data)));
    for (int character : {31, 0, -1, 128, 200, 1 << 20}) {
        Glyph glyph;
        font->GetGlyph(character, glyph);
        ExpectGlyphEq(glyph, data.glyphs[0], character);
    }
    Glyph last;
    font->GetGlyph(127, last);
    ExpectGlyphEq(last, data.glyphs[95], 127);
}

// A glyph file that cannot be read whole counts as missing: nothing of it is
// taken, and the font still measures.
TEST(BitmapFontFile, UnreadableFileLeavesMetricsAndGlyphsZero)
{
    const std::string whole = EngineTest::GlyphFileBytes(DistinctFont(3));
    ASSERT_EQ(whole.size(), 3306u);
    std::string overPromising = whole;
    overPromising[0] = 4; // four skipped values: the records would end past the file
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"count only", whole.substr(0, 4)},
        {"one byte short", whole.substr(0, whole.size() - 1)},
        {"count past the end", overPromising},
        {"huge count", std::string("\xff\xff\xff\xff", 4) + whole.substr(4)},
    };
    const KelTest::TemporaryFolder folder;
    for (const auto& c : cases) {
        folder.WriteFile("font.fbf", c.bytes);
        const SmartPointer<BitmapFont> font(new BitmapFont(folder.Path() + "/font"));
        EXPECT_EQ(font->GetMetrics(), (std::array<std::int32_t, 8>{})) << c.name;
        for (int i = 0; i < BitmapFont::kGlyphCount; ++i) {
            Glyph glyph;
            font->GetGlyph(32 + i, glyph);
            ExpectGlyphEq(glyph, Glyph{}, i);
        }
        float width = -1.0f;
        float height = -1.0f;
        font->GetTextExtent("Ab \t\r\nc\xe9", width, height);
        EXPECT_TRUE(std::isfinite(width) && std::isfinite(height)) << c.name;
    }
    const SmartPointer<BitmapFont> missing(new BitmapFont(folder.Path() + "/none"));
    EXPECT_EQ(missing->GetMetrics(), (std::array<std::int32_t, 8>{}));
}

// A font is made again for each new cache; one whose glyph file does not
// load is named once, with the reason.
TEST(BitmapFontFile, AGlyphFileThatDoesNotLoadIsNamedOnceWithTheReason)
{
    const KelTest::TemporaryFolder folder;
    folder.WriteFile("short.fbf", EngineTest::GlyphFileBytes(DistinctFont(3)).substr(0, 100));
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"none", "No such file"},
        {"short", "cut short"},
    };
    for (const auto& c : cases) {
        // Asked for in the engine's form, named in the file system's.
        const std::string path = folder.Path() + "/" + c.name;
        testing::internal::CaptureStderr();
        for (int load = 0; load < 2; ++load) {
            const SmartPointer<BitmapFont> font(new BitmapFont(folder.Path() + "\\" + c.name));
            EXPECT_EQ(font->GetMetrics(), (std::array<std::int32_t, 8>{})) << c.name;
        }
        const std::string said = testing::internal::GetCapturedStderr();
        KelTest::ExpectOneLineNaming(said, path + ".fbf", c.reason);
    }
}

TEST(BitmapFontFile, TextExtentFollowsThePenOverLinesAndWhiteSpace)
{
    const KelTest::TemporaryFolder folder;
    const SmartPointer<BitmapFont> font(
        new BitmapFont(EngineTest::WriteFont(folder, "font", EngineTest::LayoutFont())));
    // 'A' lies at (0, 3) 10 x 4 on the first line; 'B' at (13, 6) 9 x 12
    // after it; a line feed adds a 1-wide rectangle 18 high and moves down;
    // white space is a 1-high rectangle on the baseline row (y = 15).
    const struct
    {
        const char* text;
        float width;
        float height;
    } cases[] = {
        {"", 0.0f, 0.0f},
        {"A", 10.0f, 4.0f},
        {"AB", 22.0f, 15.0f},     // B starts at 12 - 1 + 2 = 13
        {"A\nB", 22.0f, 35.0f},   // line feed at x 11, y 20..38; B at 13, 24..36
        {"A\r\nB", 10.0f, 35.0f}, // B back at x 0
        {"A ", 17.0f, 13.0f},     // the space from y 15 to 16
        {"\t", 24.0f, 1.0f},
        {" ", 6.0f, 1.0f},
        {"\rA", 10.0f, 7.0f},     // the running rectangle starts at (0, 0, 0, 0)
    };
    for (const auto& c : cases) {
        float width = -1.0f;
        float height = -1.0f;
        font->GetTextExtent(c.text, width, height);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

TEST(FontCache, OneFontPerNameAsAsked)
{
    Engine::FontCache cache;
    const SmartPointer<BitmapFont> first = cache.GetFont("");
    EXPECT_EQ(cache.GetFont("").Get(), first.Get());
    const std::string path =
        std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
    EXPECT_EQ(first->GetPath(), path);
    EXPECT_EQ(first->GetCellSize(), 21); // the glyph file was read
    const SmartPointer<BitmapFont> byPath = cache.GetFont(path);
    EXPECT_NE(byPath.Get(), first.Get());
    EXPECT_EQ(byPath->GetPath(), path);
    EXPECT_EQ(cache.GetFontCount(), 2);
    cache.Clear();
    EXPECT_EQ(cache.GetFontCount(), 0);
    EXPECT_EQ(first->GetReferenceCount(), 1);
}

// The game's fonts, made at build time beside the test binary.
struct GameFont
{
    const char* name;
    // A text of the levels in this font and the offset that centres it.
    const char* levelText;
    float levelOffset;
};

constexpr GameFont kGameFonts[] = {
    {"DefaultFont", nullptr, 0.0f},
    {"sideText", "You missed the capture point!", 123.0f},
    {"credits", "Level: 1", 44.0f},
    {"timing", "00:00:00", 72.0f},
    {"trackClearTiming", "00:00:00", 89.0f},
    {"titleFont", "Dunehop", 126.0f},
};

// Columns of the page that hold ink of the character's cell.
int InkWidth(const std::string& pagePath, int cellSize, int character)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(pagePath.c_str(), &width, &height, &channels, 4),
                                                           stbi_image_free);
    if (!pixels)
        return -1;
    const int index = character - 32;
    const int left = (index % 10) * cellSize;
    const int top = (index / 10) * cellSize;
    int first = cellSize;
    int last = -1;
    for (int y = top; y < top + cellSize; ++y) {
        for (int x = left; x < left + cellSize; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x);
            if (pixels.get()[pixel * 4 + 3] != 0) {
                first = std::min(first, x - left);
                last = std::max(last, x - left);
            }
        }
    }
    return last - first + 1;
}

TEST(GameFonts, ExtentsMatchTheInkAndCentreTheLevelTexts)
{
    for (const GameFont& game : kGameFonts) {
        const std::string path = BitmapFont::MakeFontPath(game.name);
        const SmartPointer<BitmapFont> font(new BitmapFont(path));
        ASSERT_GT(font->GetCellSize(), 0) << game.name;
        float width = 0.0f;
        float height = 0.0f;
        font->GetTextExtent("H", width, height);
        const std::string nativePage = std::string(PAL::GetExecutableDirectory()) + "/Resources/Fonts/" + game.name +
                                       "/" + game.name + ".png";
        EXPECT_EQ(width, static_cast<float>(InkWidth(nativePage, font->GetCellSize(), 'H'))) << game.name;
        if (!game.levelText)
            continue;
        font->GetTextExtent(game.levelText, width, height);
        EXPECT_NEAR(width, 2.0f * game.levelOffset, 0.1f * 2.0f * game.levelOffset) << game.name;
    }
}

} // namespace
