#include "renderer/DrawingShortcuts.h"

#include "renderer/AlphaBlendingState.h"
#include "renderer/AlphaTestingState.h"
#include "renderer/DepthBufferState.h"
#include "renderer/EffectParts.h"
#include "renderer/FillingState.h"
#include "renderer/LightingState.h"
#include "renderer/OGLRenderer.h"
#include "renderer/PowerOfTwo.h"
#include "renderer/StencilBufferState.h"
#include "renderer/TexturingState.h"
#include "renderer/VisibleRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Renderer {

namespace {

// The state of the kind the pass sets; null when it leaves that to the
// renderer's states.
template <typename StateClass>
const StateClass* StateOf(const Pass* pass, StateKind kind)
{
    for (unsigned i = 0; pass && i < pass->GetStateCount(); ++i) {
        const State* state = pass->GetState(static_cast<int>(i));
        if (state->GetKind() == kind)
            return static_cast<const StateClass*>(state);
    }
    return nullptr;
}

// Whether the pass drops every fragment of a colour whose alpha is 0: it
// draws unlit, textures with unit 0 alone, multiplying the colour's alpha by
// the texel's or leaving it, and its alpha test drops alpha 0.
bool DropsTransparentColour(const Pass& pass)
{
    bool unlit = false;
    bool keepsZeroAlpha = false;
    bool dropsZeroAlpha = false;
    for (unsigned i = 0; i < pass.GetStateCount(); ++i) {
        const State& state = *pass.GetState(static_cast<int>(i));
        switch (state.GetKind()) {
        case StateKind::Lighting:
            unlit = !static_cast<const LightingState&>(state).Enabled;
            break;
        case StateKind::TextureUnit0: {
            const auto& unit = static_cast<const TexturingState&>(state);
            keepsZeroAlpha = !unit.Enabled || unit.Mode == TextureMode::Modulate;
            break;
        }
        case StateKind::TextureUnit1:
        case StateKind::TextureUnit2:
        case StateKind::TextureUnit3:
        case StateKind::TextureUnit4:
        case StateKind::TextureUnit5:
        case StateKind::TextureUnit6:
        case StateKind::TextureUnit7:
            return false;
        case StateKind::AlphaTesting: {
            const auto& test = static_cast<const AlphaTestingState&>(state);
            dropsZeroAlpha = test.Enabled && test.Reference == 0.0f &&
                             (test.Function == CompareFunction::NotEqual || test.Function == CompareFunction::Greater);
            break;
        }
        default:
            break;
        }
    }
    return unlit && keepsZeroAlpha && dropsZeroAlpha;
}

// Whether unit 0 of the pass samples a two-dimensional texture at the
// mesh's own coordinates, clamped to the edge both ways: where a picture's
// visible regions hold.
bool SamplesClampedToEdge(const Pass& pass)
{
    const auto* unit = StateOf<TexturingState>(&pass, StateKind::TextureUnit0);
    return unit && unit->Enabled && !unit->GenerateCoordinates && !unit->OneDimensional &&
           unit->WrapS == TextureWrap::ClampToEdge && unit->WrapT == TextureWrap::ClampToEdge;
}

// How a sprite quad lying flat in the window samples a picture with visible
// regions: texture coordinates s = a u + b, t = c v + d of the quad's own u
// and v (a, b, c, d from the texture matrix) and the coarsest level read.
struct QuadSampling
{
    const VisibleRegions* regions = nullptr;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    std::size_t highestLevel = 0;
    // Corner 0's window point and the window steps across the quad along u
    // and along v.
    double x0 = 0.0;
    double y0 = 0.0;
    double ux = 0.0;
    double uy = 0.0;
    double vx = 0.0;
    double vy = 0.0;
};

// Whether a texture matrix maps the quad's u and v to s and t apart, each
// scaled and moved: s = a u + b, t = c v + d.
bool KeepsAxesApart(const Math::Matrix4x4& matrix)
{
    const float* m = matrix.m;
    return m[1] == 0.0f && m[4] == 0.0f && m[3] == 0.0f && m[7] == 0.0f && m[15] == 1.0f;
}

// Nothing when that is not known: the picture has no visible regions, the
// drawing could show a transparent texel, the texture is turned against the
// picture, or the quad is tilted against the window or thinner than a pixel.
std::optional<QuadSampling> SamplingOf(const RenderItem& item, const Effect* effect, const QuadPixels& quad)
{
    // The sampler may read a level up to this factor coarser than texels
    // per pixel suggest: its level choice rounds and approximates.
    constexpr double kLevelMargin = 1.5;
    // Farther than this, in pixels, from a parallelogram: not flat.
    constexpr double kFlat = 1e-2;
    const ITexture* texture = item.texture.Get();
    const VisibleRegions* regions = texture ? texture->GetVisibleRegions() : nullptr;
    const EffectParts parts = PartsOf(effect);
    if (!regions || !parts.pass || !DropsTransparentColour(*parts.pass) || !SamplesClampedToEdge(*parts.pass))
        return std::nullopt;
    const float* m = item.textureMatrix.m;
    if (!KeepsAxesApart(item.textureMatrix) || m[0] == 0.0f || m[5] == 0.0f)
        return std::nullopt;
    const std::array<double, 4>& xs = quad.exactXs;
    const std::array<double, 4>& ys = quad.exactYs;
    const double ux = xs[1] - xs[0];
    const double uy = ys[1] - ys[0];
    const double vx = xs[3] - xs[0];
    const double vy = ys[3] - ys[0];
    const double determinant = ux * vy - vx * uy;
    if (std::hypot(ux, uy) < 1.0 || std::hypot(vx, vy) < 1.0 || std::fabs(determinant) < 1.0 ||
        std::fabs(xs[0] + xs[2] - xs[1] - xs[3]) > kFlat || std::fabs(ys[0] + ys[2] - ys[1] - ys[3]) > kFlat)
        return std::nullopt;
    // Level-0 texels a step of a pixel along x, and along y, moves at most
    // (the sum of the two coordinates' steps bounds any measure of it).
    const double texelsU = m[0] * static_cast<double>(regions->GetWidth());
    const double texelsV = m[5] * static_cast<double>(regions->GetHeight());
    const double alongX = std::fabs(texelsU * vy) + std::fabs(texelsV * uy);
    const double alongY = std::fabs(texelsU * vx) + std::fabs(texelsV * ux);
    const double texelsPerPixel = kLevelMargin * std::max(alongX, alongY) / std::fabs(determinant);
    QuadSampling sampling{regions, m[0], m[12], m[5], m[13], 0, xs[0], ys[0], ux, uy, vx, vy};
    if (texture->HasMipmaps() && texelsPerPixel > 1.0)
        sampling.highestLevel = static_cast<std::size_t>(std::floor(std::log2(texelsPerPixel))) + 1;
    return sampling;
}

// Where in an upright sprite quad's pixels (area) its picture can show when
// its drawing drops fully transparent fragments, as disjoint rectangles;
// nothing when that is not known (SamplingOf) or the rectangles would be too
// many.
std::optional<PixelRects> ShownPixels(const QuadSampling& sampling, const Math::Matrix4x4& toQuadClip,
                                      const ViewportRect& viewport, const PixelRect& area)
{
    const std::vector<TextureRect>* rects = sampling.regions->ForLevelsUpTo(sampling.highestLevel);
    if (!rects)
        return std::nullopt;
    const auto m0 = static_cast<float>(sampling.a);
    const auto m12 = static_cast<float>(sampling.b);
    const auto m5 = static_cast<float>(sampling.c);
    const auto m13 = static_cast<float>(sampling.d);

    // An edge on the picture's border stands for all beyond it.
    constexpr float kBeyond = 1e6f;
    const auto quadSpan = [](float first, float last, float scale, float offset) {
        first = first <= 0.0f ? -kBeyond : first;
        last = last >= 1.0f ? kBeyond : last;
        const float a = (first - offset) / scale - 0.5f;
        const float b = (last - offset) / scale - 0.5f;
        return std::pair{std::max(std::min(a, b), -0.5f), std::min(std::max(a, b), 0.5f)};
    };
    PixelRects shown;
    for (const TextureRect& rect : *rects) {
        const auto [x0, x1] = quadSpan(rect.s0, rect.s1, m0, m12);
        const auto [y0, y1] = quadSpan(rect.t0, rect.t1, m5, m13);
        if (x0 >= x1 || y0 >= y1)
            continue;
        // Padded a pixel each way, neighbouring parts overlap: each keeps
        // only what the ones before it leave, so no pixel blends twice.
        PixelRects pieces;
        pieces.Add(PixelsOfQuad(toQuadClip, viewport, {x0, y0, x1, y1}).outer.Within(area));
        for (std::size_t i = 0; i < shown.GetCount(); ++i) {
            PixelRects left;
            for (std::size_t j = 0; j < pieces.GetCount(); ++j) {
                const PixelRects around = AreaAround(pieces[j], shown[i]);
                for (std::size_t k = 0; k < around.GetCount(); ++k) {
                    if (!left.Add(around[k]))
                        return std::nullopt;
                }
            }
            pieces = left;
        }
        for (std::size_t j = 0; j < pieces.GetCount(); ++j) {
            if (!shown.Add(pieces[j]))
                return std::nullopt;
        }
    }
    return shown;
}

// Where in a sprite quad's pixels (area) its picture can show, as runs of
// tiles of the window along rows: a tile is left out when no sample within
// it can read a shown texel. For quads turned against the window, where the
// rectangles of ShownPixels do not hold.
std::optional<PixelRects> ShownTiles(const QuadSampling& sampling, const PixelRect& area)
{
    // Side of a tile in pixels: coarse enough for few runs, fine enough to
    // follow a picture's shown parts.
    constexpr int kTile = 32;
    const double determinant = sampling.ux * sampling.vy - sampling.vx * sampling.uy;
    // The texture coordinates at a window point: the quad's u and v (0 to 1
    // from corner 0) through the texture matrix.
    const auto textureAt = [&](double x, double y) {
        const double dx = x - sampling.x0;
        const double dy = y - sampling.y0;
        const double u = (dx * sampling.vy - dy * sampling.vx) / determinant;
        const double v = (dy * sampling.ux - dx * sampling.uy) / determinant;
        return std::pair{sampling.a * u + sampling.b, sampling.c * v + sampling.d};
    };
    // The texture coordinates of a tile's pixel centres lie within those of
    // its corners.
    const auto mayShow = [&](int x0, int y0, int x1, int y1) {
        TextureRect rect{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
            const auto [sCoordinate, tCoordinate] = textureAt(x, y);
            rect.s0 = std::min(rect.s0, static_cast<float>(sCoordinate));
            rect.s1 = std::max(rect.s1, static_cast<float>(sCoordinate));
            rect.t0 = std::min(rect.t0, static_cast<float>(tCoordinate));
            rect.t1 = std::max(rect.t1, static_cast<float>(tCoordinate));
        }
        return sampling.regions->MayShow(sampling.highestLevel, rect);
    };
    PixelRects shown;
    for (int y0 = area.y0; y0 < area.y1; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, area.y1);
        std::optional<int> runStart;
        for (int x0 = area.x0; x0 < area.x1; x0 += kTile) {
            const int x1 = std::min(x0 + kTile, area.x1);
            const bool show = mayShow(x0, y0, x1, y1);
            if (show && !runStart)
                runStart = x0;
            const bool runEnds = runStart && (!show || x1 == area.x1);
            if (runEnds && !shown.Add({*runStart, y0, show ? x1 : x0, y1}))
                return std::nullopt;
            if (runEnds)
                runStart.reset();
        }
    }
    return shown;
}

// Modulating by this colour leaves the texel as it is.
bool IsOpaqueWhite(const Math::Color& color)
{
    return color.r == 1.0f && color.g == 1.0f && color.b == 1.0f && color.a == 1.0f;
}

// Whether a texel coordinate that runs slope texels a pixel, offset texels
// at window coordinate origin, puts the centre of every pixel from first to
// end (exclusive) on a texel's centre: there filtering weighs the neighbours
// at nothing, so a sample reads the nearest texel of the top level.
bool OnTexelCentres(double slope, double origin, double offset, int first, int end)
{
    // Off the centre by less than this, in texels, a filter's weights round
    // to the one texel.
    constexpr double kOnCentre = 1.0 / 1024.0;
    const double drift = std::fabs(std::fabs(slope) - 1.0) * static_cast<double>(end - first);
    const double atFirst = slope * (static_cast<double>(first) + 0.5 - origin) + offset - 0.5;
    return drift + std::fabs(atFirst - std::round(atFirst)) <= kOnCentre;
}

} // namespace

bool LeavesNoPixel(const RenderItem& item, const Effect* drawingEffect)
{
    if (item.color.a != 0.0f || item.particle || !item.mesh || !item.mesh->colors.empty())
        return false;
    const EffectParts parts = PartsOf(drawingEffect);
    return parts.pass && DropsTransparentColour(*parts.pass);
}

std::optional<PixelRects> ShownArea(const RenderItem& item, const Effect* effect, const Math::Matrix4x4& toQuadClip,
                                    const ViewportRect& viewport, const PixelRect& area)
{
    const QuadPixels quad = PixelsOfQuad(toQuadClip, viewport);
    const std::optional<QuadSampling> sampling = SamplingOf(item, effect, quad);
    if (!sampling)
        return std::nullopt;
    std::optional<PixelRects> shown = ShownPixels(*sampling, toQuadClip, viewport, area);
    // Turned, the rectangles' bounds take in much that does not show.
    if (!shown || !quad.upright) {
        const std::optional<PixelRects> tiles = ShownTiles(*sampling, area);
        if (tiles && (!shown || tiles->GetArea() < shown->GetArea()))
            shown = tiles;
    }
    return shown;
}

bool ShowsOpaquePicture(const RenderItem& item)
{
    return item.texture && item.texture->IsOpaque() && item.color.a >= 1.0f;
}

bool DrawsTexelForPixel(const RenderItem& item, const QuadPixels& quad)
{
    // Pictures up to this size are uploaded whole by every driver that takes
    // sizes other than powers of two.
    constexpr std::int32_t kUploadedWhole = 2048;
    const ITexture* texture = item.texture.Get();
    if (!texture || !quad.upright)
        return false;
    const std::int32_t width = texture->GetWidth();
    const std::int32_t height = texture->GetHeight();
    if (width <= 0 || height <= 0 || width > kUploadedWhole || height > kUploadedWhole ||
        (!(IsPowerOfTwo(width) && IsPowerOfTwo(height)) && !IsExtensionSupported("GL_ARB_texture_non_power_of_two")))
        return false;
    if (!KeepsAxesApart(item.textureMatrix))
        return false;
    const float* m = item.textureMatrix.m;
    // u runs from corner 0 to corner 1 along x, v from corner 0 to corner 3
    // along y.
    const double across = quad.exactXs[1] - quad.exactXs[0];
    const double up = quad.exactYs[3] - quad.exactYs[0];
    if (std::fabs(across) < 1.0 || std::fabs(up) < 1.0)
        return false;
    return OnTexelCentres(width * static_cast<double>(m[0]) / across, quad.exactXs[0],
                          width * static_cast<double>(m[12]), quad.outer.x0, quad.outer.x1) &&
           OnTexelCentres(height * static_cast<double>(m[5]) / up, quad.exactYs[0],
                          height * static_cast<double>(m[13]), quad.outer.y0, quad.outer.y1);
}

SpriteDrawing SpriteDrawingAt(const RenderItem& item, const QuadPixels& quad)
{
    const bool nearestTexel = DrawsTexelForPixel(item, quad);
    return {.blended = !ShowsOpaquePicture(item),
            .replace = nearestTexel && IsOpaqueWhite(item.color),
            .nearestTexel = nearestTexel};
}

void Covers::Add(std::size_t place, const QuadPixels& pixels, const Pass* drawing)
{
    const DepthTest depth = DepthTestOf(drawing);
    if (IsCover(pixels, drawing, depth)) {
        const Cover cover{place, unwrittenFrom_, pixels.inner, pixels.farthest, depth};
        Cover* slot = count_ < covers_.size() ? &covers_[count_++] : nullptr;
        if (!slot) {
            slot = &*std::min_element(covers_.begin(), covers_.end(), [](const Cover& a, const Cover& b) {
                return a.pixels.GetArea() < b.pixels.GetArea();
            });
            if (slot->pixels.GetArea() >= cover.pixels.GetArea())
                slot = nullptr;
        }
        if (slot)
            *slot = cover;
    }
    if (!depth.known || depth.writes)
        unwrittenFrom_ = place + 1;
}

PixelRect Covers::LargestHiding(std::size_t place, const QuadPixels& pixels, const Pass* drawing,
                                const PixelRect& area) const
{
    const DepthTest depth = DepthTestOf(drawing);
    PixelRect largest;
    if (TestsStencil(drawing))
        return largest;
    for (std::size_t i = 0; i < count_; ++i) {
        if (covers_[i].pixels.Within(area).GetArea() > largest.Within(area).GetArea() &&
            Hides(covers_[i], place, pixels, depth))
            largest = covers_[i].pixels;
    }
    return largest;
}

Covers::DepthTest Covers::DepthTestOf(const Pass* drawing)
{
    const auto* state = StateOf<DepthBufferState>(drawing, StateKind::DepthBuffer);
    if (!state)
        return {};
    // The depth buffer is written only where the test is on.
    return {true, state->Enabled, state->Function, state->Enabled && state->WriteEnabled};
}

bool Covers::TestsStencil(const Pass* drawing) const
{
    const auto* stencil = StateOf<StencilBufferState>(drawing, StateKind::StencilBuffer);
    return stencil ? stencil->Enabled : renderer_.stencilTest;
}

bool Covers::IsCover(const QuadPixels& pixels, const Pass* drawing, const DepthTest& depth) const
{
    const auto* blending = StateOf<AlphaBlendingState>(drawing, StateKind::AlphaBlending);
    const auto* alphaTest = StateOf<AlphaTestingState>(drawing, StateKind::AlphaTesting);
    const auto* filling = StateOf<FillingState>(drawing, StateKind::Filling);
    // Values outside the table fill, as their fallback does.
    const FillMode fill = filling ? filling->Mode : renderer_.fill;
    const bool fills = fill != FillMode::Line && fill != FillMode::Point;
    const bool passesAnyDepth = !depth.enabled || depth.function == CompareFunction::Always;
    const bool passesNearer = depth.function == CompareFunction::Less || depth.function == CompareFunction::LessEqual;
    return pixels.upright && !pixels.inner.IsEmpty() && blending && !blending->Enabled && alphaTest &&
           !alphaTest->Enabled && fills && !TestsStencil(drawing) && depth.known && (passesAnyDepth || passesNearer);
}

bool Covers::Hides(const Cover& cover, std::size_t place, const QuadPixels& pixels, const DepthTest& depth)
{
    if (cover.place <= place)
        return false;
    if (!cover.depth.enabled || cover.depth.function == CompareFunction::Always)
        return true;
    return depth.known && depth.enabled && depth.function == cover.depth.function && cover.unwrittenFrom <= place &&
           cover.farthest <= pixels.nearest;
}

} // namespace Renderer
