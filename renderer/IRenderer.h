#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Vector3D.h"
#include "math/Vector4D.h"
#include "renderer/PrimitiveType.h"
#include "renderer/RendererSettings.h"
#include "renderer/ViewportRect.h"

#include <cstdint>

namespace Renderer {

class IBufferObject;
class ITexture;
class Light;
class Surface;
class AlphaBlendingState;
class AlphaTestingState;
class ColorMaskState;
class CullingState;
class DepthBufferState;
class DitheringState;
class FillingState;
class FogState;
class LightingState;
class LineState;
class Material;
class NormalizeNormalsState;
class PointState;
class ScissorState;
class ShadingState;
class StencilBufferState;
class TextureUnit0State;
class TextureUnit1State;
class TextureUnit2State;
class TextureUnit3State;
class TextureUnit4State;
class TextureUnit5State;
class TextureUnit6State;
class TextureUnit7State;
class TriangleOffsetState;

// Sizes of the renderer's tables. Indices outside them are caller errors.
constexpr int kTextureUnitSlots = 32;
constexpr int kTextureMatrices = 8;
constexpr int kLights = 8;
constexpr int kVertexStreams = 16;

// The render device behind which the whole engine draws. It keeps a copy of
// everything it sets, and every getter answers from that copy, except
// GetViewport, which asks OpenGL.
class IRenderer : public Core::Object
{
public:
    // Render states, one setter and one getter per kind. A setter stores
    // every field as the renderer's current state of the kind and sends them
    // all to OpenGL, whatever was sent before; a getter copies the current
    // state out without asking OpenGL. A texture unit's setter sends nothing
    // while no texture is bound on the unit it acts on.
    virtual void SetMaterial(const Material& state) = 0;
    virtual void SetNormalizeNormalsState(const NormalizeNormalsState& state) = 0;
    virtual void SetLightingState(const LightingState& state) = 0;
    virtual void SetTextureUnit7State(const TextureUnit7State& state) = 0;
    virtual void SetTextureUnit6State(const TextureUnit6State& state) = 0;
    virtual void SetTextureUnit5State(const TextureUnit5State& state) = 0;
    virtual void SetTextureUnit4State(const TextureUnit4State& state) = 0;
    virtual void SetTextureUnit3State(const TextureUnit3State& state) = 0;
    virtual void SetTextureUnit2State(const TextureUnit2State& state) = 0;
    virtual void SetTextureUnit1State(const TextureUnit1State& state) = 0;
    virtual void SetTextureUnit0State(const TextureUnit0State& state) = 0;
    virtual void SetLineState(const LineState& state) = 0;
    virtual void SetPointState(const PointState& state) = 0;
    virtual void SetDitheringState(const DitheringState& state) = 0;
    virtual void SetTriangleOffsetState(const TriangleOffsetState& state) = 0;
    virtual void SetStencilBufferState(const StencilBufferState& state) = 0;
    virtual void SetDepthBufferState(const DepthBufferState& state) = 0;
    virtual void SetShadingState(const ShadingState& state) = 0;
    virtual void SetFillingState(const FillingState& state) = 0;
    virtual void SetFogState(const FogState& state) = 0;
    virtual void SetCullingState(const CullingState& state) = 0;
    virtual void SetAlphaTestingState(const AlphaTestingState& state) = 0;
    virtual void SetAlphaBlendingState(const AlphaBlendingState& state) = 0;
    virtual void SetScissorState(const ScissorState& state) = 0;
    virtual void SetColorMaskState(const ColorMaskState& state) = 0;

    virtual void GetMaterial(Material& state) const = 0;
    virtual void GetNormalizeNormalsState(NormalizeNormalsState& state) const = 0;
    virtual void GetLightingState(LightingState& state) const = 0;
    virtual void GetTextureUnit7State(TextureUnit7State& state) const = 0;
    virtual void GetTextureUnit6State(TextureUnit6State& state) const = 0;
    virtual void GetTextureUnit5State(TextureUnit5State& state) const = 0;
    virtual void GetTextureUnit4State(TextureUnit4State& state) const = 0;
    virtual void GetTextureUnit3State(TextureUnit3State& state) const = 0;
    virtual void GetTextureUnit2State(TextureUnit2State& state) const = 0;
    virtual void GetTextureUnit1State(TextureUnit1State& state) const = 0;
    virtual void GetTextureUnit0State(TextureUnit0State& state) const = 0;
    virtual void GetLineState(LineState& state) const = 0;
    virtual void GetPointState(PointState& state) const = 0;
    virtual void GetDitheringState(DitheringState& state) const = 0;
    virtual void GetTriangleOffsetState(TriangleOffsetState& state) const = 0;
    virtual void GetStencilBufferState(StencilBufferState& state) const = 0;
    virtual void GetDepthBufferState(DepthBufferState& state) const = 0;
    virtual void GetShadingState(ShadingState& state) const = 0;
    virtual void GetFillingState(FillingState& state) const = 0;
    virtual void GetFogState(FogState& state) const = 0;
    virtual void GetCullingState(CullingState& state) const = 0;
    virtual void GetAlphaTestingState(AlphaTestingState& state) const = 0;
    virtual void GetAlphaBlendingState(AlphaBlendingState& state) const = 0;
    virtual void GetScissorState(ScissorState& state) const = 0;
    virtual void GetColorMaskState(ColorMaskState& state) const = 0;

    // Selects the unit and binds the texture there (null unbinds).
    virtual void SetTexture(int unit, ITexture* texture) = 0;
    virtual ITexture* GetTexture(int unit) const = 0;
    // Sends the light to OpenGL light index; null switches it off.
    virtual void SetLight(int index, Light* light) = 0;
    virtual Light* GetLight(int index) const = 0;
    virtual void SetTexGenPlane(const Math::Vector4D& plane) = 0;

    virtual void SetColor(const Math::Color& color) = 0;
    virtual const Math::Color& GetColor() const = 0;

    // Client arrays, tightly packed: 3 floats per vertex and normal, 4 per
    // colour, 3 per secondary colour, 2 per texture coordinate. Null
    // switches the array off. The arrays are not copied.
    virtual void SetVertexArray(const float* vertices) = 0;
    virtual void SetNormalArray(const float* normals) = 0;
    virtual void SetColorArray(const float* colors) = 0;
    virtual void SetSecondaryColorArray(const float* colors) = 0;
    virtual void SetTexCoordArray(int unit, const float* coordinates) = 0;
    // Indices for Draw and DrawRange; null draws the vertices in order.
    virtual void SetIndexArray(const std::uint32_t* indices) = 0;
    virtual void SetIndexArray16(const std::uint16_t* indices) = 0;
    virtual void SetPrimitiveType(PrimitiveType type) = 0;
    virtual PrimitiveType GetPrimitiveType() const = 0;

    // Elements first to last of the arrays, as the recorded primitive type.
    virtual void DrawRange(int first, int last) = 0;
    // The first count elements.
    virtual void Draw(int count) = 0;
    // Vertices first on, enough for that many primitives; no array check.
    virtual void DrawArrays(PrimitiveType type, int first, int primitives) = 0;
    // From the bound index buffer, starting at index first.
    virtual void DrawIndexBuffer(PrimitiveType type, int first, int primitives) = 0;
    virtual void SetVertexBuffer(int stream, IBufferObject* buffer) = 0;
    virtual void SetIndexBuffer(IBufferObject* buffer) = 0;

    // Queues a copy of the surface rectangle (srcX, srcY, width, height) to
    // window pixel (dstX, dstY), optionally mirrored; the next Present draws
    // it over the frame.
    virtual void DrawSurface(Surface* surface, int dstX, int dstY, int srcX, int srcY, int width, int height,
                             bool flipX, bool flipY) = 0;
    virtual void DrawRect(float x1, float y1, float x2, float y2) = 0;

    virtual void SetLineStipple(bool enabled) = 0;
    virtual bool GetLineStipple() const = 0;
    virtual void SetLineStipplePattern(std::uint16_t pattern) = 0;
    virtual std::uint16_t GetLineStipplePattern() const = 0;
    virtual void SetLineStippleFactor(int factor) = 0;
    virtual int GetLineStippleFactor() const = 0;

    // Draws the queued surface copies, then swaps the buffers.
    virtual void Present() = 0;

    virtual void SetViewport(const ViewportRect& viewport) = 0;
    virtual ViewportRect GetViewport() const = 0;
    // The model-view matrix is always view x world.
    virtual void SetWorldMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual const Math::Matrix4x4& GetWorldMatrix() const = 0;
    virtual void SetViewMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual const Math::Matrix4x4& GetViewMatrix() const = 0;
    virtual void SetProjectionMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual const Math::Matrix4x4& GetProjectionMatrix() const = 0;
    // Leaves OpenGL's matrix mode on the texture matrix.
    virtual void SetTextureMatrix(int unit, const Math::Matrix4x4& matrix) = 0;
    virtual const Math::Matrix4x4& GetTextureMatrix(int unit) const = 0;
    // Object to window coordinates and back, through the stored matrices and
    // viewport; false, out untouched, when the matrices allow no answer.
    virtual bool Project(Math::Vector3D& out, const Math::Vector3D& in) const = 0;
    virtual bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) const = 0;

    virtual void ClearColorBuffer(const Math::Color& color) = 0;
    virtual void ClearDepthBuffer(float depth) = 0;
    virtual void ClearStencilBuffer(int stencil) = 0;
    virtual void Clear(const Math::Color& color, float depth, int stencil) = 0;
    // The back buffer's RGB bytes, bottom row first, each row padded to a
    // multiple of 4 bytes, into *buffer (settings width x height).
    virtual void ReadPixels(void** buffer) = 0;

    // Stores the settings; nothing is applied.
    virtual void SetSettings(const RendererSettings& settings) = 0;
    virtual const RendererSettings& GetSettings() const = 0;
    // 0, 1, 0.
    virtual void GetTriple(std::int32_t& first, std::int32_t& second, std::int32_t& third) const = 0;
    virtual void ToggleFullScreen() = 0;
    virtual void SetVSync(bool on) = 0;
    virtual bool GetVSync() const = 0;
};

// Makes the OpenGL renderer, which becomes the process's renderer (the
// process's pointer holds no reference). Needs the process's adapter and a
// window in the settings.
Core::SmartPointer<IRenderer> CreateRenderer(const RendererSettings& settings);
// The process's renderer, or null.
Core::SmartPointer<IRenderer> GetRenderer();
// Makes renderer the process's renderer (null: none), as CreateRenderer does
// with the OpenGL one; for renderers made another way, such as a recording
// one. The pointer holds no reference: whoever installs a renderer takes it
// out again before the renderer goes.
void SetCurrentRenderer(IRenderer* renderer);

} // namespace Renderer
