#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Renderer {

// A decoded picture: rows top to bottom, 4 bytes per pixel in the order R, G,
// B, A, no padding.
struct Bitmap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A pixel's bytes, and the index of its alpha among them.
inline constexpr int kChannels = 4;
inline constexpr int kAlpha = 3;

// Largest side, and largest pixel count, of a picture taken from a file. A
// few compressed bytes can claim a picture of any size; these keep a damaged
// or hostile file from making us allocate what it claims.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = std::int64_t{4096} * 4096;

// Whether a name ends in ".PNG", ".BMP" or ".JPG", in any case. Other names,
// ".JPEG" ones too, are no image files here.
bool IsImageFileName(const std::string& file);

// Decodes a PNG, BMP or JPEG file at an engine path (see Core::NativePath).
// Nothing when the name is no image file name, the file cannot be read or
// decoded, or the picture is larger than the limits above; but for the first,
// the file and the reason are named once on stderr.
std::optional<Bitmap> LoadBitmap(const std::string& file);

// The picture resampled to width x height, each channel weighted by alpha,
// edges clamped.
Bitmap ResizeBitmap(const Bitmap& source, int width, int height);

} // namespace Renderer
