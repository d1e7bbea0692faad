// The render-state setters: each stores the state as the current one of its
// kind and sends every value, without comparing with what was sent before.
#include "renderer/OGLRenderer.h"

#include <GL/gl.h>

#include <array>

namespace Renderer {

namespace {

// Maps a flag to glEnable or glDisable, so every setter sends its capability whether it changed or
// not.
void Enable(GLenum capability, bool enabled)
{
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

// Components in red, green, blue, alpha order, the order the glMaterialfv, glLightModelfv and
// glFogfv calls read them.
std::array<GLfloat, 4> ToFloats(const Math::Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

// Materials go to both faces alike; front and back are never set apart here.
void SendMaterialColor(GLenum name, const Math::Color& color)
{
    const std::array<GLfloat, 4> values = ToFloats(color);
    glMaterialfv(GL_FRONT_AND_BACK, name, values.data());
}

// One row per texture coordinate: the name glTexGen takes, the capability that switches its
// generation on, and its eye plane.
struct GeneratedCoordinate
{
    GLenum coordinate;
    GLenum capability;
    std::array<GLfloat, 4> eyePlane;
};

// Eye-linear generation maps eye x, y, z, w straight to s, t, r, q.
constexpr std::array<GeneratedCoordinate, 4> kGeneratedCoordinates = {{
    {GL_S, GL_TEXTURE_GEN_S, {1.0f, 0.0f, 0.0f, 0.0f}},
    {GL_T, GL_TEXTURE_GEN_T, {0.0f, 1.0f, 0.0f, 0.0f}},
    {GL_R, GL_TEXTURE_GEN_R, {0.0f, 0.0f, 1.0f, 0.0f}},
    {GL_Q, GL_TEXTURE_GEN_Q, {0.0f, 0.0f, 0.0f, 1.0f}},
}};

} // namespace

// The state is stored before anything is sent; shininess is one float, passed by address.
void OGLRenderer::SetMaterial(const Material& state)
{
    states_.material = state;
    SendMaterialColor(GL_AMBIENT, state.Ambient);
    SendMaterialColor(GL_DIFFUSE, state.Diffuse);
    SendMaterialColor(GL_SPECULAR, state.Specular);
    SendMaterialColor(GL_EMISSION, state.Emission);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &state.Shininess);
}

void OGLRenderer::SetNormalizeNormalsState(const NormalizeNormalsState& state)
{
    states_.normalizeNormals = state;
    Enable(GL_NORMALIZE, state.Enabled);
}

void OGLRenderer::SetLightingState(const LightingState& state)
{
    states_.lighting = state;
    Enable(GL_LIGHTING, state.Enabled);
    // The light-model values are sent with lighting off too.
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, state.LocalViewer ? 1.0f : 0.0f);
    const std::array<GLfloat, 4> ambient = ToFloats(state.Ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
}

// Each unit setter stores its state in its own slot even when SendTextureUnit sends nothing, so
// the getter answers what was last set.
void OGLRenderer::SetTextureUnit7State(const TextureUnit7State& state)
{
    states_.textureUnit7 = state;
    SendTextureUnit(7, state);
}

void OGLRenderer::SetTextureUnit6State(const TextureUnit6State& state)
{
    states_.textureUnit6 = state;
    SendTextureUnit(6, state);
}

void OGLRenderer::SetTextureUnit5State(const TextureUnit5State& state)
{
    states_.textureUnit5 = state;
    SendTextureUnit(5, state);
}

void OGLRenderer::SetTextureUnit4State(const TextureUnit4State& state)
{
    states_.textureUnit4 = state;
    SendTextureUnit(4, state);
}

void OGLRenderer::SetTextureUnit3State(const TextureUnit3State& state)
{
    states_.textureUnit3 = state;
    SendTextureUnit(3, state);
}

void OGLRenderer::SetTextureUnit2State(const TextureUnit2State& state)
{
    states_.textureUnit2 = state;
    SendTextureUnit(2, state);
}

void OGLRenderer::SetTextureUnit1State(const TextureUnit1State& state)
{
    states_.textureUnit1 = state;
    SendTextureUnit(1, state);
}

void OGLRenderer::SetTextureUnit0State(const TextureUnit0State& state)
{
    states_.textureUnit0 = state;
    SendTextureUnit(0, state);
}

// Acts on the unit that selection reaches: unit 0 when the driver has no such
// unit. The values go to the texture bound there; with none bound they are
// only stored, and binding a texture later does not send them.
void OGLRenderer::SendTextureUnit(int unit, const TexturingState& state)
{
    SelectTextureUnit(unit);
    // The texture comes from the unit actually selected, not from unit: on a driver with two
    // units, unit 5 reads textures_[0] and its values go over unit 0's.
    const ITexture* texture = textures_[static_cast<std::size_t>(activeUnit_)].Get();
    if (!texture)
        return;
    const GLenum target = state.OneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    // The filter pair is chosen with whether the bound texture has mipmaps.
    const TextureFilters filters = ToGLTextureFilters(state.Filter, texture->HasMipmaps());
    // Parameters are sent even while texturing is off on the unit.
    Enable(target, state.Enabled);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filters.magnification));
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filters.minification));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(ToGLTextureMode(state.Mode)));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(ToGLTextureWrap(state.WrapS)));
    // A 1D texture has no t, so its T wrap is not sent.
    if (!state.OneDimensional)
        glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(ToGLTextureWrap(state.WrapT)));

    // Only s generation is switched on this path; t, r and q keep whatever state they had.
    if (state.OneDimensional) {
        // Only s exists, generated along the device's texture-generation
        // plane in object space.
        Enable(GL_TEXTURE_GEN_S, state.GenerateCoordinates);
        if (state.GenerateCoordinates) {
            const std::array<GLfloat, 4> plane = {texGenPlane_.x, texGenPlane_.y, texGenPlane_.z, texGenPlane_.w};
            glTexGenfv(GL_S, GL_OBJECT_PLANE, plane.data());
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        }
        return;
    }
    for (const GeneratedCoordinate& generated : kGeneratedCoordinates)
        Enable(generated.capability, state.GenerateCoordinates);
    // With generation off, planes and modes stay as last sent.
    if (!state.GenerateCoordinates)
        return;
    // The planes are taken under the model-view matrix OpenGL holds now.
    for (const GeneratedCoordinate& generated : kGeneratedCoordinates)
        glTexGenfv(generated.coordinate, GL_EYE_PLANE, generated.eyePlane.data());
    // Eye-linear mode with the identity planes makes the eye-space position itself the texture
    // coordinate.
    for (const GeneratedCoordinate& generated : kGeneratedCoordinates)
        glTexGeni(generated.coordinate, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
}

void OGLRenderer::SetLineState(const LineState& state)
{
    states_.line = state;
    glLineWidth(state.Width);
}

void OGLRenderer::SetPointState(const PointState& state)
{
    states_.point = state;
    glPointSize(state.Size);
}

void OGLRenderer::SetDitheringState(const DitheringState& state)
{
    states_.dithering = state;
    Enable(GL_DITHER, state.Enabled);
}

void OGLRenderer::SetTriangleOffsetState(const TriangleOffsetState& state)
{
    states_.triangleOffset = state;
    Enable(GL_POLYGON_OFFSET_FILL, state.Enabled);
    // Factor and units go even when the offset is off.
    glPolygonOffset(state.Factor, state.Units);
}

void OGLRenderer::SetStencilBufferState(const StencilBufferState& state)
{
    states_.stencilBuffer = state;
    Enable(GL_STENCIL_TEST, state.Enabled);
    // The write mask is sent on its own and applies to stencil clears even with the test off.
    glStencilMask(state.WriteMask);
    glStencilFunc(ToGLCompareFunction(state.Function), state.Reference, state.CompareMask);
    glStencilOp(ToGLStencilOperation(state.FailOperation), ToGLStencilOperation(state.DepthFailOperation),
                ToGLStencilOperation(state.PassOperation));
}

void OGLRenderer::SetDepthBufferState(const DepthBufferState& state)
{
    states_.depthBuffer = state;
    Enable(GL_DEPTH_TEST, state.Enabled);
    // Depth writes are set apart from the test; Present's raster pass turns both off.
    glDepthMask(state.WriteEnabled ? GL_TRUE : GL_FALSE);
    glDepthFunc(ToGLCompareFunction(state.Function));
}

void OGLRenderer::SetShadingState(const ShadingState& state)
{
    states_.shading = state;
    glShadeModel(ToGLShadeModel(state.Model));
}

void OGLRenderer::SetFillingState(const FillingState& state)
{
    states_.filling = state;
    glPolygonMode(GL_FRONT_AND_BACK, ToGLFillMode(state.Mode));
}

void OGLRenderer::SetFogState(const FogState& state)
{
    states_.fog = state;
    Enable(GL_FOG, state.Enabled);
    // Density, start and end are all sent whatever the mode; OpenGL uses density for the
    // exponential modes and start and end for linear.
    glFogi(GL_FOG_MODE, static_cast<GLint>(ToGLFogMode(state.Mode)));
    const std::array<GLfloat, 4> color = ToFloats(state.Color);
    glFogfv(GL_FOG_COLOR, color.data());
    glFogf(GL_FOG_DENSITY, state.Density);
    glFogf(GL_FOG_START, state.Start);
    glFogf(GL_FOG_END, state.End);
}

void OGLRenderer::SetCullingState(const CullingState& state)
{
    states_.culling = state;
    Enable(GL_CULL_FACE, state.Enabled);
    // The culled face is sent with culling off too.
    glCullFace(ToGLCullFace(state.Face));
}

void OGLRenderer::SetAlphaTestingState(const AlphaTestingState& state)
{
    states_.alphaTesting = state;
    Enable(GL_ALPHA_TEST, state.Enabled);
    // The alpha function goes even with the test off.
    glAlphaFunc(ToGLCompareFunction(state.Function), state.Reference);
}

void OGLRenderer::SetAlphaBlendingState(const AlphaBlendingState& state)
{
    states_.alphaBlending = state;
    Enable(GL_BLEND, state.Enabled);
    // Blend factors go even with blending off.
    glBlendFunc(ToGLBlendFactor(state.SourceFactor), ToGLBlendFactor(state.DestinationFactor));
}

void OGLRenderer::SetScissorState(const ScissorState& state)
{
    states_.scissor = state;
    Enable(GL_SCISSOR_TEST, state.Enabled);
    // The rectangle goes with the test off too.
    glScissor(state.X, state.Y, state.Width, state.Height);
}

void OGLRenderer::SetColorMaskState(const ColorMaskState& state)
{
    states_.colorMask = state;
    // Each channel's flag becomes GL_TRUE or GL_FALSE; a masked channel keeps its value in clears
    // and draws.
    glColorMask(state.Red ? GL_TRUE : GL_FALSE, state.Green ? GL_TRUE : GL_FALSE, state.Blue ? GL_TRUE : GL_FALSE,
                state.Alpha ? GL_TRUE : GL_FALSE);
}

} // namespace Renderer
