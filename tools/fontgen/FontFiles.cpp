/*
 * Serialises a GeneratedFont into the glyph file's bytes and writes that file together with the
 * page image as a PNG. EncodeGlyphFile appends each value little-endian through PutLittleEndian.
 * WriteFontFiles creates the folder first, then writes path + ".fbf" and then path + ".png".
 */
#include "tools/fontgen/FontFiles.h"

#include <stb/stb_image_write.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace FontGen {

namespace {

// The PNG row filter "None".
constexpr int kUnfilteredRows = 0;

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size)
{
    // Low byte first: 0x1234 with size 2 appends 0x34, then 0x12.
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutInt32(std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    // The unsigned cast keeps the two's-complement bits of negative values such as a bearing.
    PutLittleEndian(bytes, static_cast<std::uint32_t>(value), 4);
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::vector<std::uint8_t> EncodeGlyphFile(const GeneratedFont& font)
{
    std::vector<std::uint8_t> bytes;
    PutLittleEndian(bytes, 0, 4); // no 16-bit values follow
    for (std::int32_t metric : font.metrics)
        PutInt32(bytes, metric);
    for (const GlyphRecord& glyph : font.glyphs) {
        PutLittleEndian(bytes, glyph.code, 2);
        PutInt32(bytes, glyph.width);
        PutInt32(bytes, glyph.advance);
        PutInt32(bytes, glyph.height);
        PutInt32(bytes, glyph.left);
        PutInt32(bytes, glyph.top);
        // The float is stored as its raw 32-bit pattern.
        PutLittleEndian(bytes, std::bit_cast<std::uint32_t>(glyph.cellOffset), 4);
        PutInt32(bytes, glyph.spacing);
        PutInt32(bytes, glyph.topOffset);
    }
    return bytes;
}

void WriteFontFiles(const GeneratedFont& font, const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // create_directories returns false without an error when the folder already exists, so only a
    // set error code throws.
    if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error)
        throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());

    const std::string glyphPath = path + ".fbf";
    const std::vector<std::uint8_t> glyphFile = EncodeGlyphFile(font);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(glyphPath.c_str(), "wb"));
    // Flushing before the closer runs lets a failed write be reported instead of being lost when
    // the file is closed.
    if (!file || std::fwrite(glyphFile.data(), 1, glyphFile.size(), file.get()) != glyphFile.size() ||
        std::fflush(file.get()) != 0)
        throw std::runtime_error("cannot write " + glyphPath);

    const std::string pagePath = path + ".png";
    // Rows unfiltered, as the other generated pictures: they decode in about
    // half the time at every start of the game.
    stbi_write_force_png_filter = kUnfilteredRows;
    if (!stbi_write_png(pagePath.c_str(), font.pageSize, font.pageSize, 4, font.page.data(), font.pageSize * 4))
        throw std::runtime_error("cannot write " + pagePath);
}

} // namespace FontGen
