#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace PAL {

// An image as a window icon takes it: rows top to bottom, 4 bytes per pixel
// in the order R, G, B, A.
struct IconImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Largest icon side accepted from a file; keeps a crafted file from making
// us allocate what it claims.
constexpr int kMaxIconSide = 1024;

// Reads the bytes of an .ico file. Entries may hold a PNG image or an
// uncompressed 32-bit DIB (rows bottom-up, alpha in the pixels); the largest
// entry that decodes is taken. Nothing when the file is malformed, an entry
// lies outside it, or no entry decodes. The bytes are outside input: every
// count, offset, size and dimension is checked before it is used.
std::optional<IconImage> ReadIcon(std::span<const std::uint8_t> bytes);

// Largest .ico file read; far above any real icon.
constexpr std::int64_t kMaxIconFileBytes = 16 * 1024 * 1024;

// Reads the .ico file at an engine path (see Core::NativePath). Nothing when
// it cannot be read, is larger than kMaxIconFileBytes, or ReadIcon fails;
// the file and the reason are then named once on stderr.
std::optional<IconImage> ReadIconFile(const std::string& path);

} // namespace PAL
