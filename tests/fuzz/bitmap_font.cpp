// Glyph files come from the fonts folder, which a user can replace. The input
// is stored as a font's glyph file and loaded; the font must hold exactly the
// stored fields when the file holds them all, and nothing otherwise.
#include "engine/BitmapFont.h"
#include "tests/fuzz/InputFolder.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Reads four bytes little-endian, so 01 02 00 00 gives 513; the caller must leave four bytes at
// the given offset.
std::uint32_t UInt32At(const uint8_t* data, std::size_t at)
{
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
           static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

// The same bits taken as signed, so FF FF FF FF gives -1.
std::int32_t Int32At(const uint8_t* data, std::size_t at)
{
    return static_cast<std::int32_t>(UInt32At(data, at));
}

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Created once for the whole run; every input overwrites the same file in it.
    static const InputFolder folder("kel-fuzz-font");
    const std::string path = folder.Path() + "/input";
    // The font is given the path without the ".fbf" that the stored file carries.
    std::FILE* file = std::fopen((path + ".fbf").c_str(), "wb");
    if (!file)
        std::abort();
    // An empty input leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    const Engine::BitmapFont font(path);
    constexpr std::uint64_t kRecordBytes = 34;
    // The first four bytes count two-byte units to skip, so 03 00 00 00 skips 6 bytes and puts the
    // metrics at offset 10; 64 bits keep a count of 0xFFFFFFFF from wrapping.
    const std::uint64_t skipped = size >= 4 ? 2 * std::uint64_t{UInt32At(data, 0)} : 0;
    // Whole means room for the count, the skipped bytes, 32 bytes of metrics and one 34-byte
    // record for each glyph.
    const bool whole = size >= 4 && size >= 4 + skipped + 32 + Engine::BitmapFont::kGlyphCount * kRecordBytes;
    const std::size_t metrics = whole ? static_cast<std::size_t>(4 + skipped) : 0;
    for (int i = 0; i < Engine::BitmapFont::kMetricCount; ++i)
        Require(font.GetMetrics()[static_cast<std::size_t>(i)] == (whole ? Int32At(data, metrics + 4 * i) : 0));
    for (int i = 0; i < Engine::BitmapFont::kGlyphCount; ++i) {
        Engine::Glyph glyph;
        font.GetGlyph(Engine::BitmapFont::kFirstCharacter + i, glyph);
        // Each record follows the metrics at 34-byte steps; advance lies at 6, the cell offset at
        // 22 (compared as raw bits, so NaN patterns must match too) and the vertical offset at 30.
        const std::size_t record = metrics + 32 + kRecordBytes * static_cast<std::size_t>(i);
        Require(glyph.advance == (whole ? Int32At(data, record + 6) : 0));
        Require(std::bit_cast<std::uint32_t>(glyph.cellOffset) == (whole ? UInt32At(data, record + 22) : 0));
        Require(glyph.verticalOffset == (whole ? Int32At(data, record + 30) : 0));
    }

    float width = 0.0f;
    float height = 0.0f;
    // Tab, CR LF, DEL and a byte above 0x7F must all still measure to finite sizes.
    font.GetTextExtent("Hello,\tworld!\r\nA line\n\x7f\xff ", width, height);
    Require(std::isfinite(width) && std::isfinite(height));
    return 0;
}
