#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Pictures drawn at build time: an RGBA raster with filled shapes and
// outlines, written as PNG. Coordinates are in pixels from the picture's
// top-left corner, x right and y down; pixel (x, y) covers the square from
// (x, y) to (x + 1, y + 1), its centre at (x + 0.5, y + 0.5).
namespace Canvas {

struct Rgba
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Rgba&) const = default;
};

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

class Raster
{
public:
    // Every pixel (0, 0, 0, 0).
    Raster(int width, int height);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // Inside the picture only.
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba colour);

    // The pixels whose centre lies inside the polygon or on its outline.
    void FillPolygon(std::span<const Point> polygon, Rgba colour);
    // Those of them whose centre lies within one pixel of the outline.
    void OutlinePolygon(std::span<const Point> polygon, Rgba colour);
    // The pixels whose centre lies inside the rectangle with its corners
    // rounded to radius.
    void FillRoundedRectangle(float left, float top, float right, float bottom, float radius, Rgba colour);
    // The pixels whose centre lies within radius of the centre.
    void FillDisc(Point centre, float radius, Rgba colour);
    // The pixels whose centre lies from inner to outer radius of the centre.
    void FillRing(Point centre, float inner, float outer, Rgba colour);
    // The pixels whose centre lies within width / 2 of the open polyline.
    void StrokePolyline(std::span<const Point> points, float width, Rgba colour);
    // Lays colour over the pixel (source over): its alpha says how much.
    void Blend(int x, int y, Rgba colour);

    // RGBA, top row first.
    const std::vector<std::uint8_t>& GetPixels() const { return pixels_; }

private:
    // Sets the pixels of the box whose centre the rule takes.
    template <typename Rule>
    void PaintWhere(float left, float top, float right, float bottom, Rgba colour, Rule rule);
    template <typename Rule>
    void PaintPolygonWhere(std::span<const Point> polygon, Rgba colour, Rule rule);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// The raster as the bytes of an 8-bit RGBA PNG. Throws std::runtime_error
// when it cannot be encoded.
std::vector<std::uint8_t> EncodePng(const Raster& raster);
// Writes the raster as an 8-bit RGBA PNG, creating the folders on the way.
// Throws std::runtime_error when it cannot.
void WritePng(const Raster& raster, const std::string& path);
// Writes bytes to path, creating the folders on the way. Throws
// std::runtime_error when it cannot.
void WriteBytes(std::span<const std::uint8_t> bytes, const std::string& path);

} // namespace Canvas
