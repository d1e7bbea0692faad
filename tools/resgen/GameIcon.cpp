/*
 * Draws the car icon at each size in kIconSides and packs their PNG encodings into one .ico file.
 * The file is a 6-byte header, then one 16-byte directory entry per image, then the images' bytes
 * in the same order. Each entry records where its image starts, so offsets are summed as the
 * entries are written.
 */
#include "tools/resgen/GameIcon.h"

#include <cstddef>

namespace Resgen {

namespace {

constexpr int kIconSides[] = {32, 48};
// Bytes of the file header and of one directory entry.
constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kEntryBytes = 16;

void Put16(std::vector<std::uint8_t>& bytes, unsigned value)
{
    // The low byte goes first, as the little-endian .ico format needs.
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
    // Turns a fraction of the side into pixels, so one drawing serves every size.
    const auto at = [side](float unit) { return unit * static_cast<float>(side); };
    Canvas::Raster raster(side, side);
    // An empty brace list gives the default car colours.
    DrawCarBody(raster, {at(0.06f), at(0.25f), at(0.94f), at(0.72f)}, {});
    for (const float x : {0.27f, 0.73f})
        DrawWheel(raster, {at(x), at(0.74f)}, at(0.14f), {});
    return raster;
}

std::vector<std::uint8_t> EncodeGameIcon()
{
    std::vector<std::vector<std::uint8_t>> images;
    for (const int side : kIconSides)
        images.push_back(Canvas::EncodePng(DrawGameIcon(side)));

    std::vector<std::uint8_t> bytes;
    // The header is 0 (reserved), 1 (icon) and the image count.
    Put16(bytes, 0);
    Put16(bytes, 1);
    Put16(bytes, static_cast<unsigned>(images.size()));
    // The first image follows the header and every entry. With two images that is 6 + 16 × 2 = 38.
    std::size_t offset = kHeaderBytes + kEntryBytes * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Width and height take one byte each, which holds the sides 32 and 48.
        bytes.push_back(static_cast<std::uint8_t>(kIconSides[i]));
        bytes.push_back(static_cast<std::uint8_t>(kIconSides[i]));
        bytes.push_back(0); // no palette
        bytes.push_back(0);
        Put16(bytes, 1);  // planes
        Put16(bytes, 32); // bits per pixel
        Put32(bytes, images[i].size());
        Put32(bytes, offset);
        // Each later image starts where the previous one ends.
        offset += images[i].size();
    }
    // Images are appended in entry order so the offsets written above match.
    for (const std::vector<std::uint8_t>& image : images)
        bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}

} // namespace Resgen
