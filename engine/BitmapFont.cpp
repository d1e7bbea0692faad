/*
 * Loads a bitmap font from two files named by one path: the texture page from path plus ".png" and
 * the glyph file from path plus ".fbf". The glyph file holds a 32-bit count of 16-bit values to
 * skip, then the metrics, then a fixed number of glyph records. The constructor reads the page,
 * then the glyph file, then builds the texture corners of each glyph, because the corners need the
 * page width and the cell-size metric. Lookups map each character to an index in the same glyph
 * table, and text is measured from the glyph metrics alone.
 */
#include "engine/BitmapFont.h"

#include "core/DiskFile.h"
#include "core/NativePath.h"
#include "core/ReportOnce.h"
#include "engine/Rect.h"
#include "platform/FileSystem.h"
#include "renderer/TextureRegistry.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace {

// Stored bytes of one glyph record: a 16-bit code, seven int32 and a float.
constexpr std::int64_t kGlyphRecordBytes = 34;
// Each metric is stored as a four-byte int32.
constexpr std::int64_t kMetricBytes = 4 * BitmapFont::kMetricCount;
// Skipped 16-bit values are read in pieces of this many bytes.
constexpr int kSkipChunk = 4096;

constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kTab = 9;
constexpr int kSpace = 32;
// A tab is as wide as this many spaces.
constexpr float kSpacesPerTab = 4.0f;

// A font asked for again (a new cache, a level's texts) says it once.
void ReportNotLoaded(const std::string& glyphFile, const std::string& why)
{
    Core::ReportOnce("Font \"" + Core::NativePath(glyphFile) + "\" not loaded: " + why + ".");
}

// The code is stored low byte first. Read failures are not checked here; the caller tests
// HasFailed once after all records.
void ReadGlyph(Core::File& file, Glyph& glyph)
{
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    file.ReadByte(low);
    file.ReadByte(high);
    glyph.code = static_cast<std::uint16_t>(low | (high << 8));
    file.ReadInt32(glyph.width);
    file.ReadInt32(glyph.advance);
    file.ReadInt32(glyph.height);
    file.ReadInt32(glyph.unused1);
    file.ReadInt32(glyph.unused2);
    file.ReadFloat(glyph.cellOffset);
    file.ReadInt32(glyph.spacing);
    file.ReadInt32(glyph.verticalOffset);
}

} // namespace

// An empty name selects the DefaultFont folder.
BitmapFont::BitmapFont(const std::string& name)
    : path_(name.empty() ? MakeFontPath("DefaultFont") : name)
{
    page_ = Renderer::TextureRegistry::GetTexture(path_ + ".png", true);
    ReadGlyphFile();
    BuildGlyphUVs();
}

std::string BitmapFont::MakeFontPath(const std::string& name)
{
    // For "Arial" this gives the executable's folder plus \Resources\Fonts\Arial\Arial, with no
    // extension; callers append ".png" or ".fbf".
    return std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\" + name + "\\" + name;
}

void BitmapFont::ReadGlyphFile()
{
    const std::string glyphFile = path_ + ".fbf";
    Core::DiskFile file(glyphFile, Core::DiskFile::kModeRead);
    std::uint32_t skipped = 0;
    file.ReadUInt32(skipped);
    // The whole file is checked before anything is taken from it, so a short
    // one leaves the font as it was: without metrics and glyphs.
    const std::int64_t skippedBytes = 2 * std::int64_t{skipped};
    // The count is widened before doubling, so even the largest count cannot overflow. A failed
    // open also fails here, and its message is used when it has one.
    if (file.HasFailed() || file.GetBytesLeft() < skippedBytes + kMetricBytes + kGlyphCount * kGlyphRecordBytes) {
        const Core::FileError& error = file.GetOpenError();
        ReportNotLoaded(glyphFile, error.message.empty() ? "the glyph file is cut short" : error.message);
        return;
    }
    std::uint8_t chunk[kSkipChunk];
    // For 10000 bytes to skip, the reads are 4096, 4096 and 1808 bytes; a failed read ends the
    // loop early.
    for (std::int64_t left = skippedBytes; left > 0 && !file.HasFailed(); left -= kSkipChunk)
        file.Read(chunk, static_cast<int>(std::min<std::int64_t>(left, kSkipChunk)));

    // The values are read into locals, so a read failure leaves the members untouched.
    std::array<std::int32_t, kMetricCount> metrics{};
    for (std::int32_t& metric : metrics)
        file.ReadInt32(metric);
    std::array<Glyph, kGlyphCount> glyphs{};
    for (Glyph& glyph : glyphs)
        ReadGlyph(file, glyph);
    if (file.HasFailed()) {
        ReportNotLoaded(glyphFile, "the glyph file cannot be read");
        return;
    }
    metrics_ = metrics;
    glyphs_ = glyphs;
}

void BitmapFont::BuildGlyphUVs()
{
    const float width = page_ ? static_cast<float>(page_->GetWidth()) : 0.0f;
    // Without a page there is nothing to map onto; the corners stay zero.
    if (!(width > 0.0f))
        return;
    // Both axes are divided by the width, and rows are counted down from the top. With cell 32 and
    // width 512, the glyph in column 1, row 0 gets u 0.0625..0.125 and v 0.9375..1.
    const float scale = 1.0f / width;
    const float cell = static_cast<float>(metrics_[kCellSize]);
    for (int i = 0; i < kGlyphCount; ++i) {
        const float left = static_cast<float>(i % kColumns) * cell;
        const float top = width - static_cast<float>(i / kColumns) * cell;
        const float u0 = left * scale;
        const float u1 = (left + cell) * scale;
        const float vTop = top * scale;
        const float vBottom = (top - cell) * scale;
        // The corners run bottom-left, bottom-right, top-right, top-left.
        glyphUVs_[static_cast<std::size_t>(i)] = {u0, vBottom, u1, vBottom, u1, vTop, u0, vTop};
    }
}

// A character outside the table's range falls back to glyph 0, so it takes that glyph's metrics
// and corners.
int BitmapFont::GlyphIndex(int character)
{
    const int index = character - kFirstCharacter;
    return index >= 0 && index < kGlyphCount ? index : 0;
}

void BitmapFont::GetGlyph(int character, Glyph& out) const
{
    out = glyphs_[static_cast<std::size_t>(GlyphIndex(character))];
}

void BitmapFont::GetGlyphUV(int character, float out[8]) const
{
    const std::array<float, 8>& corners = glyphUVs_[static_cast<std::size_t>(GlyphIndex(character))];
    std::copy(corners.begin(), corners.end(), out);
}

// Only the size of the union of the rects is returned, not its position.
void BitmapFont::GetTextExtent(const std::string& text, float& width, float& height) const
{
    const float baselineOffset = static_cast<float>(metrics_[kBaselineOffset]);
    const float ascent = static_cast<float>(metrics_[kAscent]);
    const float lineHeight = GetLineHeight();
    const float spaceAdvance = static_cast<float>(glyphs_[0].advance);
    const float tabAdvance = kSpacesPerTab * spaceAdvance;

    float x = 0.0f;
    // The first line is measured from y equal to the cell size.
    float y = static_cast<float>(metrics_[kCellSize]);
    Rect extent;
    bool first = true;
    for (const char byte : text) {
        const int character = static_cast<unsigned char>(byte);
        Rect rect;
        if (character == kCarriageReturn) {
            x = 0.0f;
            first = false;
            continue;
        }
        if (character == kLineFeed) {
            // A line feed moves down a line but keeps x; only a carriage return sets x back to
            // zero.
            rect = {x, y, 1.0f, lineHeight};
            y += lineHeight;
        } else {
            const Glyph& glyph = glyphs_[static_cast<std::size_t>(GlyphIndex(character))];
            // Spacing is added before every glyph except one at the start of a line. With advance
            // 10 and spacing 1, the first glyph moves x to 9 and the next starts at 10.
            if (x != 0.0f)
                x += static_cast<float>(glyph.spacing);
            if (character == kSpace) {
                // Spaces and tabs add a rect one pixel tall on the baseline, so they widen the
                // extent without making it taller.
                rect = {x, y - baselineOffset, spaceAdvance, 1.0f};
                x += spaceAdvance;
            } else if (character == kTab) {
                rect = {x, y - baselineOffset, tabAdvance, 1.0f};
                x += tabAdvance;
            } else {
                rect = {x, y - (ascent + baselineOffset) + static_cast<float>(glyph.verticalOffset),
                        static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
                x += static_cast<float>(glyph.advance) - static_cast<float>(glyph.spacing);
            }
        }
        extent = first ? rect : UnionRect(extent, rect);
        first = false;
    }
    width = extent.width;
    height = extent.height;
}

} // namespace Engine
