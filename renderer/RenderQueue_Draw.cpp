// The queue's drawing: the flush of one viewport's lists and the screen
// objects' pass.
#include "renderer/RenderQueue.h"

#include "math/Trigonometry.h"
#include "renderer/AlphaTestingState.h"
#include "renderer/IRenderer.h"
#include "renderer/LightingState.h"
#include "renderer/OGLRenderer.h"
#include "renderer/PowerOfTwo.h"
#include "renderer/ScissorState.h"
#include "renderer/TexturingState.h"
#include "renderer/ViewportPassSource.h"
#include "renderer/VisibleRegions.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace Renderer {

namespace {

// Technique 0 of an effect and pass 0 of that technique, each null when
// missing.
struct EffectParts
{
    Technique* technique = nullptr;
    Pass* pass = nullptr;
};

EffectParts PartsOf(const Effect* effect)
{
    EffectParts parts;
    if (!effect || effect->GetTechniqueCount() == 0)
        return parts;
    parts.technique = effect->GetTechnique(0);
    if (parts.technique->GetPassCount() > 0)
        parts.pass = parts.technique->GetPass(0);
    return parts;
}

// An identity for grouping: 0 for none, then in creation order.
template <typename T>
std::uint64_t GroupKey(const T* object)
{
    return object ? object->GetCreationNumber() + 1 : 0;
}

// A depth that sorts: not-a-number (from a broken matrix) goes last instead
// of breaking the sort's ordering.
float SortableDepth(float depth)
{
    return std::isnan(depth) ? std::numeric_limits<float>::infinity() : depth;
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
    for (unsigned i = 0; i < pass.GetStateCount(); ++i) {
        const State& state = *pass.GetState(static_cast<int>(i));
        if (state.GetKind() != StateKind::TextureUnit0)
            continue;
        const auto& unit = static_cast<const TexturingState&>(state);
        return unit.Enabled && !unit.GenerateCoordinates && !unit.OneDimensional &&
               unit.WrapS == TextureWrap::ClampToEdge && unit.WrapT == TextureWrap::ClampToEdge;
    }
    return false;
}

// A mesh item of colour alpha 0 whose every fragment its drawing effect drops
// leaves no pixel; it is not drawn. Particles are drawn all the same: their
// effect takes each item's factors.
bool LeavesNoPixel(const RenderItem& item, const Effect* drawingEffect)
{
    if (item.color.a != 0.0f || item.particle || !item.mesh || !item.mesh->colors.empty())
        return false;
    const EffectParts parts = PartsOf(drawingEffect);
    return parts.pass && DropsTransparentColour(*parts.pass);
}

// Window pixels [x0, x1) x [y0, y1), counted from the bottom left as the
// scissor rectangle is.
struct PixelRect
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
    long long GetArea() const { return IsEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelRect Within(const PixelRect& other) const
    {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    }
};

PixelRect WholeViewport(const ViewportRect& viewport)
{
    return {viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height};
}

// A rectangle of the sprite quad's own plane, which spans -1/2 to 1/2 both
// ways.
struct QuadPart
{
    float x0 = -0.5f;
    float y0 = -0.5f;
    float x1 = 0.5f;
    float y1 = 0.5f;
};

// Where a part of a sprite quad lies on the window under the matrix to clip
// space: xs and ys, its corners' window points (each clamped a pixel beyond
// the viewport); inner, the pixels it surely covers when it stands upright
// (empty when it is turned, or reaches outside the depth range); outer, the
// pixels it may touch.
struct QuadPixels
{
    std::array<float, 4> xs{};
    std::array<float, 4> ys{};
    // The corners' window points as they are.
    std::array<double, 4> exactXs{};
    std::array<double, 4> exactYs{};
    bool upright = false;
    PixelRect inner;
    PixelRect outer;
};

// Nothing known but that the quad stays within whole.
QuadPixels UnknownQuadPixels(const PixelRect& whole)
{
    QuadPixels pixels;
    pixels.outer = whole;
    return pixels;
}

QuadPixels PixelsOfQuad(const Math::Matrix4x4& toClip, const ViewportRect& viewport, const QuadPart& part = {})
{
    // Less than a pixel's thousandth across: an edge that runs along an axis.
    constexpr float kUpright = 1e-3f;
    const float corners[4][2] = {{part.x0, part.y0}, {part.x1, part.y0}, {part.x1, part.y1}, {part.x0, part.y1}};
    const PixelRect whole = WholeViewport(viewport);
    QuadPixels pixels;
    std::array<float, 4>& xs = pixels.xs;
    std::array<float, 4>& ys = pixels.ys;
    for (int i = 0; i < 4; ++i) {
        const Math::Vector4D clip = Math::TransformVector4D(toClip, {corners[i][0], corners[i][1], 0.0f, 1.0f});
        // Behind the eye or beyond the depth range: nothing is known.
        if (!(clip.w > 0.0f) || !(std::fabs(clip.z) < clip.w))
            return UnknownQuadPixels(whole);
        pixels.exactXs[i] = static_cast<float>(viewport.x) + (clip.x / clip.w + 1.0f) * 0.5f * viewport.width;
        pixels.exactYs[i] = static_cast<float>(viewport.y) + (clip.y / clip.w + 1.0f) * 0.5f * viewport.height;
        // Clamped a pixel beyond the viewport, so the integers below hold.
        xs[i] = std::clamp(static_cast<float>(pixels.exactXs[i]), static_cast<float>(whole.x0 - 1),
                           static_cast<float>(whole.x1 + 1));
        ys[i] = std::clamp(static_cast<float>(pixels.exactYs[i]), static_cast<float>(whole.y0 - 1),
                           static_cast<float>(whole.y1 + 1));
    }
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    pixels.outer = PixelRect{static_cast<int>(std::floor(*minX)) - 1, static_cast<int>(std::floor(*minY)) - 1,
                             static_cast<int>(std::ceil(*maxX)) + 1, static_cast<int>(std::ceil(*maxY)) + 1}
                       .Within(whole);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (std::fabs(xs[i] - xs[j]) > kUpright && std::fabs(ys[i] - ys[j]) > kUpright)
            return pixels;
    }
    pixels.upright = true;
    // A pixel in from every edge: whatever rule decides the edge pixels,
    // these centres lie inside.
    pixels.inner = PixelRect{static_cast<int>(std::ceil(*minX)) + 1, static_cast<int>(std::ceil(*minY)) + 1,
                             static_cast<int>(std::floor(*maxX)) - 1, static_cast<int>(std::floor(*maxY)) - 1}
                       .Within(whole);
    return pixels;
}

// A few disjoint rectangles of pixels, each drawn through the scissor; a
// fixed few, so a frame allocates nothing.
class PixelRects
{
public:
    static constexpr std::size_t kCapacity = 64;

    // False when full.
    bool Add(const PixelRect& rect)
    {
        if (rect.IsEmpty())
            return true;
        if (count_ == rects_.size())
            return false;
        rects_[count_++] = rect;
        return true;
    }
    std::size_t GetCount() const { return count_; }
    const PixelRect& operator[](std::size_t i) const { return rects_[i]; }
    long long GetArea() const
    {
        long long area = 0;
        for (std::size_t i = 0; i < count_; ++i)
            area += rects_[i].GetArea();
        return area;
    }

private:
    std::array<PixelRect, kCapacity> rects_{};
    std::size_t count_ = 0;
};

// The parts of area outside hole: at most four bands.
PixelRects AreaAround(const PixelRect& area, const PixelRect& hole)
{
    PixelRects bands;
    const PixelRect inside = hole.Within(area);
    if (inside.IsEmpty()) {
        bands.Add(area);
        return bands;
    }
    const PixelRect candidates[4] = {{area.x0, area.y0, area.x1, inside.y0},
                                     {area.x0, inside.y1, area.x1, area.y1},
                                     {area.x0, inside.y0, inside.x0, inside.y1},
                                     {inside.x1, inside.y0, area.x1, inside.y1}};
    for (const PixelRect& band : candidates)
        bands.Add(band);
    return bands;
}

// The pixels both sets of disjoint rectangles hold; nothing when too many
// rectangles.
std::optional<PixelRects> Overlap(const PixelRects& first, const PixelRects& second)
{
    PixelRects both;
    for (std::size_t a = 0; a < first.GetCount(); ++a) {
        for (std::size_t b = 0; b < second.GetCount(); ++b) {
            if (!both.Add(first[a].Within(second[b])))
                return std::nullopt;
        }
    }
    return both;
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

// Where in a sprite quad's pixels (area) its picture can show when drawn
// with effect: the fewer pixels of ShownPixels and ShownTiles; nothing when
// not known.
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

// Whether an upright sprite quad shows its picture texel for pixel, each
// pixel's centre on a texel's centre of the top level as uploaded.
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

// What covering the whole window replaced.
struct WindowArea
{
    ScissorState savedScissor;
    ViewportRect savedViewport;
};

// Scissor test off over the window, viewport over the window.
WindowArea CoverWindow(IRenderer& renderer)
{
    const RendererSettings& settings = renderer.GetSettings();
    WindowArea area;
    renderer.GetScissorState(area.savedScissor);
    ScissorState whole;
    whole.Width = settings.width;
    whole.Height = settings.height;
    whole.Enabled = false;
    renderer.SetScissorState(whole);
    area.savedViewport = renderer.GetViewport();
    renderer.SetViewport({0, 0, settings.width, settings.height, 0.0f, 1.0f});
    return area;
}

void RestoreWindowArea(IRenderer& renderer, const WindowArea& area)
{
    renderer.SetViewport(area.savedViewport);
    renderer.SetScissorState(area.savedScissor);
}

} // namespace

bool RenderQueue::SortKey::operator<(const SortKey& other) const
{
    if (depth != other.depth)
        return depth < other.depth;
    if (effect != other.effect)
        return effect < other.effect;
    if (mesh != other.mesh)
        return mesh < other.mesh;
    if (range != other.range)
        return range < other.range;
    return index < other.index;
}

void RenderQueue::SortOpaque()
{
    keys_.clear();
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        const RenderItem& item = opaque_[i];
        if (LeavesNoPixel(item, GetDrawingEffect(item)))
            continue;
        // Unsigned, so the default range -1 comes last.
        keys_.push_back({0.0f, GroupKey(item.effect.Get()), GroupKey(item.mesh.Get()),
                         static_cast<std::uint32_t>(item.meshRangeIndex), static_cast<std::uint32_t>(i)});
    }
    std::sort(keys_.begin(), keys_.end());
}

void RenderQueue::SortByDepth(std::vector<RenderItem>& items)
{
    keys_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].depth = items[i].worldMatrix.m[14];
        if (LeavesNoPixel(items[i], GetDrawingEffect(items[i])))
            continue;
        keys_.push_back({SortableDepth(items[i].depth), 0, 0, 0, static_cast<std::uint32_t>(i)});
    }
    std::sort(keys_.begin(), keys_.end());
}

void RenderQueue::SortScreenObjects()
{
    keys_.clear();
    for (std::size_t i = 0; i < screenObjects_.size(); ++i)
        keys_.push_back({SortableDepth(screenObjects_[i]->GetDepth()), 0, 0, 0, static_cast<std::uint32_t>(i)});
    std::sort(keys_.begin(), keys_.end());
}

void RenderQueue::Flush()
{
    assert(renderer_);
    DrawBackgrounds();
    SortOpaque();
    DrawItems(opaque_);
    SortByDepth(blended_);
    DrawItems(blended_);
    if (IsLastViewportPass())
        DrawHud();
}

// In window pixels over the viewport, in list order. Neighbours that share a
// texture, technique or pass share its binding, capture or application.
void RenderQueue::DrawBackgrounds()
{
    const ViewportRect viewport = renderer_->GetViewport();
    const Math::Matrix4x4 savedView = renderer_->GetViewMatrix();
    const Math::Matrix4x4 savedProjection = renderer_->GetProjectionMatrix();
    renderer_->SetViewMatrix(Math::Matrix4x4::Identity());
    renderer_->SetProjectionMatrix(
        Math::Matrix4x4::Ortho2D(static_cast<float>(viewport.x), static_cast<float>(viewport.x + viewport.width),
                                 static_cast<float>(viewport.y), static_cast<float>(viewport.y + viewport.height)));

    struct Shared
    {
        EffectParts parts;
        ITexture* texture = nullptr;
    };
    const auto sharedOf = [this](std::size_t i) {
        Shared shared;
        if (i < backgrounds_.size()) {
            shared.parts = PartsOf(backgrounds_[i].effect.Get());
            shared.texture = backgrounds_[i].texture.Get();
        }
        return shared;
    };
    for (std::size_t i = 0; i < backgrounds_.size(); ++i) {
        const Shared previous = i > 0 ? sharedOf(i - 1) : Shared{};
        const Shared own = sharedOf(i);
        const Shared next = sharedOf(i + 1);
        if (own.texture && own.texture != previous.texture)
            renderer_->SetTexture(0, own.texture);
        if (own.parts.technique && own.parts.technique != previous.parts.technique)
            own.parts.technique->CaptureDefaultStates();
        if (own.parts.pass && own.parts.pass != previous.parts.pass)
            own.parts.pass->Apply();
        DrawScreenGeometry(backgrounds_[i], PrimitiveType::Triangles);
        if (own.parts.technique && own.parts.technique != next.parts.technique)
            own.parts.technique->RestoreDefaultStates();
        if (own.texture && own.texture != next.texture)
            renderer_->SetTexture(0, nullptr);
    }

    renderer_->SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer_->SetProjectionMatrix(savedProjection);
    renderer_->SetViewMatrix(savedView);
}

// Neighbours that draw with the same effect and texture share its capture,
// application and restoring. An opaque sprite writes every pixel it covers
// whatever lay there, so a sprite drawn before it is drawn only around it
// (through the scissor): the same picture for less work.
void RenderQueue::DrawItems(const std::vector<RenderItem>& items)
{
    // Less than this many pixels saved is not worth the extra draws.
    constexpr long long kWorthSplitting = 64 * 64;
    const Math::Matrix4x4 savedView = renderer_->GetViewMatrix();
    const auto sameStates = [&](std::size_t a, std::size_t b) {
        if (b >= keys_.size())
            return false;
        const RenderItem& first = items[keys_[a].index];
        const RenderItem& second = items[keys_[b].index];
        // A particle's effect takes the item's own factors.
        return !first.particle && !second.particle && first.texture.Get() == second.texture.Get() &&
               drawingEffects_[a] == drawingEffects_[b];
    };
    const ViewportRect viewport = renderer_->GetViewport();
    const Math::Matrix4x4 toClip = renderer_->GetProjectionMatrix() * savedView;
    const auto pixelsOf = [&](const RenderItem& item) {
        return item.spriteQuad && !item.screenSpace ? PixelsOfQuad(toClip * item.worldMatrix, viewport)
                                                    : UnknownQuadPixels(WholeViewport(viewport));
    };
    // A sprite's drawing refined by where it lies: a picture shown texel for
    // pixel sampled at its nearest texel, which replaces a white colour.
    const Effect* opaque = GetSpriteDrawing({.blended = false});
    drawingEffects_.clear();
    Covers covers;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const RenderItem& item = items[keys_[i].index];
        Effect* effect = GetDrawingEffect(item);
        if (item.spriteQuad && !item.particle && (effect == spriteEffect_.Get() || effect == opaque)) {
            const QuadPixels pixels = pixelsOf(item);
            if (effect == opaque)
                covers.Add(i, pixels.inner);
            const bool nearestTexel = !item.screenSpace && DrawsTexelForPixel(item, pixels);
            // Replacing pays only with the nearest texel: over filtered
            // levels the software rasteriser takes longer for it.
            effect = GetSpriteDrawing({.blended = effect != opaque,
                                       .replace = nearestTexel && IsOpaqueWhite(item.color),
                                       .nearestTexel = nearestTexel});
        }
        drawingEffects_.push_back(effect);
    }
    ScissorState saved;
    renderer_->GetScissorState(saved);
    PixelRect open = WholeViewport(viewport);
    if (saved.Enabled)
        open = open.Within({saved.X, saved.Y, saved.X + saved.Width, saved.Y + saved.Height});

    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const RenderItem& item = items[keys_[i].index];
        if (item.screenSpace)
            renderer_->SetViewMatrix(Math::Matrix4x4::Identity());
        const bool withPrevious = i > 0 && sameStates(i - 1, i);
        const bool withNext = sameStates(i, i + 1);
        PixelRect area;
        PixelRects parts;
        if (item.spriteQuad && !item.particle) {
            area = pixelsOf(item).outer.Within(open);
            const PixelRect hole = covers.LargestAfter(i, area);
            if (hole.Within(area).GetArea() >= kWorthSplitting)
                parts = AreaAround(area, hole);
            else
                parts.Add(area);
            const std::optional<PixelRects> shown =
                item.screenSpace ? std::nullopt
                                 : ShownArea(item, GetDrawingEffect(item), toClip * item.worldMatrix, viewport, area);
            if (shown)
                parts = Overlap(parts, *shown).value_or(parts);
        }
        if (area.GetArea() - parts.GetArea() < kWorthSplitting) {
            DrawItem(item, drawingEffects_[i], withPrevious, withNext);
        } else {
            // Wholly hidden: drawn into no pixel, so its states still come
            // and go in turn.
            const std::size_t count = std::max<std::size_t>(parts.GetCount(), 1);
            for (std::size_t part = 0; part < count; ++part) {
                const PixelRect rect = part < parts.GetCount() ? parts[part] : PixelRect{};
                ScissorState scissor;
                scissor.X = rect.x0;
                scissor.Y = rect.y0;
                scissor.Width = std::max(0, rect.x1 - rect.x0);
                scissor.Height = std::max(0, rect.y1 - rect.y0);
                scissor.Enabled = true;
                renderer_->SetScissorState(scissor);
                DrawItem(item, drawingEffects_[i], part == 0 ? withPrevious : true,
                         part + 1 == count ? withNext : true);
            }
            renderer_->SetScissorState(saved);
        }
        if (item.screenSpace)
            renderer_->SetViewMatrix(savedView);
    }
}

Effect* RenderQueue::GetDrawingEffect(const RenderItem& item) const
{
    if (item.primitiveType == PrimitiveType::Lines)
        return lineEffect_.Get();
    if (item.primitiveType == PrimitiveType::Points)
        return pointEffect_.Get();
    if (item.spriteQuad && item.effect.Get() == spriteEffect_.Get() && item.texture && item.texture->IsOpaque() &&
        item.color.a >= 1.0f)
        return GetSpriteDrawing({.blended = false});
    return item.effect.Get();
}

void RenderQueue::DrawItem(const RenderItem& item, Effect* effect, bool withPrevious, bool withNext)
{
    if ((item.spriteQuad || item.particle) && item.effect)
        item.effect->SetTexture(1, item.texture.Get());
    if (IsSpriteDrawing(effect))
        effect->SetTexture(1, item.texture.Get());
    const EffectParts parts = PartsOf(effect);
    renderer_->SetPrimitiveType(item.primitiveType);
    if (!withPrevious)
        renderer_->SetTexture(0, effect ? effect->GetTexture(1) : nullptr);
    if (item.particle && effect) {
        // A sprite quad or a line or point primitive draws with an effect
        // that has no factors to take.
        if (auto* particleEffect = dynamic_cast<ParticleEffect*>(effect)) {
            particleEffect->SourceFactor = item.sourceFactor;
            particleEffect->DestinationFactor = item.destinationFactor;
        }
        effect->Prepare();
    }
    // An item without an effect (or with an empty one) is drawn with the
    // states the renderer has.
    const bool withStates = parts.technique && parts.pass;
    if (withStates && !withPrevious) {
        parts.technique->CaptureDefaultStates();
        parts.pass->Apply();
    }
    if (item.mesh)
        DrawMesh(item);
    else
        DrawVertexArray(item);
    if (withNext)
        return;
    if (withStates)
        parts.technique->RestoreDefaultStates();
    renderer_->SetTexture(0, nullptr);
}

void RenderQueue::DrawMesh(const RenderItem& item)
{
    const Engine::Mesh& mesh = *item.mesh;
    const bool fromBuffers = mesh.GetVertexBufferObject() != nullptr;
    if (fromBuffers)
        mesh.BindBufferObjects(*renderer_);
    else
        mesh.BindArrays(*renderer_);
    renderer_->SetColor(item.color);
    renderer_->SetWorldMatrix(item.worldMatrix);
    renderer_->SetTextureMatrix(0, item.textureMatrix);
    if (fromBuffers) {
        mesh.DrawRangeFromBuffers(*renderer_, item.meshRangeIndex);
        mesh.UnbindBufferObjects(*renderer_);
    } else {
        mesh.DrawRange(*renderer_, item.meshRangeIndex);
        mesh.UnbindArrays(*renderer_);
    }
}

void RenderQueue::DrawVertexArray(const RenderItem& item)
{
    renderer_->SetWorldMatrix(item.worldMatrix);
    renderer_->SetVertexArray(item.vertexArray);
    renderer_->SetColor(item.color);
    renderer_->Draw(item.vertexCount);
    renderer_->SetVertexArray(nullptr);
    renderer_->SetColorArray(nullptr);
}

// Over the whole window with a camera of its own: a 45 degree perspective
// from the distance at which one unit at z = 0 covers one pixel.
void RenderQueue::DrawHud()
{
    const WindowArea area = CoverWindow(*renderer_);
    SortByDepth(hud_);
    const Math::Matrix4x4 savedView = renderer_->GetViewMatrix();
    const Math::Matrix4x4 savedProjection = renderer_->GetProjectionMatrix();
    const auto width = static_cast<float>(renderer_->GetSettings().width);
    const auto height = static_cast<float>(renderer_->GetSettings().height);
    const Math::SineCosine halfAngle = Math::SinCos(22.5f * Math::kDegreesToRadians);
    const float distance = height / (2.0f * (halfAngle.sine / halfAngle.cosine));
    renderer_->SetProjectionMatrix(Math::Matrix4x4::Perspective(45.0f, width / height, 1.0f, 10000.0f));
    renderer_->SetViewMatrix(Math::Matrix4x4::Translation(0.0f, 0.0f, -distance));
    DrawItems(hud_);
    renderer_->SetViewMatrix(savedView);
    renderer_->SetProjectionMatrix(savedProjection);
    RestoreWindowArea(*renderer_, area);
}

void RenderQueue::DrawScreenObjects()
{
    assert(renderer_);
    SortScreenObjects();
    const WindowArea area = CoverWindow(*renderer_);
    const Math::Matrix4x4 savedView = renderer_->GetViewMatrix();
    renderer_->SetViewMatrix(Math::Matrix4x4::Identity());
    const Math::Matrix4x4 savedProjection = renderer_->GetProjectionMatrix();
    const RendererSettings& settings = renderer_->GetSettings();
    renderer_->SetProjectionMatrix(Math::Matrix4x4::Ortho2D(0.0f, static_cast<float>(settings.width), 0.0f,
                                                            static_cast<float>(settings.height)));

    for (const SortKey& key : keys_) {
        Engine::ScreenObject& object = *screenObjects_[key.index];
        const Core::SmartPointer<Effect> effect = object.GetEffect();
        const EffectParts parts = PartsOf(effect.Get());
        const Core::SmartPointer<ITexture> texture = object.GetTexture();
        object.PrepareDraw();
        if (texture)
            renderer_->SetTexture(0, texture.Get());
        if (parts.technique)
            parts.technique->CaptureDefaultStates();
        if (parts.pass)
            parts.pass->Apply();
        DrawScreenGeometry(object, object.GetPrimitiveType());
        if (parts.technique)
            parts.technique->RestoreDefaultStates();
        if (texture)
            renderer_->SetTexture(0, nullptr);
    }

    renderer_->SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer_->SetProjectionMatrix(savedProjection);
    renderer_->SetViewMatrix(savedView);
    RestoreWindowArea(*renderer_, area);
    screenObjects_.clear();
}

void RenderQueue::DrawScreenGeometry(const Engine::ScreenObject& object, PrimitiveType type)
{
    renderer_->SetWorldMatrix(*object.GetWorldMatrix());
    renderer_->SetTextureMatrix(0, *object.GetTextureMatrix());
    renderer_->SetColorArray(nullptr);
    renderer_->SetSecondaryColorArray(nullptr);
    renderer_->SetNormalArray(nullptr);
    renderer_->SetVertexArray(object.GetVertices());
    renderer_->SetIndexArray16(object.GetIndices());
    renderer_->SetTexCoordArray(0, object.GetTexCoords());
    renderer_->SetColor(object.GetColor());
    renderer_->SetPrimitiveType(type);
    if (const std::int32_t count = object.GetIndexCount(); count != 0)
        renderer_->DrawRange(0, count - 1);
    renderer_->SetColorArray(nullptr);
    renderer_->SetSecondaryColorArray(nullptr);
    renderer_->SetNormalArray(nullptr);
    renderer_->SetVertexArray(nullptr);
    renderer_->SetIndexArray16(nullptr);
    renderer_->SetTexCoordArray(0, nullptr);
}

} // namespace Renderer
