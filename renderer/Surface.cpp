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

constexpr int kBytesPerPixel = 4;
constexpr int kTestPatternSide = 256;
constexpr long kRawHeaderBytes = 16;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::uint32_t ReadUInt32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

} // namespace

Surface::Surface(const std::string& file)
{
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
        Core::ReportOnce("Picture \"" + file + "\" not loaded: " + failure + "; a test pattern stands in.");
}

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
    format_ = 0;
    width_ = bitmap.width;
    height_ = bitmap.height;
    pitch_ = kBytesPerPixel * bitmap.width;
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * kBytesPerPixel);
    const int stride = pitch_;
    std::uint8_t* out = pixels_.data();
    for (int y = height_ - 1; y >= 0; --y) {
        const std::uint8_t* row = bitmap.rgba.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width_; ++x, out += kBytesPerPixel) {
            const std::uint8_t* pixel = row + x * kBytesPerPixel;
            if (pixel[kAlpha] == 0) {
                const std::array<std::uint8_t, 4> bled = BleedColor(bitmap.rgba.data(), width_, height_, stride, x, y);
                std::copy(bled.begin(), bled.end(), out);
            } else {
                std::copy(pixel, pixel + kBytesPerPixel, out);
            }
        }
    }
}

void Surface::MakeTestPattern()
{
    format_ = 0;
    width_ = kTestPatternSide;
    height_ = kTestPatternSide;
    pitch_ = kBytesPerPixel * kTestPatternSide;
    pixels_.resize(static_cast<std::size_t>(kTestPatternSide) * kTestPatternSide * kBytesPerPixel);
    std::uint8_t* out = pixels_.data();
    for (int y = 0; y < kTestPatternSide; ++y) {
        for (int x = 0; x < kTestPatternSide; ++x, out += kBytesPerPixel) {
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
    failure = "it is no raw surface file: shorter than its header";
    if (std::fread(header, 1, sizeof(header), stream.get()) != sizeof(header))
        return false;
    const std::uint32_t width = ReadUInt32(header + 4);
    const std::uint32_t height = ReadUInt32(header + 8);
    failure = "its raw surface of " + std::to_string(width) + " x " + std::to_string(height) + " pixels ";
    if (width == 0 || height == 0 || width > kMaxRawSurfaceSide || height > kMaxRawSurfaceSide) {
        failure += "has a side of 0 or above " + std::to_string(kMaxRawSurfaceSide);
        return false;
    }
    // The claimed pixels must all be in the file before anything is sized.
    failure += "is cut short";
    const std::int64_t pixelBytes = std::int64_t{width} * height * kBytesPerPixel;
    if (std::fseek(stream.get(), 0, SEEK_END) != 0)
        return false;
    const long fileBytes = std::ftell(stream.get());
    if (fileBytes < 0 || fileBytes - kRawHeaderBytes < pixelBytes ||
        std::fseek(stream.get(), kRawHeaderBytes, SEEK_SET) != 0)
        return false;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pixelBytes));
    if (std::fread(pixels.data(), 1, pixels.size(), stream.get()) != pixels.size())
        return false;
    format_ = static_cast<std::int32_t>(ReadUInt32(header));
    width_ = static_cast<std::int32_t>(width);
    height_ = static_cast<std::int32_t>(height);
    pitch_ = static_cast<std::int32_t>(ReadUInt32(header + 12));
    pixels_ = std::move(pixels);
    return true;
}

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
    if (counted == 0)
        return {own[0], own[1], own[2], own[kAlpha]};
    return {static_cast<std::uint8_t>(sum[0] / counted), static_cast<std::uint8_t>(sum[1] / counted),
            static_cast<std::uint8_t>(sum[2] / counted), 0};
}

} // namespace Renderer
