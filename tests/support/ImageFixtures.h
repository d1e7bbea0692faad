#pragma once

#include <stb/stb_image_write.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Image files the tests decode, written by the test.
namespace RendererTest {

// A PNG of width x height pixels, rows top to bottom, RGBA.
inline void WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("cannot write " + path);
}

// A PNG of one colour.
inline void WriteSolidPng(const std::string& path, int width, int height, std::uint8_t r, std::uint8_t g,
                          std::uint8_t b)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {r, g, b, 255});
    WritePng(path, width, height, rgba);
}

// A raw surface file: format, width, height, pitch (little-endian uint32),
// then the pixel bytes as given.
inline std::string RawSurfaceBytes(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                                   std::uint32_t pitch, const std::vector<std::uint8_t>& pixels)
{
    std::string bytes;
    for (std::uint32_t field : {format, width, height, pitch}) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((field >> shift) & 0xFF);
    }
    bytes.append(pixels.begin(), pixels.end());
    return bytes;
}

} // namespace RendererTest
