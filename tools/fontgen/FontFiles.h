#pragma once

#include "tools/fontgen/GeneratedFont.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FontGen {

// The glyph file: a zero count of 16-bit values, the eight metrics, then the
// 96 records, every field little-endian and packed.
std::vector<std::uint8_t> EncodeGlyphFile(const GeneratedFont& font);

// Writes path + ".fbf" and path + ".png", creating the folders on the way.
// Throws std::runtime_error when a file cannot be written.
void WriteFontFiles(const GeneratedFont& font, const std::string& path);

} // namespace FontGen
