/*
 * Fills a Surface's pixel rectangle, four bytes per pixel, from a decoded image, a raw surface
 * file or a generated test pattern. The file constructor tries the decoder first, then the raw
 * format, then the pattern; FromUndecodedFile skips the decoder. ToSurfacePixels copies a bitmap's
 * rows last row first. Each fully transparent pixel next to a visible one takes the average colour
 * of its visible neighbours from BleedColor, so filtering at a sprite's edge blends toward those
 * neighbours and not toward the hidden colour. A raw file's claimed size is checked against the
 * file's length before any buffer is sized.
 */
#include "renderer/Surface.h"

#include "core/NativePath.h"
#include "core/RegularFile.h"
#include "core/ReportOnce.h"
#include "renderer/Bitmap.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace Renderer {

namespace {

// Pitch, the test pattern and the bitmap conversion all use this pixel size; a raw file's pitch
// comes from its header.
constexpr int kBytesPerPixel = 4;
constexpr int kTestPatternSide = 256;
// The raw header is four little-endian 32-bit words: format at 0, width at 4, height at 8, pitch
// at 12. The pixels follow.
constexpr long kRawHeaderBytes = 16;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The bytes are little-endian whatever the host's order: 01 02 00 00 reads as 0x0201, which is
// 513.
std::uint32_t ReadUInt32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

} // namespace

Surface::Surface(const std::string& file)
{
    // When the decoder fails, the raw format and then the test pattern are tried.
    if (!LoadImage(file))
        LoadRawFileOrTestPattern(file);
}

Core::SmartPointer<Surface> Surface::FromUndecodedFile(const std::string& file)
{
    Core::SmartPointer<Surface> surface(new Surface());
    surface->LoadRawFileOrTestPattern(file);
    return surface;
}

void Surface::LoadRawFileOrTestPattern(const std::string& file)
{
    // An empty name goes straight to the pattern, and no report is made.
    if (file.empty()) {
        MakeTestPattern();
        return;
    }
    std::string failure;
    if (LoadRawFile(file, failure))
        return;
    MakeTestPattern();
    // An image file's name was said with the decoder's reason.
    if (!IsImageFileName(file))
        Core::ReportOnce("Picture \"" + Core::NativePath(file) + "\" not loaded: " + failure + "; a test pattern stands in.");
}

// The pixels start zeroed: 100 x 50 gives a pitch of 400 and 20000 bytes.
Surface::Surface(int width, int height, int format)
    : format_(format)
    , width_(width)
    , height_(height)
    , pitch_(kBytesPerPixel * width)
    , pixels_(static_cast<std::size_t>(width) * height * kBytesPerPixel)
{
}

bool Surface::LoadImage(const std::string& file)
{
    const std::optional<Bitmap> bitmap = LoadBitmap(file);
    if (!bitmap)
        return false;
    SetBitmap(*bitmap);
    return true;
}

Core::SmartPointer<Surface> Surface::FromBitmap(const Bitmap& bitmap)
{
    Core::SmartPointer<Surface> surface(new Surface());
    surface->SetBitmap(bitmap);
    return surface;
}

void Surface::SetBitmap(const Bitmap& bitmap)
{
    // Format 0 is also what the test pattern sets; any other format comes only from a raw file's
    // header.
    format_ = 0;
    width_ = bitmap.width;
    height_ = bitmap.height;
    pitch_ = kBytesPerPixel * bitmap.width;
    ToSurfacePixels(bitmap, pixels_);
}

void Surface::MakeTestPattern()
{
    format_ = 0;
    width_ = kTestPatternSide;
    height_ = kTestPatternSide;
    pitch_ = kBytesPerPixel * kTestPatternSide;
    // That is 256 x 256 x 4 = 262144 bytes.
    pixels_.resize(static_cast<std::size_t>(kTestPatternSide) * kTestPatternSide * kBytesPerPixel);
    std::uint8_t* out = pixels_.data();
    for (int y = 0; y < kTestPatternSide; ++y) {
        for (int x = 0; x < kTestPatternSide; ++x, out += kBytesPerPixel) {
            // Both coordinates are below 256, so the XOR fits a byte: x = 5 and y = 3 give grey 6.
            const auto grey = static_cast<std::uint8_t>(x ^ y);
            out[0] = grey;
            out[1] = grey;
            out[2] = grey;
            out[3] = 255;
        }
    }
}

bool Surface::LoadRawFile(const std::string& file, std::string& failure)
{
    Core::FileError error;
    std::unique_ptr<std::FILE, FileCloser> stream(Core::OpenRegularFile(Core::NativePath(file), &error));
    if (!stream) {
        failure = error.message;
        return false;
    }
    std::uint8_t header[kRawHeaderBytes];
    // The message is set before each check, and later steps append to it, so an early return
    // leaves the reason of the step that failed.
    failure = "it is no raw surface file: shorter than its header";
    if (std::fread(header, 1, sizeof(header), stream.get()) != sizeof(header))
        return false;
    const std::uint32_t width = ReadUInt32(header + 4);
    const std::uint32_t height = ReadUInt32(header + 8);
    failure = "its raw surface of " + std::to_string(width) + " x " + std::to_string(height) + " pixels ";
    // Both sides are bounded before the byte count is formed from them.
    if (width == 0 || height == 0 || width > kMaxRawSurfaceSide || height > kMaxRawSurfaceSide) {
        failure += "has a side of 0 or above " + std::to_string(kMaxRawSurfaceSide);
        return false;
    }
    // The claimed pixels must all be in the file before anything is sized.
    failure += "is cut short";
    // Width is widened first, so the product is taken in 64 bits: 4096 x 4096 x 4 = 67108864.
    const std::int64_t pixelBytes = std::int64_t{width} * height * kBytesPerPixel;
    if (std::fseek(stream.get(), 0, SEEK_END) != 0)
        return false;
    const long fileBytes = std::ftell(stream.get());
    // Trailing bytes past the pixels are allowed, and ftell's negative error result is rejected.
    // The seek back to byte 16 puts the stream at the first pixel.
    if (fileBytes < 0 || fileBytes - kRawHeaderBytes < pixelBytes ||
        std::fseek(stream.get(), kRawHeaderBytes, SEEK_SET) != 0)
        return false;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pixelBytes));
    if (std::fread(pixels.data(), 1, pixels.size(), stream.get()) != pixels.size())
        return false;
    // The members change only after every pixel has been read, so a failure leaves the surface as
    // it was. The pitch is the header's word as given.
    format_ = static_cast<std::int32_t>(ReadUInt32(header));
    width_ = static_cast<std::int32_t>(width);
    height_ = static_cast<std::int32_t>(height);
    pitch_ = static_cast<std::int32_t>(ReadUInt32(header + 12));
    pixels_ = std::move(pixels);
    return true;
}

void ToSurfacePixels(const Bitmap& bitmap, std::vector<std::uint8_t>& pixels)
{
    const int width = bitmap.width;
    const int height = bitmap.height;
    // The bitmap's RGBA rows are read as tightly packed, width x 4 bytes each.
    const std::size_t stride = static_cast<std::size_t>(width) * kBytesPerPixel;
    pixels.resize(stride * static_cast<std::size_t>(height));
    const std::uint8_t* source = bitmap.rgba.data();
    // Per column, whether the pixel of a row is not fully transparent, for
    // the row above, the row and the row below, with a column of none at each
    // side; and whether any of the three is. Most transparent pixels of a
    // sprite have no such neighbour and keep their own colour, as the bleed
    // would give them, without its look at each neighbour.
    const std::size_t columns = static_cast<std::size_t>(width) + 2;
    // Pixel column x sits at index x + 1; indices 0 and width + 1 stay 0 as the empty side
    // columns.
    std::vector<std::uint8_t> above(columns, 0);
    std::vector<std::uint8_t> here(columns, 0);
    std::vector<std::uint8_t> below(columns, 0);
    std::vector<std::uint8_t> near(columns, 0);
    // Row y's flags (none above the top row), and the count of those set.
    const auto readRow = [&](int y, std::vector<std::uint8_t>& shown) {
        std::size_t count = 0;
        if (y < 0) {
            std::fill(shown.begin(), shown.end(), 0);
            return count;
        }
        const std::uint8_t* alpha = source + static_cast<std::size_t>(y) * stride + kAlpha;
        for (std::size_t x = 1; x + 1 < columns; ++x, alpha += kBytesPerPixel) {
            shown[x] = *alpha != 0 ? 1 : 0;
            count += shown[x];
        }
        return count;
    };
    // Work starts at the last row: below begins all zero, and for a one-row bitmap above reads row
    // -1 and is zero too.
    std::size_t shownHere = readRow(height - 1, here);
    std::size_t shownAbove = readRow(height - 2, above);
    std::uint8_t* out = pixels.data();
    for (int y = height - 1; y >= 0; --y, out += stride) {
        const std::uint8_t* row = source + static_cast<std::size_t>(y) * stride;
        // A row whose every pixel is visible has nothing to bleed and is copied in one piece.
        if (shownHere == static_cast<std::size_t>(width)) {
            std::copy(row, row + stride, out);
        } else {
            // near at index x covers pixel column x - 1 in all three rows.
            for (std::size_t x = 0; x < columns; ++x)
                near[x] = above[x] | here[x] | below[x];
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * kBytesPerPixel;
                std::uint8_t* to = out + static_cast<std::size_t>(x) * kBytesPerPixel;
                // beside[0], [1] and [2] are pixel columns x - 1, x and x + 1, the 3 x 3 block
                // around the pixel; for x = 0, beside[0] is the empty side column.
                const std::uint8_t* beside = &near[static_cast<std::size_t>(x)];
                // The pixel's own flag is 0 here because it is transparent, so only its eight
                // neighbours can set the test.
                if (pixel[kAlpha] == 0 && (beside[0] | beside[1] | beside[2]) != 0) {
                    const std::array<std::uint8_t, 4> bled =
                        BleedColor(source, width, height, static_cast<int>(stride), x, y);
                    std::copy(bled.begin(), bled.end(), to);
                } else {
                    std::copy(pixel, pixel + kBytesPerPixel, to);
                }
            }
        }
        // One row up: the row becomes the one below, the row above the row.
        below.swap(here);
        // The two swaps turn the buffers without copying; the buffer that was below ends in above
        // and is overwritten next.
        here.swap(above);
        shownHere = shownAbove;
        // The new row is y - 1, so its row above is y - 2; at y = 1 this reads row -1 and clears
        // the flags.
        shownAbove = readRow(y - 2, above);
    }
}

// Averages the RGB of the visible neighbours, giving alpha 0. Two visible neighbours (200, 0, 0)
// and (100, 50, 0) give (150, 25, 0, 0), with each division truncated.
std::array<std::uint8_t, 4> BleedColor(const std::uint8_t* source, int width, int height, int stride, int x,
                                       int y)
{
    // The eight neighbours, clockwise from the top left (rows top-down).
    constexpr int kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    float sum[3] = {0.0f, 0.0f, 0.0f};
    int counted = 0;
    for (const auto& offset : kNeighbours) {
        const int nx = x + offset[0];
        const int ny = y + offset[1];
        // Neighbours outside the image are skipped, so a corner pixel has at most three.
        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            continue;
        const std::uint8_t* neighbour = source + static_cast<std::size_t>(ny) * stride + nx * kBytesPerPixel;
        if (neighbour[kAlpha] == 0)
            continue;
        for (int channel = 0; channel < 3; ++channel)
            sum[channel] += neighbour[channel];
        ++counted;
    }
    const std::uint8_t* own = source + static_cast<std::size_t>(y) * stride + x * kBytesPerPixel;
    // With no visible neighbour, the pixel keeps its own colour and alpha.
    if (counted == 0)
        return {own[0], own[1], own[2], own[kAlpha]};
    return {static_cast<std::uint8_t>(sum[0] / counted), static_cast<std::uint8_t>(sum[1] / counted),
            static_cast<std::uint8_t>(sum[2] / counted), 0};
}

} // namespace Renderer
