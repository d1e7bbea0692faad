/*
 * Translates the renderer's state enumerations into OpenGL constants through small constant
 * tables. Each row pairs an enumerator with its GL value. Lookup compares every row but the last
 * and returns the last row's value for anything unmatched, which is why each table puts its
 * fallback last instead of keeping the enumeration's order. Texture filters use a wider row
 * holding the magnification filter and two minification filters, picked by whether the texture is
 * mipmapped.
 */
#include "renderer/StateEnumerations.h"

#include <GL/gl.h>

#include <array>
#include <cstddef>

namespace Renderer {

namespace {

template <typename Enum>
struct Row
{
    Enum value;
    GLenum gl;
};

// The last row stands for its own value and for every value outside the
// table.
template <typename Enum, std::size_t N>
unsigned Lookup(const std::array<Row<Enum>, N>& table, Enum value)
{
    // The last row is never compared, only returned: the CompareFunction value 9 matches none of
    // the first seven rows and gets GL_NEVER, as Never itself does.
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (table[i].value == value)
            return table[i].gl;
    }
    return table[N - 1].gl;
}

using C = CompareFunction;
// Never is last because it is the fallback.
constexpr std::array<Row<C>, 8> kCompareFunctions = {{
    {C::Less, GL_LESS},
    {C::Equal, GL_EQUAL},
    {C::LessEqual, GL_LEQUAL},
    {C::Greater, GL_GREATER},
    {C::GreaterEqual, GL_GEQUAL},
    {C::NotEqual, GL_NOTEQUAL},
    {C::Always, GL_ALWAYS},
    {C::Never, GL_NEVER},
}};

using B = BlendFactor;
// Zero is last as the fallback, so 11 or -1 both give GL_ZERO.
constexpr std::array<Row<B>, 11> kBlendFactors = {{
    {B::One, GL_ONE},
    {B::SrcColor, GL_SRC_COLOR},
    {B::OneMinusSrcColor, GL_ONE_MINUS_SRC_COLOR},
    {B::DstColor, GL_DST_COLOR},
    {B::OneMinusDstColor, GL_ONE_MINUS_DST_COLOR},
    {B::SrcAlpha, GL_SRC_ALPHA},
    {B::OneMinusSrcAlpha, GL_ONE_MINUS_SRC_ALPHA},
    {B::DstAlpha, GL_DST_ALPHA},
    {B::OneMinusDstAlpha, GL_ONE_MINUS_DST_ALPHA},
    {B::SrcAlphaSaturate, GL_SRC_ALPHA_SATURATE},
    {B::Zero, GL_ZERO},
}};

using S = StencilOperation;
// Keep comes last, so Keep and every stray value give GL_KEEP.
constexpr std::array<Row<S>, 6> kStencilOperations = {{
    {S::Zero, GL_ZERO},
    {S::Replace, GL_REPLACE},
    {S::Increment, GL_INCR},
    {S::Decrement, GL_DECR},
    {S::Invert, GL_INVERT},
    {S::Keep, GL_KEEP},
}};

using M = TextureMode;
constexpr std::array<Row<M>, 4> kTextureModes = {{
    {M::Replace, GL_REPLACE},
    {M::Decal, GL_DECAL},
    {M::Modulate, GL_MODULATE},
    {M::Blend, GL_BLEND},
}};

using W = TextureWrap;
// Clamp is last, so Clamp (1) and any value past 3 give GL_CLAMP.
constexpr std::array<Row<W>, 4> kTextureWraps = {{
    {W::Repeat, GL_REPEAT},
    {W::ClampToEdge, GL_CLAMP_TO_EDGE},
    {W::ClampToBorder, GL_CLAMP_TO_BORDER},
    {W::Clamp, GL_CLAMP},
}};

using F = FogMode;
constexpr std::array<Row<F>, 3> kFogModes = {{
    {F::Linear, GL_LINEAR},
    {F::Exp, GL_EXP},
    {F::Exp2, GL_EXP2},
}};

// In the two-row tables only the first row is compared: Back gives GL_BACK and every other value
// gives GL_FRONT.
constexpr std::array<Row<CullFace>, 2> kCullFaces = {{
    {CullFace::Back, GL_BACK},
    {CullFace::Front, GL_FRONT},
}};

constexpr std::array<Row<ShadeModel>, 2> kShadeModels = {{
    {ShadeModel::Smooth, GL_SMOOTH},
    {ShadeModel::Flat, GL_FLAT},
}};

constexpr std::array<Row<FillMode>, 3> kFillModes = {{
    {FillMode::Point, GL_POINT},
    {FillMode::Line, GL_LINE},
    {FillMode::Fill, GL_FILL},
}};

struct FilterRow
{
    TextureFilter filter;
    GLenum magnification;
    GLenum mipmappedMinification;
    GLenum singleLevelMinification;
};

// With mipmaps, Nearest picks the nearest texel of the nearest level, and Linear blends between
// texels and between levels.
constexpr std::array<FilterRow, 2> kTextureFilters = {{
    {TextureFilter::Nearest, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    {TextureFilter::Linear, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
}};

} // namespace

unsigned ToGLCompareFunction(CompareFunction function)
{
    return Lookup(kCompareFunctions, function);
}

unsigned ToGLBlendFactor(BlendFactor factor)
{
    return Lookup(kBlendFactors, factor);
}

unsigned ToGLStencilOperation(StencilOperation operation)
{
    return Lookup(kStencilOperations, operation);
}

unsigned ToGLTextureMode(TextureMode mode)
{
    return Lookup(kTextureModes, mode);
}

unsigned ToGLTextureWrap(TextureWrap wrap)
{
    return Lookup(kTextureWraps, wrap);
}

unsigned ToGLFogMode(FogMode mode)
{
    return Lookup(kFogModes, mode);
}

unsigned ToGLCullFace(CullFace face)
{
    return Lookup(kCullFaces, face);
}

unsigned ToGLShadeModel(ShadeModel model)
{
    return Lookup(kShadeModels, model);
}

unsigned ToGLFillMode(FillMode mode)
{
    return Lookup(kFillModes, mode);
}

TextureFilters ToGLTextureFilters(TextureFilter filter, bool mipmapped)
{
    for (const FilterRow& row : kTextureFilters) {
        // Every row here is compared, because the fallback is not a row of the table. For example,
        // Linear with mipmapped false gives {GL_LINEAR, GL_LINEAR}.
        if (row.filter == filter)
            return {row.magnification, mipmapped ? row.mipmappedMinification : row.singleLevelMinification};
    }
    // Any other filter samples the nearest texel of the top level.
    return {GL_NEAREST, GL_NEAREST};
}

} // namespace Renderer
