#pragma once

#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "renderer/Effect.h"
#include "renderer/QuadPixels.h"
#include "renderer/RenderItem.h"
#include "renderer/ViewportRect.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace Renderer {

// A mesh item of colour alpha 0 whose every fragment its drawing effect drops
// leaves no pixel; it is not drawn. Particles are drawn all the same: their
// effect takes each item's factors.
bool LeavesNoPixel(const RenderItem& item, const Effect* drawingEffect);

// Where in a sprite quad's pixels (area) its picture can show when drawn
// with effect: the fewer pixels of ShownPixels and ShownTiles; nothing when
// not known.
std::optional<PixelRects> ShownArea(const RenderItem& item, const Effect* effect, const Math::Matrix4x4& toQuadClip,
                                    const ViewportRect& viewport, const PixelRect& area);

// Modulating by this colour leaves the texel as it is.
bool IsOpaqueWhite(const Math::Color& color);

// Whether an upright sprite quad shows its picture texel for pixel, each
// pixel's centre on a texel's centre of the top level as uploaded.
bool DrawsTexelForPixel(const RenderItem& item, const QuadPixels& quad);

// The largest pixels that opaque sprites surely cover, with their places in
// the drawing order; a fixed few, so a frame allocates nothing.
class Covers
{
public:
    void Add(std::size_t place, const PixelRect& pixels)
    {
        if (pixels.GetArea() == 0)
            return;
        Cover* slot = count_ < covers_.size() ? &covers_[count_++] : nullptr;
        if (!slot) {
            slot = &*std::min_element(covers_.begin(), covers_.end(), [](const Cover& a, const Cover& b) {
                return a.pixels.GetArea() < b.pixels.GetArea();
            });
            if (slot->pixels.GetArea() >= pixels.GetArea())
                return;
        }
        *slot = {place, pixels};
    }

    // Of the covers drawn after place, the one that hides most of area.
    PixelRect LargestAfter(std::size_t place, const PixelRect& area) const
    {
        PixelRect largest;
        for (std::size_t i = 0; i < count_; ++i) {
            if (covers_[i].place > place && covers_[i].pixels.Within(area).GetArea() > largest.Within(area).GetArea())
                largest = covers_[i].pixels;
        }
        return largest;
    }

private:
    struct Cover
    {
        std::size_t place = 0;
        PixelRect pixels;
    };
    std::array<Cover, 8> covers_{};
    std::size_t count_ = 0;
};

} // namespace Renderer
