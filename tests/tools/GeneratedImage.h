#pragma once

#include "tests/tools/GeneratedFiles.h"

#include "tools/canvas/Raster.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GeneratedFiles {

// A generated picture's pixels, RGBA rows from the top.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const { return &rgba[static_cast<std::size_t>((y * width + x) * 4)]; }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
    bool Is(int x, int y, Canvas::Rgba c) const
    {
        const std::uint8_t* p = At(x, y);
        return p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == c.a;
    }
    // Distance of the pixel's centre from the point.
    static float Distance(int x, int y, float cx, float cy)
    {
        return std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
    }
};

// The sprite image of that name; empty when it does not decode.
inline Image Load(const std::string& name)
{
    const std::vector<std::uint8_t> bytes = Read(InBin("Resources/Animations/" + name + ".png"));
    Image image;
    int channels = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &image.width, &image.height, &channels, 4),
        stbi_image_free);
    if (pixels)
        image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(image.width * image.height * 4));
    return image;
}

} // namespace GeneratedFiles
