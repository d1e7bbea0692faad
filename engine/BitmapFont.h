#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "engine/Glyph.h"
#include "renderer/ITexture.h"

#include <array>
#include <cstdint>
#include <string>

namespace Engine {

// A font drawn from one page image of 96 square cells (characters 32 to 127,
// ten to a row, the first row at the top) and a glyph file of metrics and
// one record per character. The page is path + ".png", the glyph file path +
// ".fbf". Fonts are shared through the font cache and never streamed: a text
// stores its font's path.
class BitmapFont : public Core::Object
{
public:
    static constexpr int kGlyphCount = 96;
    static constexpr int kFirstCharacter = 32;
    static constexpr int kColumns = 10;

    // The eight metrics in file order; only these are used.
    static constexpr int kBaselineOffset = 1;
    static constexpr int kCellSize = 3;
    static constexpr int kAscent = 5;
    static constexpr int kLineHeight = 6;
    static constexpr int kMetricCount = 8;

    // The empty name loads the default font. A glyph file that cannot be
    // read whole leaves every metric and glyph zero; a missing page is the
    // texture registry's matter.
    explicit BitmapFont(const std::string& name);

    // The glyph of the character; characters outside 32 to 127 give the
    // space.
    void GetGlyph(int character, Glyph& out) const;
    // The character's cell on the page as four (u, v) corners: bottom left,
    // bottom right, top right, top left. Outside 32 to 127, the space's.
    void GetGlyphUV(int character, float out[8]) const;
    float GetLineHeight() const { return static_cast<float>(metrics_[kLineHeight]); }
    // Side of the square glyph cells in page pixels.
    int GetCellSize() const { return metrics_[kCellSize]; }
    const Core::SmartPointer<Renderer::ITexture>& GetTexture() const { return page_; }
    const std::string& GetPath() const { return path_; }
    const std::array<std::int32_t, kMetricCount>& GetMetrics() const { return metrics_; }
    // Width and height of the text as laid out: the first line's cells from
    // y = cell size downwards, a carriage return back to x = 0, a line feed
    // one line lower without going back, a tab four spaces. 0 x 0 for an
    // empty text.
    void GetTextExtent(const std::string& text, float& width, float& height) const;

    // Where the font of that name lives: executable directory +
    // "\Resources\Fonts\" + name + "\" + name.
    static std::string MakeFontPath(const std::string& name);

private:
    // Metrics and glyph records from path + ".fbf"; all zero unless the
    // file holds them all, and a file that does not is named on stderr.
    void ReadGlyphFile();
    // Corners of every cell from the page's width and the cell size; zero
    // without a page.
    void BuildGlyphUVs();
    // The index of the character's glyph.
    static int GlyphIndex(int character);

    std::array<Glyph, kGlyphCount> glyphs_{};
    std::array<std::array<float, 8>, kGlyphCount> glyphUVs_{};
    std::string path_;
    std::array<std::int32_t, kMetricCount> metrics_{};
    Core::SmartPointer<Renderer::ITexture> page_;
};

} // namespace Engine
