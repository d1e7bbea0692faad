/*
 * Draws text into a Raster at the largest size that fits a box. The face is rasterised through
 * FontGen at one of a fixed set of pixel sizes, and each size is cached in fonts_. Ink gathers the
 * alpha of the glyph cells on the font page into one coverage map for the string. Draw first
 * measures the string at 64 pixels to choose a size, then builds the ink map at that size and
 * resamples it bilinearly onto the raster, blending each covered pixel.
 */
#include "tools/canvas/TextFace.h"

#include "tools/fontgen/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Canvas {

namespace {

// Sizes the face is rasterised at: small text keeps its hinting, large text
// is scaled up from the largest, whose page stays small.
constexpr std::array kPixelSizes = {12, 16, 24, 32, 48, 64, 96};
// The size used only to estimate how large the text must be drawn.
constexpr int kMeasureSize = 64;

// A text's ink coverage at one pixel size, top row first.
struct InkMap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;

    float At(int x, int y) const
    {
        // Zero outside the map, so sampling near the edges fades the ink out instead of reading
        // past it.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0f;
        // Coverage is returned in its 0 to 255 range, not normalised.
        return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }

    // Bilinear between the four nearest pixel centres.
    float Sample(float x, float y) const
    {
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const float tx = x - fx;
        const float ty = y - fy;
        // At x = 1.25, the top row weighs pixel 1 by 0.75 and pixel 2 by 0.25.
        const float top = At(ix, iy) * (1.0f - tx) + At(ix + 1, iy) * tx;
        const float bottom = At(ix, iy + 1) * (1.0f - tx) + At(ix + 1, iy + 1) * tx;
        return top * (1.0f - ty) + bottom * ty;
    }
};

const FontGen::GlyphRecord& GlyphOf(const FontGen::GeneratedFont& font, char character)
{
    // The cast keeps bytes above 127 from going negative; since kGlyphCount - 1 is excluded, only
    // characters 32 to 126 pass.
    const int index = static_cast<unsigned char>(character) - FontGen::kFirstCharacter;
    if (index < 0 || index >= FontGen::kGlyphCount - 1)
        throw std::runtime_error("no glyph for character " + std::to_string(static_cast<unsigned char>(character)));
    return font.glyphs[static_cast<std::size_t>(index)];
}

InkMap Ink(const FontGen::GeneratedFont& font, std::string_view text)
{
    // The ink's extent: x from the pen, y from the ascender line.
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    int pen = 0;
    for (const char character : text) {
        const FontGen::GlyphRecord& glyph = GlyphOf(font, character);
        // Glyphs without ink, such as the space, only move the pen and do not widen the extent.
        if (glyph.width > 0 && glyph.height > 0) {
            left = std::min(left, pen + glyph.spacing);
            right = std::max(right, pen + glyph.spacing + glyph.width);
            top = std::min(top, glyph.topOffset);
            bottom = std::max(bottom, glyph.topOffset + glyph.height);
        }
        pen += glyph.advance;
    }
    InkMap ink;
    // Text with no ink at all yields an empty map.
    if (left > right)
        return ink;
    ink.width = right - left;
    ink.height = bottom - top;
    ink.coverage.assign(static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.height), 0);

    // metrics[3] is the cell size, which locates each glyph's cell on the page in rows of
    // kColumns.
    const int cell = font.metrics[3];
    pen = 0;
    for (const char character : text) {
        const FontGen::GlyphRecord& glyph = GlyphOf(font, character);
        const int index = glyph.code - FontGen::kFirstCharacter;
        const int pageX = (index % FontGen::kColumns) * cell + FontGen::kCellPadding;
        const int pageY = (index / FontGen::kColumns) * cell + FontGen::kCellPadding + glyph.topOffset;
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                // The trailing + 3 selects the alpha byte of the page pixel, which is the only
                // byte carrying the ink.
                const std::size_t from = (static_cast<std::size_t>(pageY + row) * static_cast<std::size_t>(font.pageSize) +
                                          static_cast<std::size_t>(pageX + column)) * 4 + 3;
                std::uint8_t& to = ink.coverage[static_cast<std::size_t>(glyph.topOffset + row - top) *
                                                    static_cast<std::size_t>(ink.width) +
                                                static_cast<std::size_t>(pen + glyph.spacing + column - left)];
                // Taking the maximum keeps the stronger coverage where neighbouring glyphs
                // overlap.
                to = std::max(to, font.page[from]);
            }
        }
        pen += glyph.advance;
    }
    return ink;
}

// How much the ink must grow to fill the box.
float FitScale(const InkMap& ink, float width, float height)
{
    // The smaller ratio lets the ink fit both ways: ink 100 by 20 in a 50 by 20 box gives min(0.5,
    // 1) = 0.5.
    return std::min(width / static_cast<float>(ink.width), height / static_cast<float>(ink.height));
}

} // namespace

TextFace::TextFace(std::string facePath)
    : facePath_(std::move(facePath))
{
}

const FontGen::GeneratedFont& TextFace::At(int pixelSize)
{
    auto found = fonts_.find(pixelSize);
    if (found == fonts_.end())
        found = fonts_.emplace(pixelSize, FontGen::Rasterize(facePath_, pixelSize)).first;
    return found->second;
}

void TextFace::Draw(Raster& raster, std::string_view text, float left, float top, float right, float bottom,
                    Rgba colour, Fit fit)
{
    const float width = right - left;
    const float height = bottom - top;
    const InkMap measured = Ink(At(kMeasureSize), text);
    // Text without ink, or a box with no area, draws nothing.
    if (measured.coverage.empty() || width <= 0.0f || height <= 0.0f)
        return;
    const float wanted = static_cast<float>(kMeasureSize) * FitScale(measured, width, height);
    // Picks the smallest listed size at or above the estimate: ink 128 wide at 64 pixels in a
    // 40-wide box gives 64 * 0.3125 = 20, so 24 is used.
    const auto size = std::ranges::find_if(kPixelSizes, [&](int candidate) { return static_cast<float>(candidate) >= wanted; });
    // Above 96, the largest size is used and scaled up.
    const InkMap ink = Ink(At(size == kPixelSizes.end() ? kPixelSizes.back() : *size), text);

    // The ink is measured again at the chosen size, because hinting makes its extent differ from a
    // plain rescale of the 64-pixel ink.
    const float scale = FitScale(ink, width, height);
    const bool stretch = fit == Fit::Stretch;
    const float scaleX = stretch ? width / static_cast<float>(ink.width) : scale;
    const float scaleY = stretch ? height / static_cast<float>(ink.height) : scale;
    // Centres the scaled ink in the box; with Stretch both margins come out as zero.
    const float originX = left + (width - static_cast<float>(ink.width) * scaleX) / 2.0f;
    const float originY = top + (height - static_cast<float>(ink.height) * scaleY) / 2.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor(originX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(originY)));
    const int x1 = std::min(raster.GetWidth(), static_cast<int>(std::ceil(originX + static_cast<float>(ink.width) * scaleX)));
    const int y1 = std::min(raster.GetHeight(), static_cast<int>(std::ceil(originY + static_cast<float>(ink.height) * scaleY)));
    // The scan is limited to the part of the scaled ink that lies inside the raster.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Maps each target pixel centre back into ink space and subtracts 0.5, so that samples
            // line up with ink pixel centres.
            const float coverage = ink.Sample((static_cast<float>(x) + 0.5f - originX) / scaleX - 0.5f,
                                              (static_cast<float>(y) + 0.5f - originY) / scaleY - 0.5f);
            if (coverage <= 0.0f)
                continue;
            Rgba inked = colour;
            // Full coverage of 255 keeps the colour's own alpha; partial coverage scales it down.
            inked.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(colour.a) * coverage / 255.0f));
            raster.Blend(x, y, inked);
        }
    }
}

} // namespace Canvas
