#pragma once

#include <stb/stb_image_write.h>

#include <array>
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

// A BMP file without compression: the file header, an information header of
// headerSize bytes (12 is the OS/2 one, with 16-bit sizes; 40, 108 and 124
// the Windows ones), the palette (3 bytes an entry, blue first, for OS/2; 4
// for the others) and the pixel rows as given, each padded to 4 bytes. A
// negative height stores the rows top to bottom.
inline std::string BmpFile(int headerSize, int width, int height, int bits,
                           const std::vector<std::array<std::uint8_t, 3>>& palette,
                           const std::vector<std::vector<std::uint8_t>>& rows)
{
    const bool os2 = headerSize == 12;
    const std::size_t entryBytes = os2 ? 3 : 4;
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto offset = static_cast<std::uint32_t>(14 + headerSize + palette.size() * entryBytes);
    bytes += "BM";
    put(0, 4);
    put(0, 4);
    put(offset, 4);
    put(static_cast<std::uint32_t>(headerSize), 4);
    put(static_cast<std::uint32_t>(width), os2 ? 2 : 4);
    put(static_cast<std::uint32_t>(height), os2 ? 2 : 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(bits), 2);
    // Everything after the bit count stays zero: no compression, no masks.
    bytes.append(static_cast<std::size_t>(headerSize - (os2 ? 12 : 16)), '\0');
    for (const std::array<std::uint8_t, 3>& entry : palette) {
        bytes.append(entry.begin(), entry.end());
        if (!os2)
            bytes += '\0';
    }
    for (const std::vector<std::uint8_t>& row : rows) {
        bytes.append(row.begin(), row.end());
        bytes.append((4 - row.size() % 4) % 4, '\0');
    }
    return bytes;
}

} // namespace RendererTest
