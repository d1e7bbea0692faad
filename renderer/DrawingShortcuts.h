#pragma once

// The render queue's drawing shortcuts: ways of drawing an item that give the
// pixels its plain drawing gives, for less work. Each states the condition
// under which it keeps the picture and is taken only where that is checked.
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "renderer/Effect.h"
#include "renderer/Pass.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/QuadPixels.h"
#include "renderer/RenderItem.h"
#include "renderer/StateEnumerations.h"
#include "renderer/ViewportRect.h"

#include <array>
#include <cstddef>
#include <optional>

namespace Renderer {

// A mesh item of colour alpha 0 whose every fragment its drawing effect drops
// leaves no pixel; it is not drawn. Particles are drawn all the same: their
// effect takes each item's factors.
bool LeavesNoPixel(const RenderItem& item, const Effect* drawingEffect);

// Where in a sprite quad's pixels (area) its picture can show when drawn
// with effect, as disjoint rectangles: around the picture's visible regions,
// or the window's tiles where a sample can read one (for a quad turned on
// the window), whichever are fewer pixels. Drawing only there keeps the
// picture when the drawing drops every fragment of alpha 0 and samples the
// picture clamped to the edge; nothing when that, or where the picture
// shows, is not known.
std::optional<PixelRects> ShownArea(const RenderItem& item, const Effect* effect, const Math::Matrix4x4& toQuadClip,
                                    const ViewportRect& viewport, const PixelRect& area);

// Whether a sprite's fragments all come out opaque: its picture is wholly
// opaque and it is drawn at an opacity of 1. Blending them gives the texel
// itself and the alpha test passes them all, so the sprite is drawn without
// either.
bool ShowsOpaquePicture(const RenderItem& item);

// Whether an upright sprite quad shows its picture texel for pixel, each
// pixel's centre on a texel's centre of the top level as uploaded: there
// filtering reads that one texel, so the nearest texel of the top level is
// sampled instead.
bool DrawsTexelForPixel(const RenderItem& item, const QuadPixels& quad);

// How a sprite quad drawn with the queue's sprite effect is drawn where it
// lies: without blending when it shows an opaque picture, at the nearest
// texel when it draws texel for pixel, and there the texel replaces a white
// colour of opacity 1, which modulating would leave as it is. Replacing pays
// only with the nearest texel: over filtered levels the software rasteriser
// takes longer for it.
SpriteDrawing SpriteDrawingAt(const RenderItem& item, const QuadPixels& quad);

// Where opaque sprites surely lie, so that a sprite drawn before one of them
// is drawn only around it (through the scissor). That keeps the picture when
// the cover writes every pixel of the hole whatever the sprite left there:
// - the cover stands upright on the window, so the pixels it surely covers
//   are known;
// - its drawing turns blending and the alpha test off, so its colour
//   replaces what lay there;
// - its drawing fills its triangles, not only their edges or corners;
// - neither its drawing nor the sprite's tests the stencil: the test could
//   fail on the cover where the sprite drew, and the sprite's drawing writes
//   the stencil where it draws;
// - it comes after the sprite in the same list;
// - its depth test passes wherever the sprite's did: it is off or always
//   passes; or it is the sprite's own Less or LessEqual test, nothing from
//   the sprite up to the cover writes depth, and the cover lies nowhere
//   farther than the sprite.
// A drawing that leaves the fill mode or the stencil test to the renderer
// has the renderer's. IsCover and Hides check these; the largest few covers
// are kept, so a frame allocates nothing.
class Covers
{
public:
    // The renderer's stencil test and fill mode as the list's drawing finds
    // them: what a drawing that leaves these to the renderer has.
    struct RendererStates
    {
        bool stencilTest = false;
        FillMode fill = FillMode::Fill;
    };

    explicit Covers(const RendererStates& renderer)
        : renderer_(renderer)
    {
    }

    // The item at place in the drawing order (places come in order), lying
    // where pixels says, drawn with drawing (null: with the renderer's states
    // as they are).
    void Add(std::size_t place, const QuadPixels& pixels, const Pass* drawing);

    // Of the covers that hide the sprite at place (pixels, drawing), the
    // one that hides most of area; empty when none does.
    PixelRect LargestHiding(std::size_t place, const QuadPixels& pixels, const Pass* drawing,
                            const PixelRect& area) const;

private:
    // How a drawing tests depth and whether it writes it; not known where
    // its pass leaves that to the renderer's states.
    struct DepthTest
    {
        bool known = false;
        bool enabled = false;
        CompareFunction function = CompareFunction::Always;
        bool writes = false;
    };
    struct Cover
    {
        std::size_t place = 0;
        // The first place from which nothing up to the cover writes depth.
        std::size_t unwrittenFrom = 0;
        PixelRect pixels;
        float farthest = 0.0f;
        DepthTest depth;
    };

    static DepthTest DepthTestOf(const Pass* drawing);
    bool TestsStencil(const Pass* drawing) const;
    // The cover's own part of the condition.
    bool IsCover(const QuadPixels& pixels, const Pass* drawing, const DepthTest& depth) const;
    // The part that pairs the cover with the sprite at place.
    static bool Hides(const Cover& cover, std::size_t place, const QuadPixels& pixels, const DepthTest& depth);

    RendererStates renderer_;
    std::array<Cover, 8> covers_{};
    std::size_t count_ = 0;
    // The place after the last item so far that may write depth.
    std::size_t unwrittenFrom_ = 0;
};

} // namespace Renderer
