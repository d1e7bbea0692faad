/*
 * Tests how Renderer::Surface and Renderer::LoadBitmap turn files into pixels. Names ending in an
 * image extension, in any letter case, decode to RGBA and are stored bottom row first, with every
 * fully transparent pixel given the averaged colour of its shown neighbours while its alpha stays
 * 0. Other names, and image names whose bytes fail to decode, are read as raw surface files of
 * format, size, pitch and pixels. Missing, empty or damaged input, and pictures past the size cap,
 * give a fixed 256 by 256 test pattern. The SurfaceFile fixture owns a temporary folder that each
 * test writes its inputs into.
 */
#include "renderer/Bitmap.h"
#include "renderer/Surface.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class SurfaceFile : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const { return folder_.Path() + "/" + name; }

    // The stored bytes of pixel (x, y), y counted from the bottom row.
    static Bytes PixelAt(const Renderer::Surface& surface, int x, int y)
    {
        // Assumes rows packed at width * 4 bytes, as decoded pictures are; in the 256-wide
        // pattern, pixel (3, 5) starts at (5 * 256 + 3) * 4 = 5132.
        const auto* pixel = surface.GetPixels().data() + (static_cast<std::size_t>(y) * surface.GetWidth() + x) * 4;
        return {pixel, pixel + 4};
    }

    // Only the size, pitch, format and two sample pixels of the fallback pattern are pinned.
    static void ExpectTestPattern(const Renderer::Surface& surface)
    {
        EXPECT_EQ(surface.GetWidth(), 256);
        EXPECT_EQ(surface.GetHeight(), 256);
        EXPECT_EQ(surface.GetPitch(), 1024);
        EXPECT_EQ(surface.GetFormat(), 0);
        ASSERT_EQ(surface.GetPixels().size(), 256u * 256u * 4u);
        EXPECT_EQ(PixelAt(surface, 3, 5), (Bytes{6, 6, 6, 255}));
        EXPECT_EQ(PixelAt(surface, 255, 0), (Bytes{255, 255, 255, 255}));
    }

    KelTest::TemporaryFolder folder_;
};

TEST_F(SurfaceFile, TransparentPixelTakesItsNeighboursColourAndKeepsAlphaZero)
{
    // Opaque red, then a transparent green: the green is discarded and the second pixel takes red
    // with alpha 0.
    RendererTest::WritePng(PathOf("a.png"), 2, 1, {255, 0, 0, 255, 0, 255, 0, 0});
    const Renderer::Surface surface(PathOf("a.png"));
    EXPECT_EQ(surface.GetWidth(), 2);
    EXPECT_EQ(surface.GetHeight(), 1);
    // Pitch is width * 4 bytes: 2 pixels give 8.
    EXPECT_EQ(surface.GetPitch(), 8);
    EXPECT_EQ(surface.GetFormat(), 0);
    EXPECT_EQ(surface.GetPixels(), (Bytes{255, 0, 0, 255, 255, 0, 0, 0}));
}

TEST_F(SurfaceFile, BleedAveragesOpaqueNeighboursTruncated)
{
    // Red 10, transparent, red 13: the mean 11.5 becomes 11.
    RendererTest::WritePng(PathOf("a.png"), 3, 1, {10, 0, 0, 255, 99, 98, 97, 0, 13, 0, 0, 255});
    const Renderer::Surface surface(PathOf("a.png"));
    EXPECT_EQ(PixelAt(surface, 1, 0), (Bytes{11, 0, 0, 0}));
}

TEST_F(SurfaceFile, BleedReadsTheSourceNotPixelsAlreadyBled)
{
    // Two transparent pixels side by side: the second sees only the opaque
    // one on its right, whatever the first became.
    RendererTest::WritePng(PathOf("a.png"), 4, 1, {40, 0, 0, 255, 1, 2, 3, 0, 4, 5, 6, 0, 0, 80, 0, 255});
    const Renderer::Surface surface(PathOf("a.png"));
    // Pixel 1 sees opaque red 40 on its left and a transparent pixel on its right, so it takes
    // that red alone.
    EXPECT_EQ(PixelAt(surface, 1, 0), (Bytes{40, 0, 0, 0}));
    EXPECT_EQ(PixelAt(surface, 2, 0), (Bytes{0, 80, 0, 0}));
}

TEST_F(SurfaceFile, WhollyTransparentImageKeepsItsColours)
{
    const Bytes rgba = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    RendererTest::WritePng(PathOf("a.png"), 2, 2, rgba);
    // No shown pixel anywhere, so nothing is bled and each colour stays as written.
    const Renderer::Surface surface(PathOf("a.png"));
    // Bottom row first.
    EXPECT_EQ(surface.GetPixels(), (Bytes{7, 8, 9, 0, 10, 11, 12, 0, 1, 2, 3, 0, 4, 5, 6, 0}));
}

TEST_F(SurfaceFile, RowsAreStoredBottomUp)
{
    RendererTest::WritePng(PathOf("a.png"), 1, 3, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});
    const Renderer::Surface surface(PathOf("a.png"));
    // Written top to bottom as red, green, blue; stored with blue first.
    EXPECT_EQ(surface.GetPixels(), (Bytes{0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255}));
}

TEST_F(SurfaceFile, BmpLayoutsDecodeTopRowFirst)
{
    // Two rows of two pixels: red, green over blue, white.
    const Bytes expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Palette entries and pixel rows are in BMP's blue, green, red byte order: entry 0, {0, 0,
    // 255}, is red.
    const std::vector<std::array<std::uint8_t, 3>> palette = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
    const std::vector<std::vector<std::uint8_t>> indexed = {{0, 1}, {2, 3}};
    const std::vector<std::vector<std::uint8_t>> bgr = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
    const std::vector<std::vector<std::uint8_t>> bgra = {{0, 0, 255, 255, 0, 255, 0, 255},
                                                         {255, 0, 0, 255, 255, 255, 255, 255}};
    // BMPs with a positive height store the bottom row first, so those cases get their rows
    // reversed; a negative height marks top-down rows, written as they stand.
    const auto upsideDown = [](std::vector<std::vector<std::uint8_t>> rows) {
        std::reverse(rows.begin(), rows.end());
        return rows;
    };
    // The first BmpFile argument is the info header size: 40 for the Windows header, 108 and 124
    // for its versions 4 and 5, 12 for OS/2.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"8-bit", RendererTest::BmpFile(40, 2, 2, 8, palette, upsideDown(indexed))},
        {"8-bit top-down", RendererTest::BmpFile(40, 2, -2, 8, palette, indexed)},
        {"24-bit top-down", RendererTest::BmpFile(40, 2, -2, 24, {}, bgr)},
        {"32-bit top-down", RendererTest::BmpFile(40, 2, -2, 32, {}, bgra)},
        {"version 4, 24-bit top-down", RendererTest::BmpFile(108, 2, -2, 24, {}, bgr)},
        {"version 5, 32-bit top-down", RendererTest::BmpFile(124, 2, -2, 32, {}, bgra)},
        {"OS/2 24-bit", RendererTest::BmpFile(12, 2, 2, 24, {}, upsideDown(bgr))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder_.WriteFile("a.bmp", c.bytes);
        const std::optional<Renderer::Bitmap> bitmap = Renderer::LoadBitmap(PathOf("a.bmp"));
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_EQ(bitmap->width, 2);
        EXPECT_EQ(bitmap->height, 2);
        // LoadBitmap hands rows back top first; only Surface turns them bottom-up.
        EXPECT_EQ(bitmap->rgba, expected);
    }
}

TEST_F(SurfaceFile, PalettedBmpNamingAnEntryTheDecoderSkipsIsRefusedAndSaysWhich)
{
    // The decoder reads an OS/2 palette four entries short and never reads
    // entries a Windows palette does not hold: such pixels would come out
    // of memory nobody wrote.
    std::vector<std::array<std::uint8_t, 3>> full(256, {1, 2, 3});
    const std::vector<std::array<std::uint8_t, 3>> sixteen(16, {1, 2, 3});
    const std::vector<std::array<std::uint8_t, 3>> two(2, {1, 2, 3});
    // A pixel-data offset four bytes before the header's end: the decoder
    // counts -1 entries and reads none.
    const auto BadOffset = [](std::string bytes) {
        // Byte 10 is the low byte of the file header's pixel-data offset; after the 14-byte file
        // header and the 40-byte info header, with no palette, that offset would be 54, so 50 is
        // one 4-byte entry short.
        bytes[10] = 50;
        return bytes;
    };
    // Worked cases: an OS/2 256-entry palette read four short holds 252 entries, so index 200
    // loads and 255 does not; a 16-entry one keeps 12, so 4-bit pixel 15 (the third of width 3,
    // from 0xF0) is refused; the 9-wide 1-bit row 0x80, 0x80 uses entry 1, then 0, then 1 again at
    // pixel 8.
    const struct {
        const char* what;
        std::string bytes;
        // Whether LoadBitmap should return a bitmap.
        bool loads;
    } cases[] = {
        {"OS/2 8-bit, low entries", RendererTest::BmpFile(12, 2, 1, 8, full, {{0, 200}}), true},
        {"OS/2 8-bit, entry 255", RendererTest::BmpFile(12, 2, 1, 8, full, {{0, 255}}), false},
        {"OS/2 4-bit, entry 15", RendererTest::BmpFile(12, 3, 1, 4, sixteen, {{0x01, 0xF0}}), false},
        {"Windows 8-bit, entry past a short palette", RendererTest::BmpFile(40, 2, 1, 8, two, {{1, 5}}), false},
        {"Windows 1-bit, both entries", RendererTest::BmpFile(40, 9, 1, 1, two, {{0x80, 0x80}}), true},
        {"Windows 8-bit, palette offset inside the header", BadOffset(RendererTest::BmpFile(40, 1, 1, 8, {}, {{0}})),
         false},
    };
    // A file of its own per case: a picture refused for the same reason
    // again is not named again.
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "p" + std::to_string(number++) + ".bmp";
        folder_.WriteFile(name, c.bytes);
        // Captures standard error so the refusal message can be checked.
        testing::internal::CaptureStderr();
        const std::optional<Renderer::Bitmap> bitmap = Renderer::LoadBitmap(PathOf(name));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bitmap.has_value(), c.loads);
        if (c.loads) {
            // Palette entries {1, 2, 3} are blue, green, red, so the first pixel comes out as red
            // 3, green 2, blue 1.
            EXPECT_EQ(Bytes(bitmap->rgba.begin(), bitmap->rgba.begin() + 4), (Bytes{3, 2, 1, 255}));
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(PathOf(name)), std::string::npos) << said;
            // Exactly one line per refused file.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

TEST_F(SurfaceFile, PictureLargerThanTheCapIsRefusedWithOneLine)
{
    // One pixel wider than kMaxImageSide, a single row of colour 1, 2, 3.
    RendererTest::WriteSolidPng(PathOf("wide.png"), Renderer::kMaxImageSide + 1, 1, 1, 2, 3);
    testing::internal::CaptureStderr();
    const Renderer::Surface surface(PathOf("wide.png"));
    const std::string said = testing::internal::GetCapturedStderr();
    // The refused picture leaves the test pattern, not its own colour.
    ExpectTestPattern(surface);
    EXPECT_NE(said.find(PathOf("wide.png")), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(SurfaceFile, ImageEndingsAreMatchedInAnyCase)
{
    for (const char* name : {"a.png", "b.PNG", "c.Png"}) {
        RendererTest::WriteSolidPng(PathOf(name), 2, 2, 9, 8, 7);
        const Renderer::Surface surface(PathOf(name));
        EXPECT_EQ(surface.GetWidth(), 2) << name;
        EXPECT_EQ(PixelAt(surface, 0, 0), (Bytes{9, 8, 7, 255})) << name;
    }
    // stb_image_write's BMP writer, with an upper-case ending so case matching is tried for .bmp
    // too.
    ASSERT_TRUE(stbi_write_bmp(PathOf("d.BMP").c_str(), 1, 1, 4, Bytes{1, 2, 3, 255}.data()));
    EXPECT_EQ(Renderer::Surface(PathOf("d.BMP")).GetPixels(), (Bytes{1, 2, 3, 255}));
    // JPEG is lossy even at quality 100, hence the tolerance of 2 below.
    ASSERT_TRUE(stbi_write_jpg(PathOf("e.jpg").c_str(), 8, 8, 3, Bytes(8 * 8 * 3, 200).data(), 100));
    const Renderer::Surface jpeg(PathOf("e.jpg"));
    EXPECT_EQ(jpeg.GetWidth(), 8);
    EXPECT_NEAR(jpeg.GetPixels()[0], 200, 2);
}

TEST_F(SurfaceFile, LoadImageRefusesOtherNamesAndLeavesTheSurfaceAlone)
{
    // PNG content under a .jpeg name: LoadImage goes by the ending, not the bytes, so this is
    // refused.
    RendererTest::WriteSolidPng(PathOf("a.jpeg"), 2, 2, 1, 1, 1);
    // Width 4, height 3, format 7; its pitch of 4 * 4 = 16 and its 48 zero bytes must survive both
    // failed loads.
    Renderer::Surface surface(4, 3, 7);
    EXPECT_FALSE(surface.LoadImage(PathOf("a.jpeg")));
    EXPECT_FALSE(surface.LoadImage(PathOf("missing.png")));
    EXPECT_EQ(surface.GetWidth(), 4);
    EXPECT_EQ(surface.GetFormat(), 7);
    EXPECT_EQ(surface.GetPitch(), 16);
    EXPECT_EQ(surface.GetPixels(), Bytes(4 * 3 * 4, 0));
}

TEST_F(SurfaceFile, RawFileReproducesItsFieldsAndBytes)
{
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // A name that is no image name (".jpeg") is read as a raw file.
    folder_.WriteFile("a.jpeg", RendererTest::RawSurfaceBytes(0x01020304, 2, 2, 12, pixels));
    const Renderer::Surface surface(PathOf("a.jpeg"));
    EXPECT_EQ(surface.GetFormat(), 0x01020304);
    EXPECT_EQ(surface.GetWidth(), 2);
    EXPECT_EQ(surface.GetHeight(), 2);
    // The pitch is reported as the file states it: 12, not width * 4 = 8.
    EXPECT_EQ(surface.GetPitch(), 12);
    EXPECT_EQ(surface.GetPixels(), pixels);
}

TEST_F(SurfaceFile, ImageNameThatDoesNotDecodeFallsBackToTheRawFile)
{
    // The bytes are not a PNG, so decoding fails and the raw reader takes the file.
    folder_.WriteFile("a.png", RendererTest::RawSurfaceBytes(0, 1, 1, 4, {5, 6, 7, 8}));
    EXPECT_EQ(Renderer::Surface(PathOf("a.png")).GetPixels(), (Bytes{5, 6, 7, 8}));
}

TEST_F(SurfaceFile, MissingEmptyOrDamagedFilesGiveTheTestPattern)
{
    // A nonexistent name and an empty one both give the pattern.
    ExpectTestPattern(Renderer::Surface(PathOf("missing.jpeg")));
    ExpectTestPattern(Renderer::Surface(""));

    // "pixels missing" is 2 by 2 with 15 bytes, one short of 2 * 2 * 4; "huge" would need 65536 *
    // 65536 * 4 bytes; "side above the limit" carries all 16385 * 4 bytes and is still refused.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"short header", RendererTest::RawSurfaceBytes(0, 1, 1, 4, {}).substr(0, 15)},
        {"width 0", RendererTest::RawSurfaceBytes(0, 0, 1, 0, {1, 2, 3, 4})},
        {"height 0", RendererTest::RawSurfaceBytes(0, 1, 0, 4, {1, 2, 3, 4})},
        {"huge", RendererTest::RawSurfaceBytes(0, 65536, 65536, 262144, {1, 2, 3, 4})},
        {"more pixels than the file holds", RendererTest::RawSurfaceBytes(0, 16384, 16384, 0, {1, 2, 3, 4})},
        {"side above the limit", RendererTest::RawSurfaceBytes(0, 16385, 1, 0, Bytes(16385 * 4, 1))},
        {"pixels missing", RendererTest::RawSurfaceBytes(0, 2, 2, 8, Bytes(15, 1))},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        folder_.WriteFile("damaged.raw", bytes);
        ExpectTestPattern(Renderer::Surface(PathOf("damaged.raw")));
    }
}

TEST_F(SurfaceFile, NamesAreEnginePaths)
{
    std::filesystem::create_directory(PathOf("Sub"));
    RendererTest::WriteSolidPng(PathOf("Sub/Image.png"), 1, 1, 3, 2, 1);
    // Backslashes and a different letter case still find Sub/Image.png on disk.
    const Renderer::Surface surface(folder_.Path() + "\\sub\\IMAGE.png");
    EXPECT_EQ(surface.GetPixels(), (Bytes{3, 2, 1, 255}));
}

TEST(Surface, SizeConstructorGivesZeroPixels)
{
    // Width 3, height 2, format 5: pitch 3 * 4 = 12 and 12 * 2 = 24 zero bytes.
    const Renderer::Surface surface(3, 2, 5);
    EXPECT_EQ(surface.GetFormat(), 5);
    EXPECT_EQ(surface.GetPitch(), 12);
    EXPECT_EQ(surface.GetPixels(), Bytes(24, 0));
}

TEST(Surface, BleedOfACornerCountsOnlyNeighboursInside)
{
    // 2 x 2, top left transparent; the other three are opaque.
    const Bytes source = {0, 0, 0, 0, 30, 0, 0, 255, 60, 0, 0, 1, 90, 3, 0, 255};
    // Corner (0, 0) has three neighbours, the diagonal included: reds 30, 60, 90 average 60,
    // greens 0, 0, 3 give 1, and the pixel with alpha 1 counts as shown; alpha stays 0.
    EXPECT_EQ(Renderer::BleedColor(source.data(), 2, 2, 8, 0, 0), (std::array<std::uint8_t, 4>{60, 1, 0, 0}));
}

// The surface of a decoded picture is its rows bottom-up with every fully
// transparent pixel bled, whether it lies beside a shown pixel (at the
// picture's edges too) or far from any, in rows that are wholly opaque,
// wholly transparent or mixed. The same buffer then takes a smaller picture.
TEST(Surface, PixelsOfAPictureAreItsRowsBottomUpWithTransparentPixelsBled)
{
    Renderer::Bitmap picture{9, 7, {}};
    // Fixed seed, so the picture is the same on every run.
    std::mt19937 random(104);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            for (int c = 0; c < 3; ++c)
                picture.rgba.push_back(static_cast<std::uint8_t>(random()));
            const bool opaqueRow = y == 2;
            const bool clearRow = y == 4 || y == 5;
            // Row 2 is wholly shown, rows 4 and 5 wholly transparent, other pixels shown about one
            // in four, and the bottom-right corner (8, 6) is always shown.
            const bool shown = opaqueRow || (!clearRow && random() % 4 == 0) || (x == 8 && y == 6);
            // Shown pixels get alpha 1 to 255, never 0, so only unshown ones are bled.
            picture.rgba.push_back(shown ? static_cast<std::uint8_t>(1 + random() % 255) : 0);
        }
    }
    // The reference output: rows from height - 1 down, shown pixels copied, transparent ones bled
    // from the original bitmap and never from bled output.
    const auto expected = [](const Renderer::Bitmap& bitmap) {
        Bytes pixels;
        const int stride = bitmap.width * 4;
        for (int y = bitmap.height - 1; y >= 0; --y) {
            for (int x = 0; x < bitmap.width; ++x) {
                const std::uint8_t* pixel = &bitmap.rgba[static_cast<std::size_t>(y) * stride + x * 4];
                if (pixel[3] != 0) {
                    pixels.insert(pixels.end(), pixel, pixel + 4);
                    continue;
                }
                const auto bled = Renderer::BleedColor(bitmap.rgba.data(), bitmap.width, bitmap.height, stride, x, y);
                pixels.insert(pixels.end(), bled.begin(), bled.end());
            }
        }
        return pixels;
    };
    Bytes pixels;
    Renderer::ToSurfacePixels(picture, pixels);
    EXPECT_EQ(pixels, expected(picture));
    EXPECT_EQ(Renderer::Surface::FromBitmap(picture)->GetPixels(), expected(picture));

    // Reusing pixels: the 9 by 7 output must be replaced, leaving exactly 8 bytes; the transparent
    // 7, 7, 7 takes red 200 with alpha 0.
    const Renderer::Bitmap smaller{2, 1, {200, 0, 0, 255, 7, 7, 7, 0}};
    Renderer::ToSurfacePixels(smaller, pixels);
    EXPECT_EQ(pixels, (Bytes{200, 0, 0, 255, 200, 0, 0, 0}));
}

} // namespace
