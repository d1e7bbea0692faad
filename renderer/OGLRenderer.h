#pragma once

#include "core/SmartPointer.h"
#include "renderer/CurrentStates.h"
#include "renderer/DrawSurfaceCommand.h"
#include "renderer/IBufferObject.h"
#include "renderer/IRenderer.h"
#include "renderer/ITexture.h"
#include "renderer/Light.h"
#include "renderer/OpenGLErrorLog.h"
#include "renderer/RasterCommand.h"
#include "renderer/RenderingContext.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Renderer {

struct LightRecord;

// The renderer over OpenGL 1.1 and the extensions the driver offers
// (multitexture, secondary colour), on the window of its settings. Main
// thread only, one per process.
class OGLRenderer : public IRenderer
{
public:
    // Switches the display to full screen when the settings ask and the
    // display takes the mode (else the settings' flag is cleared), gives the
    // window a pixel format, creates and makes current the context, reads
    // the extension lists and capabilities, applies VSync, sets the lighting
    // model, hints, matrices and viewport, and creates the texture registry.
    explicit OGLRenderer(const RendererSettings& settings);
    ~OGLRenderer() override;
    OGLRenderer(const OGLRenderer&) = delete;
    OGLRenderer& operator=(const OGLRenderer&) = delete;

    void SetMaterial(const Material& state) override;
    void SetNormalizeNormalsState(const NormalizeNormalsState& state) override;
    void SetLightingState(const LightingState& state) override;
    void SetTextureUnit7State(const TextureUnit7State& state) override;
    void SetTextureUnit6State(const TextureUnit6State& state) override;
    void SetTextureUnit5State(const TextureUnit5State& state) override;
    void SetTextureUnit4State(const TextureUnit4State& state) override;
    void SetTextureUnit3State(const TextureUnit3State& state) override;
    void SetTextureUnit2State(const TextureUnit2State& state) override;
    void SetTextureUnit1State(const TextureUnit1State& state) override;
    void SetTextureUnit0State(const TextureUnit0State& state) override;
    void SetLineState(const LineState& state) override;
    void SetPointState(const PointState& state) override;
    void SetDitheringState(const DitheringState& state) override;
    void SetTriangleOffsetState(const TriangleOffsetState& state) override;
    void SetStencilBufferState(const StencilBufferState& state) override;
    void SetDepthBufferState(const DepthBufferState& state) override;
    void SetShadingState(const ShadingState& state) override;
    void SetFillingState(const FillingState& state) override;
    void SetFogState(const FogState& state) override;
    void SetCullingState(const CullingState& state) override;
    void SetAlphaTestingState(const AlphaTestingState& state) override;
    void SetAlphaBlendingState(const AlphaBlendingState& state) override;
    void SetScissorState(const ScissorState& state) override;
    void SetColorMaskState(const ColorMaskState& state) override;

    void GetMaterial(Material& state) const override { state = states_.material; }
    void GetNormalizeNormalsState(NormalizeNormalsState& state) const override { state = states_.normalizeNormals; }
    void GetLightingState(LightingState& state) const override { state = states_.lighting; }
    void GetTextureUnit7State(TextureUnit7State& state) const override { state = states_.textureUnit7; }
    void GetTextureUnit6State(TextureUnit6State& state) const override { state = states_.textureUnit6; }
    void GetTextureUnit5State(TextureUnit5State& state) const override { state = states_.textureUnit5; }
    void GetTextureUnit4State(TextureUnit4State& state) const override { state = states_.textureUnit4; }
    void GetTextureUnit3State(TextureUnit3State& state) const override { state = states_.textureUnit3; }
    void GetTextureUnit2State(TextureUnit2State& state) const override { state = states_.textureUnit2; }
    void GetTextureUnit1State(TextureUnit1State& state) const override { state = states_.textureUnit1; }
    void GetTextureUnit0State(TextureUnit0State& state) const override { state = states_.textureUnit0; }
    void GetLineState(LineState& state) const override { state = states_.line; }
    void GetPointState(PointState& state) const override { state = states_.point; }
    void GetDitheringState(DitheringState& state) const override { state = states_.dithering; }
    void GetTriangleOffsetState(TriangleOffsetState& state) const override { state = states_.triangleOffset; }
    void GetStencilBufferState(StencilBufferState& state) const override { state = states_.stencilBuffer; }
    void GetDepthBufferState(DepthBufferState& state) const override { state = states_.depthBuffer; }
    void GetShadingState(ShadingState& state) const override { state = states_.shading; }
    void GetFillingState(FillingState& state) const override { state = states_.filling; }
    void GetFogState(FogState& state) const override { state = states_.fog; }
    void GetCullingState(CullingState& state) const override { state = states_.culling; }
    void GetAlphaTestingState(AlphaTestingState& state) const override { state = states_.alphaTesting; }
    void GetAlphaBlendingState(AlphaBlendingState& state) const override { state = states_.alphaBlending; }
    void GetScissorState(ScissorState& state) const override { state = states_.scissor; }
    void GetColorMaskState(ColorMaskState& state) const override { state = states_.colorMask; }

    void SetTexture(int unit, ITexture* texture) override;
    ITexture* GetTexture(int unit) const override;
    void SetLight(int index, Light* light) override;
    Light* GetLight(int index) const override;
    void SetTexGenPlane(const Math::Vector4D& plane) override { texGenPlane_ = plane; }

    void SetColor(const Math::Color& color) override;
    const Math::Color& GetColor() const override { return color_; }

    void SetVertexArray(const float* vertices) override;
    void SetNormalArray(const float* normals) override;
    void SetColorArray(const float* colors) override;
    void SetSecondaryColorArray(const float* colors) override;
    void SetTexCoordArray(int unit, const float* coordinates) override;
    void SetIndexArray(const std::uint32_t* indices) override;
    void SetIndexArray16(const std::uint16_t* indices) override;
    void SetPrimitiveType(PrimitiveType type) override { primitiveType_ = type; }
    PrimitiveType GetPrimitiveType() const override { return primitiveType_; }

    void DrawRange(int first, int last) override;
    void Draw(int count) override;
    void DrawArrays(PrimitiveType type, int first, int primitives) override;
    void DrawIndexBuffer(PrimitiveType type, int first, int primitives) override;
    void SetVertexBuffer(int stream, IBufferObject* buffer) override;
    void SetIndexBuffer(IBufferObject* buffer) override;

    void DrawSurface(Surface* surface, int dstX, int dstY, int srcX, int srcY, int width, int height, bool flipX,
                     bool flipY) override;
    void DrawRect(float x1, float y1, float x2, float y2) override;

    void SetLineStipple(bool enabled) override;
    bool GetLineStipple() const override { return lineStipple_; }
    void SetLineStipplePattern(std::uint16_t pattern) override;
    std::uint16_t GetLineStipplePattern() const override { return lineStipplePattern_; }
    void SetLineStippleFactor(int factor) override;
    int GetLineStippleFactor() const override { return lineStippleFactor_; }

    void Present() override;

    void SetViewport(const ViewportRect& viewport) override;
    ViewportRect GetViewport() const override;
    void SetWorldMatrix(const Math::Matrix4x4& matrix) override;
    const Math::Matrix4x4& GetWorldMatrix() const override { return world_; }
    void SetViewMatrix(const Math::Matrix4x4& matrix) override;
    const Math::Matrix4x4& GetViewMatrix() const override { return view_; }
    void SetProjectionMatrix(const Math::Matrix4x4& matrix) override;
    const Math::Matrix4x4& GetProjectionMatrix() const override { return projection_; }
    void SetTextureMatrix(int unit, const Math::Matrix4x4& matrix) override;
    const Math::Matrix4x4& GetTextureMatrix(int unit) const override;
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) const override;
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) const override;

    void ClearColorBuffer(const Math::Color& color) override;
    void ClearDepthBuffer(float depth) override;
    void ClearStencilBuffer(int stencil) override;
    void Clear(const Math::Color& color, float depth, int stencil) override;
    void ReadPixels(void** buffer) override;

    void SetSettings(const RendererSettings& settings) override { settings_ = settings; }
    const RendererSettings& GetSettings() const override { return settings_; }
    void GetTriple(std::int32_t& first, std::int32_t& second, std::int32_t& third) const override;
    // To full screen when the display takes the settings' mode (else only
    // VSync is applied again), or back to a window at the position it had.
    void ToggleFullScreen() override;
    void SetVSync(bool on) override;
    bool GetVSync() const override { return settings_.vSync; }
    // Applies the recorded VSync flag while the driver takes swap intervals;
    // a refusal leaves swap control unavailable and the flag only recorded.
    void SetVSync();

    // Makes unit the active texture unit when multitexture is available and
    // the driver has that unit; otherwise unit 0 counts as active and
    // OpenGL is not asked.
    void SelectTextureUnit(int unit);
    int GetActiveTextureUnit() const { return activeUnit_; }
    bool IsMultitextureAvailable() const { return multitexture_; }
    int GetTextureUnitCount() const { return textureUnitCount_; }
    // Whether the driver took the swap interval.
    bool IsSwapControlAvailable() const { return swapControl_; }

    // A queued surface copy, clipped to the viewport (see ClipSurfaceCopy).
    // Present calls it with an orthographic projection of the viewport.
    void DrawSurfacePixels(const Surface& surface, const SurfaceCopy& copy);

    const std::vector<std::string>& GetGLExtensions() const { return glExtensions_; }
    const std::vector<std::string>& GetGLUExtensions() const { return gluExtensions_; }
    // The window system's (GLX or EGL) extensions.
    const std::vector<std::string>& GetWGLExtensions() const { return wglExtensions_; }
    RenderingContext* GetRenderingContext() const { return context_.Get(); }

private:
    void ApplyLight(int index, const LightRecord& record);
    void DrawRecorded();
    void LoadModelView();
    void FillWGLExtensions();
    void WriteInformationFile() const;
    // The 2D pass of Present around the queued commands, with the depth test
    // and depth writes off; Begin answers the depth state that End puts back.
    DepthBufferState BeginRasterPass();
    void EndRasterPass(const DepthBufferState& saved);
    // The texture-unit setters' one algorithm, for unit 0 to 7.
    void SendTextureUnit(int unit, const TexturingState& state);

    RendererSettings settings_;
    bool multitexture_ = false;
    int textureUnitCount_ = 1;
    bool swapControl_ = false;
    std::array<Core::SmartPointer<ITexture>, kTextureUnitSlots> textures_;
    Math::Matrix4x4 world_;
    Math::Matrix4x4 view_;
    Math::Matrix4x4 modelView_;
    Math::Matrix4x4 projection_;
    std::array<Math::Matrix4x4, kTextureMatrices> textureMatrices_;
    ViewportRect viewport_;
    int activeUnit_ = 0;
    std::array<Core::SmartPointer<IBufferObject>, kVertexStreams> vertexBuffers_;
    Core::SmartPointer<IBufferObject> indexBuffer_;
    const float* vertexArray_ = nullptr;
    const float* colorArray_ = nullptr;
    const float* secondaryColorArray_ = nullptr;
    const float* texCoordArray_ = nullptr;
    const float* normalArray_ = nullptr;
    const void* indexArray_ = nullptr;
    bool shortIndices_ = false;
    // Scratch values of Draw and DrawRange; 0 between draws.
    int drawCount_ = 0;
    int drawFirst_ = 0;
    int drawLast_ = 0;
    PrimitiveType primitiveType_ = PrimitiveType::Triangles;
    Math::Color color_{0.0f, 0.0f, 0.0f, 1.0f};
    CurrentStates states_;
    std::array<Core::SmartPointer<Light>, kLights> lights_;
    std::vector<Core::SmartPointer<RasterCommand>> rasterCommands_;
    Math::Vector4D texGenPlane_;
    // Where the window stood before full screen.
    int savedWindowX_ = 0;
    int savedWindowY_ = 0;
    // Recorded, not sent, until first set: the pattern is not OpenGL's 0xFFFF.
    bool lineStipple_ = false;
    std::uint16_t lineStipplePattern_ = 0xAAAA;
    int lineStippleFactor_ = 1;
    std::vector<std::string> glExtensions_;
    std::vector<std::string> gluExtensions_;
    std::vector<std::string> wglExtensions_;
    Core::SmartPointer<RenderingContext> context_;
    std::optional<OpenGLErrorLog> errorLog_;
};

// Whether the process's renderer has an OpenGL extension of exactly this
// name; false without a renderer.
bool IsExtensionSupported(const std::string& name);

} // namespace Renderer
