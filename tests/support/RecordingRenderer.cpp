/*
 * Implements the recording renderer. Each setter stores its value in the member the matching
 * getter reads and logs its operation name through Record. Record always bumps the call count but
 * appends to the call list only while recording is on. The four draw calls go through RecordDraw,
 * which adds a snapshot of the current matrices, color, arrays, unit-0 texture and texture matrix,
 * stream-0 vertex buffer, index buffer and states. MakeCurrent and the destructor swap the
 * process's renderer in and back out.
 */
#include "tests/support/RecordingRenderer.h"

#include <algorithm>
#include <cassert>

namespace KelTest {

RecordingRenderer::RecordingRenderer(int width, int height)
    : settings_(width, height)
    , viewport_{0, 0, width, height, 0.0f, 1.0f}
{
}

RecordingRenderer::~RecordingRenderer()
{
    // Only a renderer that was made current hands the process's renderer back; one never made
    // current leaves it alone.
    if (current_)
        Renderer::SetCurrentRenderer(previous_);
}

void RecordingRenderer::MakeCurrent()
{
    // The previous renderer is captured on the first call only. A second capture would read this
    // renderer back, and the destructor would then restore itself.
    if (!current_) {
        previous_ = Renderer::GetRenderer().Get();
        current_ = true;
    }
    Renderer::SetCurrentRenderer(this);
}

std::size_t RecordingRenderer::CountCalls(std::string_view name) const
{
    // Compares whole names, so counting "SetTexture" does not count "SetTextureMatrix".
    return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), name));
}

void RecordingRenderer::ClearRecords()
{
    // Clears the three record lists but not the call count, which keeps counting from
    // construction, and not any stored state.
    calls_.clear();
    draws_.clear();
    worldMatrices_.clear();
}

void RecordingRenderer::Record(std::string_view name)
{
    ++callCount_;
    // Names are stored as views. Every name passed here is a string literal, so the views stay
    // valid.
    if (recording_)
        calls_.push_back(name);
}

void RecordingRenderer::RecordDraw(std::string_view operation, Renderer::PrimitiveType type, int first, int count)
{
    // Goes through Record first, so a draw counts as an operation and appears in the call list as
    // well as in the draws.
    Record(operation);
    if (!recording_)
        return;
    // Copies the array and buffer pointers, not the data they point at. Only texture unit 0,
    // texture matrix 0 and vertex stream 0 are kept.
    draws_.push_back({operation,
                      type,
                      first,
                      count,
                      world_,
                      view_,
                      projection_,
                      textureMatrices_[0],
                      color_,
                      vertices_,
                      normals_,
                      colors_,
                      secondaryColors_,
                      texCoords_,
                      indices_,
                      shortIndices_,
                      textures_[0].Get(),
                      vertexBuffers_[0].Get(),
                      indexBuffer_.Get(),
                      states_});
}

Renderer::IBufferObject* RecordingRenderer::GetVertexBuffer(int stream) const
{
    assert(stream >= 0 && stream < Renderer::kVertexStreams);
    return vertexBuffers_[static_cast<std::size_t>(stream)].Get();
}

void RecordingRenderer::SetTexture(int unit, Renderer::ITexture* texture)
{
    assert(unit >= 0 && unit < Renderer::kTextureUnitSlots);
    Record("SetTexture");
    textures_[static_cast<std::size_t>(unit)] = texture;
}

Renderer::ITexture* RecordingRenderer::GetTexture(int unit) const
{
    assert(unit >= 0 && unit < Renderer::kTextureUnitSlots);
    return textures_[static_cast<std::size_t>(unit)].Get();
}

void RecordingRenderer::SetLight(int index, Renderer::Light* light)
{
    assert(index >= 0 && index < Renderer::kLights);
    Record("SetLight");
    lights_[static_cast<std::size_t>(index)] = light;
}

Renderer::Light* RecordingRenderer::GetLight(int index) const
{
    assert(index >= 0 && index < Renderer::kLights);
    return lights_[static_cast<std::size_t>(index)].Get();
}

void RecordingRenderer::SetTexGenPlane(const Math::Vector4D& plane)
{
    Record("SetTexGenPlane");
    texGenPlane_ = plane;
}

void RecordingRenderer::SetColor(const Math::Color& color)
{
    Record("SetColor");
    color_ = color;
}

void RecordingRenderer::SetVertexArray(const float* vertices)
{
    Record("SetVertexArray");
    vertices_ = vertices;
}

void RecordingRenderer::SetNormalArray(const float* normals)
{
    Record("SetNormalArray");
    normals_ = normals;
}

void RecordingRenderer::SetColorArray(const float* colors)
{
    Record("SetColorArray");
    colors_ = colors;
}

void RecordingRenderer::SetSecondaryColorArray(const float* colors)
{
    Record("SetSecondaryColorArray");
    secondaryColors_ = colors;
}

void RecordingRenderer::SetTexCoordArray([[maybe_unused]] int unit, const float* coordinates)
{
    assert(unit >= 0 && unit < Renderer::kTextureUnitSlots);
    Record("SetTexCoordArray");
    // All units share one slot: the last call, whatever its unit, is what GetTexCoordArray and the
    // next draw see. The unit is only checked by the assert.
    texCoords_ = coordinates;
}

void RecordingRenderer::SetIndexArray(const std::uint32_t* indices)
{
    Record("SetIndexArray");
    indices_ = indices;
    // indices_ holds either width; shortIndices_ tells a reader whether to read it as 32-bit or
    // 16-bit values.
    shortIndices_ = false;
}

void RecordingRenderer::SetIndexArray16(const std::uint16_t* indices)
{
    Record("SetIndexArray16");
    indices_ = indices;
    shortIndices_ = true;
}

void RecordingRenderer::SetPrimitiveType(Renderer::PrimitiveType type)
{
    Record("SetPrimitiveType");
    primitiveType_ = type;
}

void RecordingRenderer::DrawRange(int first, int last)
{
    // last is inclusive, so DrawRange(4, 9) records first 4 and count 9 - 4 + 1 = 6.
    RecordDraw("DrawRange", primitiveType_, first, last - first + 1);
}

void RecordingRenderer::Draw(int count)
{
    RecordDraw("Draw", primitiveType_, 0, count);
}

void RecordingRenderer::DrawArrays(Renderer::PrimitiveType type, int first, int primitives)
{
    // Uses the type passed in, not the one SetPrimitiveType stored, and leaves that stored type as
    // it is.
    RecordDraw("DrawArrays", type, first, primitives);
}

void RecordingRenderer::DrawIndexBuffer(Renderer::PrimitiveType type, int first, int primitives)
{
    RecordDraw("DrawIndexBuffer", type, first, primitives);
}

void RecordingRenderer::SetVertexBuffer(int stream, Renderer::IBufferObject* buffer)
{
    assert(stream >= 0 && stream < Renderer::kVertexStreams);
    Record("SetVertexBuffer");
    vertexBuffers_[static_cast<std::size_t>(stream)] = buffer;
}

void RecordingRenderer::SetIndexBuffer(Renderer::IBufferObject* buffer)
{
    Record("SetIndexBuffer");
    indexBuffer_ = buffer;
}

void RecordingRenderer::DrawSurface(Renderer::Surface*, int, int, int, int, int, int, bool, bool)
{
    // Only recorded: neither this nor DrawRect adds a draw record.
    Record("DrawSurface");
}

void RecordingRenderer::DrawRect(float, float, float, float)
{
    Record("DrawRect");
}

void RecordingRenderer::SetLineStipple(bool enabled)
{
    Record("SetLineStipple");
    lineStipple_ = enabled;
}

void RecordingRenderer::SetLineStipplePattern(std::uint16_t pattern)
{
    Record("SetLineStipplePattern");
    lineStipplePattern_ = pattern;
}

void RecordingRenderer::SetLineStippleFactor(int factor)
{
    Record("SetLineStippleFactor");
    lineStippleFactor_ = factor;
}

void RecordingRenderer::Present()
{
    Record("Present");
}

void RecordingRenderer::SetViewport(const Renderer::ViewportRect& viewport)
{
    Record("SetViewport");
    viewport_ = viewport;
}

void RecordingRenderer::SetWorldMatrix(const Math::Matrix4x4& matrix)
{
    Record("SetWorldMatrix");
    world_ = matrix;
    // Kept whether or not a draw follows, so a test can see matrices set for objects that drew
    // nothing.
    if (recording_)
        worldMatrices_.push_back(matrix);
}

void RecordingRenderer::SetViewMatrix(const Math::Matrix4x4& matrix)
{
    Record("SetViewMatrix");
    view_ = matrix;
}

void RecordingRenderer::SetProjectionMatrix(const Math::Matrix4x4& matrix)
{
    Record("SetProjectionMatrix");
    projection_ = matrix;
}

void RecordingRenderer::SetTextureMatrix(int unit, const Math::Matrix4x4& matrix)
{
    assert(unit >= 0 && unit < Renderer::kTextureMatrices);
    Record("SetTextureMatrix");
    textureMatrices_[static_cast<std::size_t>(unit)] = matrix;
}

const Math::Matrix4x4& RecordingRenderer::GetTextureMatrix(int unit) const
{
    assert(unit >= 0 && unit < Renderer::kTextureMatrices);
    return textureMatrices_[static_cast<std::size_t>(unit)];
}

bool RecordingRenderer::Project(Math::Vector3D&, const Math::Vector3D&) const
{
    return false;
}

bool RecordingRenderer::Unproject(Math::Vector3D&, const Math::Vector3D&) const
{
    return false;
}

void RecordingRenderer::ClearColorBuffer(const Math::Color&)
{
    Record("ClearColorBuffer");
}

void RecordingRenderer::ClearDepthBuffer(float)
{
    Record("ClearDepthBuffer");
}

void RecordingRenderer::ClearStencilBuffer(int)
{
    Record("ClearStencilBuffer");
}

void RecordingRenderer::Clear(const Math::Color&, float, int)
{
    Record("Clear");
}

void RecordingRenderer::ReadPixels(void**)
{
    Record("ReadPixels");
}

void RecordingRenderer::SetSettings(const Renderer::RendererSettings& settings)
{
    Record("SetSettings");
    settings_ = settings;
}

void RecordingRenderer::GetTriple(std::int32_t& first, std::int32_t& second, std::int32_t& third) const
{
    // A fixed answer, not recorded, as getters are not.
    first = 0;
    second = 1;
    third = 0;
}

void RecordingRenderer::ToggleFullScreen()
{
    Record("ToggleFullScreen");
    // Flips the stored setting, so two calls bring it back.
    settings_.fullScreen = !settings_.fullScreen;
}

void RecordingRenderer::SetVSync(bool on)
{
    Record("SetVSync");
    settings_.vSync = on;
}

} // namespace KelTest
