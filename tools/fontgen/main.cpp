// Generates one bitmap font of the game: fontgen <face file> <pixel size>
// <output path without extension>, writing the glyph file (".fbf") and the
// glyph page (".png").
#include "tools/fontgen/FontFiles.h"
#include "tools/fontgen/Rasterizer.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <face file> <pixel size> <output path without extension>\n", argv[0]);
        return 2;
    }
    try {
        int pixelSize = 0;
        const char* end = argv[2] + std::strlen(argv[2]);
        const std::from_chars_result parsed = std::from_chars(argv[2], end, pixelSize);
        if (parsed.ec != std::errc() || parsed.ptr != end || pixelSize <= 0)
            throw std::runtime_error(std::string("the pixel size must be a positive whole number, not \"") +
                                     argv[2] + "\"");
        FontGen::WriteFontFiles(FontGen::Rasterize(argv[1], pixelSize), argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fontgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
