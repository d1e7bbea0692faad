#include "renderer/Bitmap.h"

#include "core/NativePath.h"
#include "core/RegularFile.h"
#include "core/ReportOnce.h"
#include "core/String.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Renderer {

namespace {

constexpr std::array<const char*, 3> kImageEndings = {".PNG", ".BMP", ".JPG"};

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct PixelsFree
{
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

bool TooLarge(std::int64_t width, std::int64_t height)
{
    return width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels;
}

// Says on stderr why a picture file gives no picture, once per file and
// reason: a texture is loaded again at every level that uses it.
void ReportRefused(const std::string& file, const std::string& why)
{
    // In the file system's form, as the reasons name it.
    Core::ReportOnce("Picture \"" + Core::NativePath(file) + "\" not loaded: " + why + ".");
}

// The decoder's own words, or ours when it has none.
std::string DecoderFailure()
{
    const char* reason = stbi_failure_reason();
    return reason ? std::string("the decoder says \"") + reason + "\"" : "it does not decode";
}

std::uint32_t LittleEndian(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// stb_image reads a BMP's palette into a table it does not clear: only the
// entries it counts from the pixel-data offset are written, and for an OS/2
// header that count comes out four entries short. Whether every pixel of an
// uncompressed 1, 4 or 8-bit BMP names an entry it wrote; true for any other
// file, which the decoder judges alone. The file is read from its start and
// left at an unknown position.
bool PaletteCoversPixels(std::FILE* stream)
{
    constexpr int kFileHeaderBytes = 14;
    constexpr int kOs2HeaderBytes = 12;
    constexpr int kMaxPaletteEntries = 256;
    std::array<std::uint8_t, kFileHeaderBytes + 16> header{};
    if (std::fseek(stream, 0, SEEK_SET) != 0 || std::fread(header.data(), 1, header.size(), stream) != header.size()
        || header[0] != 'B' || header[1] != 'M')
        return true;
    const auto offset = static_cast<std::int32_t>(LittleEndian(&header[10], 4));
    const auto headerBytes = static_cast<std::int32_t>(LittleEndian(&header[14], 4));
    const bool os2 = headerBytes == kOs2HeaderBytes;
    const std::uint8_t* sizes = &header[18];
    // OS/2 sizes are unsigned 16-bit; Windows ones signed 32-bit, a negative
    // height storing the rows top to bottom.
    const int sizeBytes = os2 ? 2 : 4;
    const auto readSize = [&](const std::uint8_t* bytes) -> std::int64_t {
        const std::uint32_t value = LittleEndian(bytes, sizeBytes);
        return os2 ? std::int64_t{value} : std::int64_t{static_cast<std::int32_t>(value)};
    };
    const std::int64_t width = readSize(sizes);
    const std::int64_t height = std::abs(readSize(sizes + sizeBytes));
    const std::uint32_t bits = LittleEndian(sizes + 2 * sizeBytes + 2, 2);
    if (bits != 1 && bits != 4 && bits != 8)
        return true;
    // The decoder's own count, to the letter: for OS/2 it takes 24 header
    // bytes off where there are 12.
    constexpr int kDecoderOs2HeaderBytes = 24;
    const std::int32_t entries = os2 ? (offset - kFileHeaderBytes - kDecoderOs2HeaderBytes) / 3
                                     : (offset - kFileHeaderBytes - headerBytes) >> 2;
    if (entries == 0 || entries > kMaxPaletteEntries || entries >= (1 << bits) || width <= 0 || TooLarge(width, height))
        return true;
    if (entries < 0 || std::fseek(stream, offset, SEEK_SET) != 0)
        return false;
    const std::int64_t rowBytes = (width * bits + 7) / 8;
    std::vector<std::uint8_t> row(static_cast<std::size_t>((rowBytes + 3) / 4 * 4));
    for (std::int64_t y = 0; y < height; ++y) {
        // Bytes past the end read as zero, as they do in the decoder.
        std::fill(row.begin(), row.end(), 0);
        if (std::fread(row.data(), 1, row.size(), stream) != row.size())
            std::clearerr(stream);
        for (std::int64_t x = 0; x < width; ++x) {
            const std::int64_t bit = x * bits;
            const int shift = static_cast<int>(8 - bits - bit % 8);
            const int index = row[static_cast<std::size_t>(bit / 8)] >> shift & ((1 << bits) - 1);
            if (index >= entries)
                return false;
        }
    }
    return true;
}

} // namespace

bool IsImageFileName(const std::string& file)
{
    const Core::String upper = Core::String(file).ToUpper();
    for (const char* ending : kImageEndings) {
        if (upper.EndsWith(ending))
            return true;
    }
    return false;
}

std::optional<Bitmap> LoadBitmap(const std::string& file)
{
    if (!IsImageFileName(file))
        return std::nullopt;
    Core::FileError error;
    std::unique_ptr<std::FILE, FileCloser> stream(Core::OpenRegularFile(Core::NativePath(file), &error));
    if (!stream) {
        ReportRefused(file, error.message);
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header alone first: the size is checked before anything is
    // decoded. A BMP stored top row first reports a negative height.
    if (!stbi_info_from_file(stream.get(), &width, &height, &channels)) {
        ReportRefused(file, DecoderFailure());
        return std::nullopt;
    }
    const std::int64_t rows = std::abs(std::int64_t{height});
    if (width <= 0 || rows == 0) {
        ReportRefused(file, "it has no pixels");
        return std::nullopt;
    }
    if (TooLarge(width, rows)) {
        ReportRefused(file, std::to_string(width) + " x " + std::to_string(rows) + " pixels is more than "
                                + std::to_string(kMaxImageSide) + " a side or " + std::to_string(kMaxImagePixels)
                                + " in all");
        return std::nullopt;
    }
    if (!PaletteCoversPixels(stream.get())) {
        ReportRefused(file, "its pixels name palette entries that the decoder does not read");
        return std::nullopt;
    }
    std::unique_ptr<stbi_uc, PixelsFree> pixels;
    if (std::fseek(stream.get(), 0, SEEK_SET) == 0)
        pixels.reset(stbi_load_from_file(stream.get(), &width, &height, &channels, kChannels));
    if (!pixels || width <= 0 || height <= 0 || TooLarge(width, height)) {
        ReportRefused(file, DecoderFailure());
        return std::nullopt;
    }
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * kChannels);
    return bitmap;
}

Bitmap ResizeBitmap(const Bitmap& source, int width, int height)
{
    Bitmap result;
    result.width = width;
    result.height = height;
    result.rgba.resize(static_cast<std::size_t>(width) * height * kChannels);
    stbir_resize_uint8_generic(source.rgba.data(), source.width, source.height, 0, result.rgba.data(), width,
                               height, 0, kChannels, kAlpha, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    return result;
}

} // namespace Renderer
