/*
 * Builds ICO files in memory and checks the icon reader and the window's icon loading against
 * them. Put16 and Put32 write little-endian fields. Png encodes an image through stb_image_write,
 * and Dib writes a 32-bit bitmap entry; both take every pixel from ColourAt, so any pixel read
 * back can be compared. Ico puts entries behind a directory whose count, sizes and offsets can be
 * overridden. BrokenIcons lists malformed files that ReadIcon and Window::SetIcon must both
 * refuse.
 */
#include "platform/IconReader.h"
#include "platform/Window.h"

#include "tests/support/StderrLines.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stb_image_write.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;
using Rgba = std::array<std::uint8_t, 4>;

void Put16(Bytes& out, std::uint32_t value)
{
    // Low byte first.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(Bytes& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The colour of pixel (x, y), counted from the top-left, in the test images.
Rgba ColourAt(int x, int y)
{
    // Every pixel differs from its neighbours. (1, 2) gives 11, 102, 200, 18, so a flipped or
    // transposed image reads back different colours.
    return {static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(100 + y), 200, static_cast<std::uint8_t>(x * 16 + y)};
}

Bytes Png(int width, int height)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba colour = ColourAt(x, y);
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
    }
    Bytes png;
    // Four channels with a stride of width * 4 bytes. The callback appends each chunk the encoder
    // hands over to png.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<Bytes*>(context)->append(static_cast<char*>(data), size); },
        &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

// A BITMAPINFOHEADER with the doubled height, BGRA rows bottom-up, then the
// AND mask.
Bytes Dib(int width, int height, int heightField)
{
    Bytes dib;
    // Header size 40, width, height field, one plane, 32 bits per pixel, then six zero fields.
    Put32(dib, 40);
    Put32(dib, static_cast<std::uint32_t>(width));
    Put32(dib, static_cast<std::uint32_t>(heightField));
    Put16(dib, 1);
    Put16(dib, 32);
    for (int i = 0; i < 6; ++i)
        Put32(dib, 0);
    // Rows are written from the bottom up, so a reader that does not flip them would show
    // ColourAt(0, height - 1) at the top-left.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgba colour = ColourAt(x, y);
            // Blue, green, red, alpha.
            dib += {static_cast<char>(colour[2]), static_cast<char>(colour[1]), static_cast<char>(colour[0]),
                    static_cast<char>(colour[3])};
        }
    }
    // The mask takes one bit per pixel, with each row padded to 32 bits. Width 4 gives 4 bytes per
    // row, 12 bytes for height 3.
    dib.append(static_cast<std::size_t>((width + 31) / 32 * 4 * height), '\0');
    return dib;
}

Bytes Dib(int width, int height)
{
    // The height field counts the colour rows plus the mask rows, so it is twice the image height.
    return Dib(width, height, 2 * height);
}

struct IcoEntry
{
    Bytes data;
    // Overrides of the directory fields, to break them.
    std::int64_t size = -1;
    // Negative, the default, keeps the real data size and the computed offset.
    std::int64_t offset = -1;
};

Bytes Ico(const std::vector<IcoEntry>& entries, int count = -1)
{
    Bytes ico;
    // Reserved 0, type 1, then the entry count.
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, static_cast<std::uint32_t>(count >= 0 ? count : static_cast<int>(entries.size())));
    // The first entry's data follows the 6-byte header and 16 bytes of directory per entry: 38 for
    // two entries.
    std::size_t offset = 6 + 16 * entries.size();
    for (const IcoEntry& entry : entries) {
        // Width, height, colour count and reserved bytes are all written as zero, followed by
        // planes 1 and 32 bits.
        ico += {0, 0, 0, 0};
        Put16(ico, 1);
        Put16(ico, 32);
        Put32(ico, static_cast<std::uint32_t>(entry.size >= 0 ? entry.size : static_cast<std::int64_t>(entry.data.size())));
        Put32(ico, static_cast<std::uint32_t>(entry.offset >= 0 ? entry.offset : static_cast<std::int64_t>(offset)));
        offset += entry.data.size();
    }
    for (const IcoEntry& entry : entries)
        ico += entry.data;
    return ico;
}

std::optional<PAL::IconImage> Read(const Bytes& bytes)
{
    return PAL::ReadIcon({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

Rgba PixelOf(const PAL::IconImage& image, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

// The largest image by area is chosen whatever its format or position. 6x5 beats 4x4, and 7x3 (21)
// beats 2x2 and 3x3.
TEST(IconReader, ReadsPngAndDibEntriesTopRowFirst)
{
    const struct
    {
        const char* name;
        Bytes ico;
        int width;
        int height;
    } cases[] = {
        {"png", Ico({{Png(5, 3)}}), 5, 3},
        {"dib", Ico({{Dib(4, 3)}}), 4, 3},
        {"largest of dib, png", Ico({{Dib(4, 4)}, {Png(6, 5)}}), 6, 5},
        {"largest of png, dib", Ico({{Png(2, 2)}, {Dib(7, 3)}, {Png(3, 3)}}), 7, 3},
    };
    for (const auto& c : cases) {
        const std::optional<PAL::IconImage> image = Read(c.ico);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, c.width) << c.name;
        EXPECT_EQ(image->height, c.height) << c.name;
        ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4)) << c.name;
        EXPECT_EQ(PixelOf(*image, 0, 0), ColourAt(0, 0)) << c.name;
        EXPECT_EQ(PixelOf(*image, c.width - 1, c.height - 1), ColourAt(c.width - 1, c.height - 1)) << c.name;
        EXPECT_EQ(PixelOf(*image, 1, 2), ColourAt(1, 2)) << c.name;
    }
}

// A PNG whose header claims a size it does not have.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height)
{
    Bytes png = Png(2, 2);
    // The IHDR data follows the signature, the chunk length and the type.
    for (int i = 0; i < 4; ++i) {
        // The 8-byte signature, 4-byte length and 4-byte type put IHDR's width at bytes 16–19 and
        // its height at 20–23, most significant byte first.
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

// A PNG whose first chunk after the header (the image data) claims more bytes
// than the file has; the decoder would size a buffer from the claim.
Bytes PngWithLongDataChunk()
{
    Bytes png = Png(4, 4);
    // The signature (8 bytes) and the whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC = 25)
    // come first. The next chunk's length therefore starts at 33 and its type at 37, which the
    // check confirms is IDAT before the length is overwritten.
    constexpr std::size_t kDataChunkLength = 8 + 25;
    EXPECT_EQ(png.substr(kDataChunkLength + 4, 4), "IDAT");
    png.replace(kDataChunkLength, 4, "\x7E\x12\x00\x9E", 4);
    return png;
}

std::vector<std::pair<const char*, Bytes>> BrokenIcons()
{
    // "dib pixels cut short" keeps the 40-byte header and only 8 pixel bytes. "not an icon" swaps
    // in a header whose type word is 2 instead of 1.
    const Bytes dib = Dib(2, 2);
    return {
        {"empty", ""},
        {"header only", Ico({}, 1)},
        {"no entries", Ico({})},
        {"count 1000 with one entry", Ico({{dib}}, 1000)},
        {"entry offset past the end", Ico({{dib, -1, 100000}})},
        {"entry size 0x7FFFFFFF", Ico({{dib, 0x7FFFFFFF}})},
        {"entry size 0", Ico({{dib, 0}})},
        {"dib negative height", Ico({{Dib(2, 2, -4)}})},
        {"dib zero height", Ico({{Dib(2, 2, 0)}})},
        {"dib height 1 (no colour rows)", Ico({{Dib(2, 2, 1)}})},
        {"dib wider than the cap", Ico({{Dib(1025, 1)}})},
        {"dib pixels cut short", Ico({{dib.substr(0, 40 + 8)}})},
        {"png claiming 100000x100000", Ico({{PngClaiming(100000, 100000)}})},
        {"png truncated", Ico({{Png(4, 4).substr(0, 40)}})},
        {"png chunk longer than the file", Ico({{PngWithLongDataChunk()}})},
        {"not an icon", Bytes("\0\0\2\0\1\0", 6) + Ico({{dib}}).substr(6)},
    };
}

TEST(IconReader, RefusesBrokenFiles)
{
    for (const auto& [name, bytes] : BrokenIcons())
        EXPECT_FALSE(Read(bytes)) << name;
}

TEST(IconReader, WindowGetsTheIconOnlyFromAGoodFile)
{
    KelTest::TemporaryFolder folder;
    PAL::Window window(64, 64);
    ASSERT_NE(window.GetHandle(), nullptr);

    folder.WriteFile("GameIcon/GameIcon.ico", Ico({{Png(32, 32)}}));
    // Written as "GameIcon/GameIcon.ico", but loaded through backslashes and other letter cases.
    // The name the window keeps is the one passed here.
    window.SetIcon(folder.Path() + "\\gameicon\\GAMEICON.ico");
    EXPECT_TRUE(window.HasIcon());
    EXPECT_EQ(window.GetIconFileName(), folder.Path() + "\\gameicon\\GAMEICON.ico");

    // The good icon loaded above must be dropped by the first broken file, and each later broken
    // file must leave the window without an icon.
    for (const auto& [name, bytes] : BrokenIcons()) {
        folder.WriteFile("broken.ico", bytes);
        window.SetIcon(folder.Path() + "/broken.ico");
        EXPECT_FALSE(window.HasIcon()) << name;
    }
    // Opening a FIFO for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo((folder.Path() + "/fifo.ico").c_str(), 0600), 0);
    // Each icon that does not load is named once, with the reason.
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {{"missing.ico", "No such file"}, {"fifo.ico", "not a regular file"}};
    for (const auto& c : cases) {
        const std::string path = folder.Path() + "/" + c.name;
        testing::internal::CaptureStderr();
        window.SetIcon(path);
        // The second load of the same failing path must add no second line.
        window.SetIcon(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(window.HasIcon()) << c.name;
        KelTest::ExpectOneLineNaming(said, path, c.reason);
    }
}

} // namespace
