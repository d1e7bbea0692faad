#pragma once

#include <cstdint>

// The values render states store, as 32-bit integers that scripts, the GUI
// and effect builders write directly. Each maps to an OpenGL value; a value
// outside its table takes the mapping of the table's fallback (noted per
// enumeration), so a stray number never reaches OpenGL.
namespace Renderer {

// Depth, alpha and stencil tests. 5 and 6 are in the opposite order to
// OpenGL's numbering. Fallback: Never.
enum class CompareFunction : std::int32_t
{
    Never = 0,
    Less = 1,
    Equal = 2,
    LessEqual = 3,
    Greater = 4,
    GreaterEqual = 5,
    NotEqual = 6,
    Always = 7,
};

// Fallback: Zero.
enum class BlendFactor : std::int32_t
{
    Zero = 0,
    One = 1,
    SrcColor = 2,
    OneMinusSrcColor = 3,
    DstColor = 4,
    OneMinusDstColor = 5,
    SrcAlpha = 6,
    OneMinusSrcAlpha = 7,
    DstAlpha = 8,
    OneMinusDstAlpha = 9,
    SrcAlphaSaturate = 10,
};

// Fallback: Keep.
enum class StencilOperation : std::int32_t
{
    Keep = 0,
    Zero = 1,
    Replace = 2,
    Increment = 3,
    Decrement = 4,
    Invert = 5,
};

// The texture environment. Fallback: Blend.
enum class TextureMode : std::int32_t
{
    Replace = 0,
    Decal = 1,
    Modulate = 2,
    Blend = 3,
};

// Fallback: nearest filtering without mipmaps.
enum class TextureFilter : std::int32_t
{
    Nearest = 0,
    Linear = 1,
    // Like any value but the two above: the nearest texel of the top level,
    // whether the texture has more levels or not.
    NearestTopLevel = 2,
};

// Fallback: Clamp.
enum class TextureWrap : std::int32_t
{
    Repeat = 0,
    Clamp = 1,
    ClampToEdge = 2,
    ClampToBorder = 3,
};

// Fallback: Exp2.
enum class FogMode : std::int32_t
{
    Linear = 0,
    Exp = 1,
    Exp2 = 2,
};

// Fallback: Front.
enum class CullFace : std::int32_t
{
    Back = 0,
    Front = 1,
};

// Fallback: Flat.
enum class ShadeModel : std::int32_t
{
    Flat = 0,
    Smooth = 1,
};

// Fallback: Fill.
enum class FillMode : std::int32_t
{
    Point = 0,
    Line = 1,
    Fill = 2,
};

unsigned ToGLCompareFunction(CompareFunction function);
unsigned ToGLBlendFactor(BlendFactor factor);
unsigned ToGLStencilOperation(StencilOperation operation);
unsigned ToGLTextureMode(TextureMode mode);
unsigned ToGLTextureWrap(TextureWrap wrap);
unsigned ToGLFogMode(FogMode mode);
unsigned ToGLCullFace(CullFace face);
unsigned ToGLShadeModel(ShadeModel model);
unsigned ToGLFillMode(FillMode mode);

// The filters of a texture unit; minification goes through the mipmap levels
// only when the texture has them.
struct TextureFilters
{
    unsigned magnification;
    unsigned minification;
};

TextureFilters ToGLTextureFilters(TextureFilter filter, bool mipmapped);

} // namespace Renderer
