#pragma once

#include "renderer/Bitmap.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Renderer {

// A rectangle of texture coordinates; an edge on 0 or 1 stands for all that
// lies beyond it, which clamping to the edge samples as the edge texel.
struct TextureRect
{
    float s0 = 0.0f;
    float t0 = 0.0f;
    float s1 = 0.0f;
    float t1 = 0.0f;
};

// Where a picture that is mostly fully transparent can show: for the levels
// a sampler reads, the cells of level 0 and (where they are few) disjoint
// rectangles of texture coordinates outside which every nearest or bilinear
// sample of those levels, clamped to the edge, has alpha 0. A drawing that
// drops fragments of alpha 0 leaves no pixel outside them, so the rasteriser
// need not cover those parts at all.
class VisibleRegions
{
public:
    // Found from the levels as uploaded (rows top to bottom, level 0 first);
    // empty when fewer than half of level 0's texels are fully transparent.
    static VisibleRegions Find(std::span<const Bitmap* const> levels);

    // Whether anything is known.
    bool IsEmpty() const { return cellsByHighestLevel_.empty(); }
    // Level 0's size in texels.
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // The rectangles for samplers that read levels 0 to highest; null when
    // they would be too many or cover too much to be worth drawing apart.
    const std::vector<TextureRect>* ForLevelsUpTo(std::size_t highest) const;
    // Whether a sample of levels 0 to highest anywhere in the rectangle of
    // texture coordinates may show; true when that is not known.
    bool MayShow(std::size_t highest, const TextureRect& rect) const;

private:
    int width_ = 0;
    int height_ = 0;
    // Cells in a row and rows of cells.
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::vector<TextureRect>> byHighestLevel_;
    // For samplers that read levels 0 to highest, whether each cell of level
    // 0 (rows top to bottom) may show; also where the rectangles would be
    // too many.
    std::vector<std::vector<bool>> cellsByHighestLevel_;
};

} // namespace Renderer
