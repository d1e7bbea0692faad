#include "renderer/Bitmap.h"

#include "core/NativePath.h"
#include "core/String.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <array>
#include <cstdio>
#include <memory>

namespace Renderer {

namespace {

constexpr std::array<const char*, 3> kImageEndings = {".PNG", ".BMP", ".JPG"};

constexpr int kChannels = 4;
constexpr int kAlphaChannel = 3;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct PixelsFree
{
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

bool SizeAccepted(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           std::int64_t{width} * height <= kMaxImagePixels;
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
    std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(Core::NativePath(file).c_str(), "rb"));
    if (!stream)
        return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header alone first: the size is checked before anything is decoded.
    if (!stbi_info_from_file(stream.get(), &width, &height, &channels) || !SizeAccepted(width, height))
        return std::nullopt;
    std::unique_ptr<stbi_uc, PixelsFree> pixels(
        stbi_load_from_file(stream.get(), &width, &height, &channels, kChannels));
    if (!pixels || !SizeAccepted(width, height))
        return std::nullopt;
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
                               height, 0, kChannels, kAlphaChannel, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    return result;
}

} // namespace Renderer
