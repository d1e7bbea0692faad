#pragma once

#include "renderer/CurrentStates.h"
#include "renderer/IBufferObject.h"
#include "renderer/IRenderer.h"
#include "renderer/ITexture.h"
#include "renderer/Light.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace KelTest {

// A renderer without OpenGL, for tests of what is drawn, in which order and
// with which states. It keeps what it is given as the OpenGL renderer does
// (every getter answers from that, GetViewport too, and the states start
// with the OpenGL renderer's initial values) and records the name of every
// operation and a snapshot of each draw. With recording off it only counts
// operations and allocates nothing.
//
// Make it with new and hold it in a counted pointer: the process's renderer
// is handed out as counted references.
class RecordingRenderer : public Renderer::IRenderer
{
public:
    // What a draw operation found.
    struct DrawRecord
    {
        // "Draw", "DrawRange", "DrawArrays" or "DrawIndexBuffer".
        std::string_view operation;
        // The recorded type, or the one given to DrawArrays and
        // DrawIndexBuffer.
        Renderer::PrimitiveType type;
        // Elements first to first + count - 1; for DrawArrays and
        // DrawIndexBuffer, count is the number of primitives.
        int first;
        int count;
        Math::Matrix4x4 world;
        Math::Matrix4x4 view;
        Math::Matrix4x4 projection;
        Math::Matrix4x4 textureMatrix0;
        Math::Color color;
        const float* vertices;
        const float* normals;
        const float* colors;
        const float* secondaryColors;
        const float* texCoords;
        const void* indices;
        bool shortIndices;
        Renderer::ITexture* texture0;
        Renderer::IBufferObject* vertexBuffer0;
        Renderer::IBufferObject* indexBuffer;
        Renderer::CurrentStates states;
    };

    explicit RecordingRenderer(int width = 64, int height = 64);
    // Gives the process's renderer back to the one MakeCurrent replaced.
    ~RecordingRenderer() override;
    RecordingRenderer(const RecordingRenderer&) = delete;
    RecordingRenderer& operator=(const RecordingRenderer&) = delete;

    // Makes this the process's renderer, the one passes and techniques use.
    void MakeCurrent();

    // On by default.
    void SetRecording(bool on) { recording_ = on; }
    // Every operation since construction, recorded or not.
    long GetCallCount() const { return callCount_; }
    // The operations' names in call order ("SetDepthBufferState",
    // "SetTexture", "DrawRange", ...), getters left out.
    const std::vector<std::string_view>& GetCalls() const { return calls_; }
    std::size_t CountCalls(std::string_view name) const;
    const std::vector<DrawRecord>& GetDraws() const { return draws_; }
    // Every world matrix set, in order, drawn or not.
    const std::vector<Math::Matrix4x4>& GetWorldMatrices() const { return worldMatrices_; }
    void ClearRecords();

    const float* GetVertexArray() const { return vertices_; }
    const float* GetNormalArray() const { return normals_; }
    const float* GetColorArray() const { return colors_; }
    const float* GetSecondaryColorArray() const { return secondaryColors_; }
    const float* GetTexCoordArray() const { return texCoords_; }
    const void* GetIndexArray() const { return indices_; }
    bool HasShortIndices() const { return shortIndices_; }
    Renderer::IBufferObject* GetVertexBuffer(int stream) const;
    Renderer::IBufferObject* GetIndexBuffer() const { return indexBuffer_.Get(); }
    const Renderer::CurrentStates& GetStates() const { return states_; }

#define KEL_RECORDED_STATE(Kind, member)                                                                          \
    void Set##Kind(const Renderer::Kind& state) override                                                         \
    {                                                                                                             \
        Record("Set" #Kind);                                                                                      \
        states_.member = state;                                                                                   \
    }                                                                                                             \
    void Get##Kind(Renderer::Kind& state) const override { state = states_.member; }

    KEL_RECORDED_STATE(Material, material)
    KEL_RECORDED_STATE(NormalizeNormalsState, normalizeNormals)
    KEL_RECORDED_STATE(LightingState, lighting)
    KEL_RECORDED_STATE(TextureUnit7State, textureUnit7)
    KEL_RECORDED_STATE(TextureUnit6State, textureUnit6)
    KEL_RECORDED_STATE(TextureUnit5State, textureUnit5)
    KEL_RECORDED_STATE(TextureUnit4State, textureUnit4)
    KEL_RECORDED_STATE(TextureUnit3State, textureUnit3)
    KEL_RECORDED_STATE(TextureUnit2State, textureUnit2)
    KEL_RECORDED_STATE(TextureUnit1State, textureUnit1)
    KEL_RECORDED_STATE(TextureUnit0State, textureUnit0)
    KEL_RECORDED_STATE(LineState, line)
    KEL_RECORDED_STATE(PointState, point)
    KEL_RECORDED_STATE(DitheringState, dithering)
    KEL_RECORDED_STATE(TriangleOffsetState, triangleOffset)
    KEL_RECORDED_STATE(StencilBufferState, stencilBuffer)
    KEL_RECORDED_STATE(DepthBufferState, depthBuffer)
    KEL_RECORDED_STATE(ShadingState, shading)
    KEL_RECORDED_STATE(FillingState, filling)
    KEL_RECORDED_STATE(FogState, fog)
    KEL_RECORDED_STATE(CullingState, culling)
    KEL_RECORDED_STATE(AlphaTestingState, alphaTesting)
    KEL_RECORDED_STATE(AlphaBlendingState, alphaBlending)
    KEL_RECORDED_STATE(ScissorState, scissor)
    KEL_RECORDED_STATE(ColorMaskState, colorMask)
#undef KEL_RECORDED_STATE

    void SetTexture(int unit, Renderer::ITexture* texture) override;
    Renderer::ITexture* GetTexture(int unit) const override;
    void SetLight(int index, Renderer::Light* light) override;
    Renderer::Light* GetLight(int index) const override;
    void SetTexGenPlane(const Math::Vector4D& plane) override;

    void SetColor(const Math::Color& color) override;
    const Math::Color& GetColor() const override { return color_; }

    void SetVertexArray(const float* vertices) override;
    void SetNormalArray(const float* normals) override;
    void SetColorArray(const float* colors) override;
    void SetSecondaryColorArray(const float* colors) override;
    void SetTexCoordArray(int unit, const float* coordinates) override;
    void SetIndexArray(const std::uint32_t* indices) override;
    void SetIndexArray16(const std::uint16_t* indices) override;
    void SetPrimitiveType(Renderer::PrimitiveType type) override;
    Renderer::PrimitiveType GetPrimitiveType() const override { return primitiveType_; }

    void DrawRange(int first, int last) override;
    void Draw(int count) override;
    void DrawArrays(Renderer::PrimitiveType type, int first, int primitives) override;
    void DrawIndexBuffer(Renderer::PrimitiveType type, int first, int primitives) override;
    void SetVertexBuffer(int stream, Renderer::IBufferObject* buffer) override;
    void SetIndexBuffer(Renderer::IBufferObject* buffer) override;

    void DrawSurface(Renderer::Surface* surface, int dstX, int dstY, int srcX, int srcY, int width, int height,
                     bool flipX, bool flipY) override;
    void DrawRect(float x1, float y1, float x2, float y2) override;

    void SetLineStipple(bool enabled) override;
    bool GetLineStipple() const override { return lineStipple_; }
    void SetLineStipplePattern(std::uint16_t pattern) override;
    std::uint16_t GetLineStipplePattern() const override { return lineStipplePattern_; }
    void SetLineStippleFactor(int factor) override;
    int GetLineStippleFactor() const override { return lineStippleFactor_; }

    void Present() override;

    void SetViewport(const Renderer::ViewportRect& viewport) override;
    Renderer::ViewportRect GetViewport() const override { return viewport_; }
    void SetWorldMatrix(const Math::Matrix4x4& matrix) override;
    const Math::Matrix4x4& GetWorldMatrix() const override { return world_; }
    void SetViewMatrix(const Math::Matrix4x4& matrix) override;
    const Math::Matrix4x4& GetViewMatrix() const override { return view_; }
    void SetProjectionMatrix(const Math::Matrix4x4& matrix) override;
    const Math::Matrix4x4& GetProjectionMatrix() const override { return projection_; }
    void SetTextureMatrix(int unit, const Math::Matrix4x4& matrix) override;
    const Math::Matrix4x4& GetTextureMatrix(int unit) const override;
    // Without OpenGL there is no answer: false, out untouched.
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) const override;
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) const override;

    void ClearColorBuffer(const Math::Color& color) override;
    void ClearDepthBuffer(float depth) override;
    void ClearStencilBuffer(int stencil) override;
    void Clear(const Math::Color& color, float depth, int stencil) override;
    // Leaves the buffer as it is.
    void ReadPixels(void** buffer) override;

    void SetSettings(const Renderer::RendererSettings& settings) override;
    const Renderer::RendererSettings& GetSettings() const override { return settings_; }
    void GetTriple(std::int32_t& first, std::int32_t& second, std::int32_t& third) const override;
    void ToggleFullScreen() override;
    void SetVSync(bool on) override;
    bool GetVSync() const override { return settings_.vSync; }

private:
    void Record(std::string_view name);
    void RecordDraw(std::string_view operation, Renderer::PrimitiveType type, int first, int count);

    bool recording_ = true;
    long callCount_ = 0;
    std::vector<std::string_view> calls_;
    std::vector<DrawRecord> draws_;
    std::vector<Math::Matrix4x4> worldMatrices_;
    bool current_ = false;
    // The process's renderer before MakeCurrent, not counted.
    Renderer::IRenderer* previous_ = nullptr;

    Renderer::RendererSettings settings_;
    Renderer::CurrentStates states_;
    std::array<Core::SmartPointer<Renderer::ITexture>, Renderer::kTextureUnitSlots> textures_;
    std::array<Core::SmartPointer<Renderer::Light>, Renderer::kLights> lights_;
    std::array<Core::SmartPointer<Renderer::IBufferObject>, Renderer::kVertexStreams> vertexBuffers_;
    Core::SmartPointer<Renderer::IBufferObject> indexBuffer_;
    Math::Vector4D texGenPlane_;
    Math::Color color_{0.0f, 0.0f, 0.0f, 1.0f};
    const float* vertices_ = nullptr;
    const float* normals_ = nullptr;
    const float* colors_ = nullptr;
    const float* secondaryColors_ = nullptr;
    const float* texCoords_ = nullptr;
    const void* indices_ = nullptr;
    bool shortIndices_ = false;
    Renderer::PrimitiveType primitiveType_ = Renderer::PrimitiveType::Triangles;
    bool lineStipple_ = false;
    std::uint16_t lineStipplePattern_ = 0xAAAA;
    int lineStippleFactor_ = 1;
    Renderer::ViewportRect viewport_;
    Math::Matrix4x4 world_;
    Math::Matrix4x4 view_;
    Math::Matrix4x4 projection_;
    std::array<Math::Matrix4x4, Renderer::kTextureMatrices> textureMatrices_;
};

} // namespace KelTest
