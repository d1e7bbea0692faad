#include "tools/resgen/GameIcon.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Resgen {

namespace {

constexpr int kIconSides[] = {32, 48};
// Bytes of the file header and of one directory entry.
constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kEntryBytes = 16;

// Polygons are given on the unit square and scaled to the picture.
std::vector<Canvas::Point> Scaled(std::initializer_list<Canvas::Point> unit, int side)
{
    std::vector<Canvas::Point> points;
    for (const Canvas::Point& p : unit)
        points.push_back({p.x * static_cast<float>(side), p.y * static_cast<float>(side)});
    return points;
}

std::vector<Canvas::Point> Disc(float x, float y, float radius, int side)
{
    constexpr int kCorners = 16;
    std::vector<Canvas::Point> points;
    for (int i = 0; i < kCorners; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kCorners;
        points.push_back({static_cast<float>((x + radius * std::cos(angle)) * side),
                          static_cast<float>((y + radius * std::sin(angle)) * side)});
    }
    return points;
}

void Put16(std::vector<std::uint8_t>& bytes, unsigned value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t value)
{
    Put16(bytes, static_cast<unsigned>(value & 0xffff));
    Put16(bytes, static_cast<unsigned>(value >> 16));
}

} // namespace

Canvas::Raster DrawGameIcon(int side)
{
    Canvas::Raster raster(side, side);
    raster.FillPolygon(Scaled({{0.25f, 0.46f}, {0.35f, 0.25f}, {0.65f, 0.25f}, {0.75f, 0.46f}}, side), kCarBody);
    raster.FillPolygon(Scaled({{0.33f, 0.44f}, {0.40f, 0.31f}, {0.60f, 0.31f}, {0.67f, 0.44f}}, side), kCarWindow);
    raster.FillPolygon(Scaled({{0.06f, 0.45f}, {0.94f, 0.45f}, {0.94f, 0.72f}, {0.06f, 0.72f}}, side), kCarBody);
    for (const float x : {0.27f, 0.73f}) {
        raster.FillPolygon(Disc(x, 0.74f, 0.14f, side), kCarTyre);
        raster.FillPolygon(Disc(x, 0.74f, 0.05f, side), kCarHub);
    }
    return raster;
}

std::vector<std::uint8_t> EncodeGameIcon()
{
    std::vector<std::vector<std::uint8_t>> images;
    for (const int side : kIconSides)
        images.push_back(Canvas::EncodePng(DrawGameIcon(side)));

    std::vector<std::uint8_t> bytes;
    Put16(bytes, 0);
    Put16(bytes, 1);
    Put16(bytes, static_cast<unsigned>(images.size()));
    std::size_t offset = kHeaderBytes + kEntryBytes * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        bytes.push_back(static_cast<std::uint8_t>(kIconSides[i]));
        bytes.push_back(static_cast<std::uint8_t>(kIconSides[i]));
        bytes.push_back(0); // no palette
        bytes.push_back(0);
        Put16(bytes, 1);  // planes
        Put16(bytes, 32); // bits per pixel
        Put32(bytes, images[i].size());
        Put32(bytes, offset);
        offset += images[i].size();
    }
    for (const std::vector<std::uint8_t>& image : images)
        bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}

} // namespace Resgen
