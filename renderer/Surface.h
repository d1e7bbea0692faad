#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Renderer {

struct Bitmap;

// Largest side of a surface read from a raw surface file.
constexpr int kMaxRawSurfaceSide = 16384;

// A picture in memory as OpenGL takes it: 4 bytes per pixel in the order R,
// G, B, A, rows bottom-up (the first row in memory is the picture's bottom
// row), no padding. Every image reaches OpenGL as a surface.
class Surface : public Core::Object
{
public:
    // The picture of a file: the decoded image when the name is a PNG, BMP or
    // JPEG file name and it decodes; else, for a non-empty name, the file read
    // as a raw surface file; else the test pattern. Never fails.
    explicit Surface(const std::string& file);
    // format as given, pixels all zero.
    Surface(int width, int height, int format);

    // Decodes an image file into this surface (format 0). False, leaving the
    // surface unchanged, when the name has none of the image endings or the
    // file does not decode.
    bool LoadImage(const std::string& file);
    // A new surface (format 0) of a decoded picture.
    static Core::SmartPointer<Surface> FromBitmap(const Bitmap& bitmap);
    // What the file constructor gives for a file that holds no decodable
    // picture: the raw surface file or the test pattern.
    static Core::SmartPointer<Surface> FromUndecodedFile(const std::string& file);
    // 256 x 256 grey pattern: the pixel in column x, row y is x XOR y in red,
    // green and blue, alpha 255.
    void MakeTestPattern();

    // A kind tag nothing interprets: 0 here, a raw file's value as read.
    std::int32_t GetFormat() const { return format_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    // Bytes per row: 4 x width, or a raw file's value as read.
    std::int32_t GetPitch() const { return pitch_; }
    const std::vector<std::uint8_t>& GetPixels() const { return pixels_; }

private:
    Surface() = default;
    // Reads a raw surface file: format, width, height and pitch (uint32 each,
    // little-endian), then width x height x 4 pixel bytes. False, with the
    // reason in failure, for a file that cannot be read, a side of 0 or above
    // kMaxRawSurfaceSide, or fewer pixel bytes than the header claims.
    bool LoadRawFile(const std::string& file, std::string& failure);
    void LoadRawFileOrTestPattern(const std::string& file);
    void SetBitmap(const Bitmap& bitmap);

    std::int32_t format_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// A decoded picture's pixels as a surface holds them: rows bottom-up, each
// fully transparent pixel given its BleedColor. pixels is resized to fit,
// so that one buffer serves several pictures.
void ToSurfacePixels(const Bitmap& bitmap, std::vector<std::uint8_t>& pixels);

// The colour a fully transparent pixel takes so that filtering at the edge of
// a sprite pulls in its neighbours' colour instead of a dark fringe: the mean
// red, green and blue (truncated) of the eight neighbours whose alpha is not
// 0, with alpha 0; the pixel's own colour and alpha when no neighbour counts.
// source holds rows of stride bytes, 4 bytes per pixel (R, G, B, A).
std::array<std::uint8_t, 4> BleedColor(const std::uint8_t* source, int width, int height, int stride, int x,
                                       int y);

} // namespace Renderer
