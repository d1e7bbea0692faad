/*
 * Implements IRenderer on fixed-function OpenGL with GLU. The constructor attaches the window,
 * optionally switches to full screen, picks a pixel format, creates and makes current a rendering
 * context, and only then reads extensions and sets up GL state. Most setters keep a copy in a
 * member and issue the matching GL call, so the getters, Project and Unproject answer from members
 * rather than from GL. Vertex data is recorded as client arrays and drawn through DrawRecorded,
 * and buffer objects are drawn through DrawIndexBuffer. A file-wide pointer tracks the current
 * renderer for the free functions at the end.
 */
#include "renderer/OGLRenderer.h"

#include "platform/Window.h"
#include "renderer/Adapter.h"
#include "renderer/Diagnostics.h"
#include "renderer/ExtensionEntryPoints.h"
#include "renderer/ExtensionList.h"
#include "renderer/LightRecord.h"
#include "renderer/PixelFormatRequest.h"
#include "renderer/TextureRegistry.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cassert>

namespace Renderer {

namespace {

// Not owned. It is set by CreateRenderer and SetCurrentRenderer, and cleared by the destructor of
// the renderer it points to.
IRenderer* current = nullptr;

// This is a half-open range check. For example, a size of 8 accepts 0 to 7.
bool IsIndex(int index, int size)
{
    return index >= 0 && index < size;
}

// The matrix as gluProject takes it.
std::array<GLdouble, 16> ToDouble(const Math::Matrix4x4& matrix)
{
    // The 16 elements are copied in storage order, so gluProject sees the same layout that
    // glLoadMatrixf is given.
    std::array<GLdouble, 16> result{};
    for (int i = 0; i < 16; ++i)
        result[static_cast<std::size_t>(i)] = matrix.m[i];
    return result;
}

using GluTransform = GLint (*)(GLdouble, GLdouble, GLdouble, const GLdouble*, const GLdouble*, const GLint*,
                               GLdouble*, GLdouble*, GLdouble*);

// Uses the cached model-view, projection and viewport, not GL's state. When GLU does not report
// GL_TRUE, for example when gluUnProject cannot invert the matrices, it returns false and leaves
// out unchanged.
bool TransformThroughGlu(GluTransform transform, const Math::Matrix4x4& modelView,
                         const Math::Matrix4x4& projection, const ViewportRect& viewport, Math::Vector3D& out,
                         const Math::Vector3D& in)
{
    const std::array<GLdouble, 16> model = ToDouble(modelView);
    const std::array<GLdouble, 16> project = ToDouble(projection);
    const GLint view[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    GLdouble x = 0.0;
    GLdouble y = 0.0;
    GLdouble z = 0.0;
    if (transform(in.x, in.y, in.z, model.data(), project.data(), view, &x, &y, &z) != GL_TRUE)
        return false;
    out = Math::Vector3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

// A null pointer disables the attribute, so GL stops reading it in later draws.
void SetClientArray(GLenum array, const void* pointer)
{
    if (pointer)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void SendColor(GLenum light, GLenum name, const Math::Color& color)
{
    const GLfloat values[4] = {color.r, color.g, color.b, color.a};
    glLightfv(light, name, values);
}

} // namespace

OGLRenderer::OGLRenderer(const RendererSettings& settings)
    : settings_(settings)
    , viewport_{0, 0, settings.width, settings.height, 0.0f, 1.0f}
{
    // Created before any other step and reset as the destructor's last step, so it spans the
    // renderer's whole life.
    errorLog_.emplace();

    const Core::SmartPointer<Adapter> adapter = Adapter::GetInstance();
    assert(adapter && settings_.window);
    adapter->SetWindow(settings_.window);
    if (settings_.fullScreen) {
        adapter->SetRequestedDisplayMode(
            {settings_.width, settings_.height, settings_.colorBits, settings_.refreshRate});
        // Full screen is turned on only when the adapter accepts the requested mode.
        if (adapter->TestRequestedDisplayMode())
            adapter->SetFullScreen(true);
        // A mode the display refuses leaves the program in a window.
        settings_.fullScreen = adapter->IsFullScreen();
    }

    PixelFormatRequest request;
    request.colorBits = settings_.colorBits;
    request.depthBits = settings_.depthBits;
    request.stencilBits = settings_.stencilBits;
    request.samples = settings_.samples;
    // Multisample buffers are requested only with samples. For example, 4 samples gives true and 0
    // gives false.
    request.sampleBuffers = settings_.samples != 0;
    const int format = adapter->ChoosePixelFormat(request);
    // The pixel format is set on the window before the context is created from that window.
    settings_.window->SetPixelFormat(format, ToGLAttributes(*adapter->GetPixelFormat(format)));

    context_ = new RenderingContext(settings_.window);
    // Every GL and GLU call below acts on the current context, so this must precede them.
    context_->MakeCurrent();

    // HasExtension later searches these lists, for example in IsExtensionSupported.
    SplitExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), glExtensions_);
    SplitExtensionString(reinterpret_cast<const char*>(gluGetString(GLU_EXTENSIONS)), gluExtensions_);
    FillWGLExtensions();
    if (WriteDiagnosticFiles)
        WriteInformationFile();

    multitexture_ = HasExtension(glExtensions_, "GL_ARB_multitexture");
    if (multitexture_) {
        GLint units = 1;
        // The count starts at 1, so the unit count is 1 if the query changes nothing. Without the
        // extension the query is not made at all.
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        textureUnitCount_ = units;
    }
    // Swap control is whether the driver takes the recorded interval, which
    // applies VSync at the same time.
    swapControl_ = context_->SetSwapInterval(settings_.vSync ? 1 : 0);

    // Lighting applies to both faces, and specular is added after texturing.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);

    // The matrices and viewport go through the setters so that the members and GL agree from the
    // start. Selecting unit 0 after the texture matrix leaves unit 0 active.
    SetWorldMatrix(Math::Matrix4x4::Identity());
    SetViewMatrix(Math::Matrix4x4::Identity());
    SetProjectionMatrix(Math::Matrix4x4::Identity());
    SetTextureMatrix(0, Math::Matrix4x4::Identity());
    SelectTextureUnit(0);
    SetViewport({0, 0, settings_.width, settings_.height, 0.0f, 1.0f});

    // Done last, once the context is current.
    CreateTextureRegistry();
}

OGLRenderer::~OGLRenderer()
{
    // Stops GetRenderer and IsExtensionSupported from returning or reading a destroyed renderer.
    if (current == this)
        current = nullptr;
    // Textures still held afterwards find no registry and leave nothing to
    // delete: their names go with the context.
    DestroyTextureRegistry();
    context_ = nullptr;
    // fullScreen holds whether full screen was actually reached, so display restoration happens
    // only after a real switch.
    if (settings_.fullScreen) {
        if (const Core::SmartPointer<Adapter> adapter = Adapter::GetInstance())
            adapter->SetFullScreen(false);
    }
    errorLog_.reset();
}

void OGLRenderer::SetTexture(int unit, ITexture* texture)
{
    assert(IsIndex(unit, kTextureUnitSlots));
    // The unit is selected before binding so that the bind lands on it. Without multitexture, unit
    // 0 is active.
    SelectTextureUnit(unit);
    textures_[static_cast<std::size_t>(unit)] = texture;
    if (texture) {
        glBindTexture(texture->GetDimension() == 1 ? GL_TEXTURE_2D : GL_TEXTURE_1D, texture->GetHandle());
    } else {
        // With no texture, both targets are unbound on the active unit.
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

ITexture* OGLRenderer::GetTexture(int unit) const
{
    assert(IsIndex(unit, kTextureUnitSlots));
    return textures_[static_cast<std::size_t>(unit)].Get();
}

void OGLRenderer::SetLight(int index, Light* light)
{
    assert(IsIndex(index, kLights));
    lights_[static_cast<std::size_t>(index)] = light;
    if (!light) {
        // A null light disables the GL light and sends the off record's colours.
        ApplyLight(index, LightRecord::Off());
        return;
    }
    // A light of another kind is kept but not sent.
    if (const std::optional<LightRecord> record = LightRecord::FromLight(*light))
        ApplyLight(index, *record);
}

Light* OGLRenderer::GetLight(int index) const
{
    assert(IsIndex(index, kLights));
    return lights_[static_cast<std::size_t>(index)].Get();
}

void OGLRenderer::ApplyLight(int index, const LightRecord& record)
{
    // Out-of-range indices are ignored here, while SetLight asserts on them.
    if (!IsIndex(index, kLights))
        return;
    // GL_LIGHT0 to GL_LIGHT7 are consecutive values, so the index is added to GL_LIGHT0.
    const GLenum light = GL_LIGHT0 + static_cast<GLenum>(index);
    if (record.enabled)
        glEnable(light);
    else
        glDisable(light);
    SendColor(light, GL_AMBIENT, record.ambient);
    SendColor(light, GL_DIFFUSE, record.diffuse);
    SendColor(light, GL_SPECULAR, record.specular);
    if (record.kind == LightKind::Directional) {
        // OpenGL's position of a light at infinity points towards the light.
        const GLfloat position[4] = {-record.direction.x, -record.direction.y, -record.direction.z, 0.0f};
        glLightfv(light, GL_POSITION, position);
        return;
    }
    // A w of 1 makes this a positional light, for both point and spot lights.
    const GLfloat position[4] = {record.position.x, record.position.y, record.position.z, 1.0f};
    glLightfv(light, GL_POSITION, position);
    if (record.kind == LightKind::Spot) {
        const GLfloat direction[3] = {record.direction.x, record.direction.y, record.direction.z};
        glLightf(light, GL_SPOT_CUTOFF, record.spotCutoff);
        glLightfv(light, GL_SPOT_DIRECTION, direction);
        glLightf(light, GL_SPOT_EXPONENT, record.spotExponent);
    } else {
        // 180 is OpenGL's value for no cone, so the light shines in every direction.
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    }
    // Attenuation is sent only for point and spot lights, because directional lights return
    // earlier.
    glLightf(light, GL_CONSTANT_ATTENUATION, record.constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, record.linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, record.quadraticAttenuation);
}

void OGLRenderer::SetColor(const Math::Color& color)
{
    color_ = color;
    glColor4f(color.r, color.g, color.b, color.a);
}

void OGLRenderer::SetVertexArray(const float* vertices)
{
    vertexArray_ = vertices;
    SetClientArray(GL_VERTEX_ARRAY, vertices);
    // Three floats per vertex with stride 0 match Mesh's packed Vector3D list.
    if (vertices)
        glVertexPointer(3, GL_FLOAT, 0, vertices);
}

void OGLRenderer::SetNormalArray(const float* normals)
{
    normalArray_ = normals;
    SetClientArray(GL_NORMAL_ARRAY, normals);
    if (normals)
        glNormalPointer(GL_FLOAT, 0, normals);
}

void OGLRenderer::SetColorArray(const float* colors)
{
    colorArray_ = colors;
    SetClientArray(GL_COLOR_ARRAY, colors);
    // Four floats per colour, matching Math::Color.
    if (colors)
        glColorPointer(4, GL_FLOAT, 0, colors);
}

void OGLRenderer::SetSecondaryColorArray(const float* colors)
{
    secondaryColorArray_ = colors;
    SetClientArray(GL_SECONDARY_COLOR_ARRAY_EXT, colors);
    const auto pointer = GetExtensionEntryPoints().glSecondaryColorPointerEXT;
    // Three floats per vertex. The pointer is set only when the extension entry point was loaded.
    if (colors && pointer)
        pointer(3, GL_FLOAT, 0, colors);
}

void OGLRenderer::SetTexCoordArray(int unit, const float* coordinates)
{
    assert(IsIndex(unit, kTextureUnitSlots));
    const auto clientActive = GetExtensionEntryPoints().glClientActiveTextureARB;
    // The client texture unit is chosen first so that the coordinate pointer attaches to that
    // unit. Without multitexture, the pointer goes to the default unit.
    if (multitexture_ && clientActive)
        clientActive(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
    texCoordArray_ = coordinates;
    SetClientArray(GL_TEXTURE_COORD_ARRAY, coordinates);
    if (coordinates)
        glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
}

void OGLRenderer::SetIndexArray(const std::uint32_t* indices)
{
    // The index array is only recorded. DrawRecorded picks 32-bit or 16-bit indices from
    // shortIndices_.
    indexArray_ = indices;
    shortIndices_ = false;
}

void OGLRenderer::SetIndexArray16(const std::uint16_t* indices)
{
    indexArray_ = indices;
    shortIndices_ = true;
}

void OGLRenderer::DrawRange(int first, int last)
{
    // The range is inclusive. For example, first 3 and last 8 give 6 elements.
    drawCount_ = last - first + 1;
    drawFirst_ = first;
    drawLast_ = last;
    DrawRecorded();
}

void OGLRenderer::Draw(int count)
{
    // Draws count elements starting at element 0.
    drawCount_ = count;
    drawFirst_ = 0;
    DrawRecorded();
}

// The one drawing routine of Draw and DrawRange, over the recorded count and
// first element.
void OGLRenderer::DrawRecorded()
{
    const std::optional<unsigned> mode = GetPrimitiveMode(primitiveType_);
    // Nothing is drawn without a vertex array, a positive count, or a primitive mode that
    // GetPrimitiveMode knows.
    if (vertexArray_ && drawCount_ > 0 && mode) {
        // Without indices, vertices are drawn in order from drawFirst_. With indices, the pointer
        // is advanced by drawFirst_ indices of the recorded width.
        if (!indexArray_)
            glDrawArrays(*mode, drawFirst_, drawCount_);
        else if (shortIndices_)
            glDrawElements(*mode, drawCount_, GL_UNSIGNED_SHORT,
                           static_cast<const std::uint16_t*>(indexArray_) + drawFirst_);
        else
            glDrawElements(*mode, drawCount_, GL_UNSIGNED_INT,
                           static_cast<const std::uint32_t*>(indexArray_) + drawFirst_);
    }
    // The recorded values are reset after every call, drawn or not, so a later draw never reuses
    // them.
    drawCount_ = 0;
    drawFirst_ = 0;
    drawLast_ = 0;
}

void OGLRenderer::DrawArrays(PrimitiveType type, int first, int primitives)
{
    if (const std::optional<unsigned> mode = GetPrimitiveMode(type))
        glDrawArrays(*mode, first, GetElementCount(type, primitives));
}

void OGLRenderer::DrawIndexBuffer(PrimitiveType type, int first, int primitives)
{
    const std::optional<unsigned> mode = GetPrimitiveMode(type);
    if (!mode || !indexBuffer_)
        return;
    // first counts indices, so the byte offset depends on index width. For example, first 10 is 40
    // bytes for 32-bit indices and 20 bytes for 16-bit ones. Nothing is drawn without a bound
    // index buffer.
    const bool wide = indexBuffer_->HasWideIndices();
    const auto* base = static_cast<const char*>(indexBuffer_->GetDataBase());
    glDrawElements(*mode, GetElementCount(type, primitives), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   base + static_cast<std::ptrdiff_t>(first) * (wide ? 4 : 2));
}

void OGLRenderer::SetVertexBuffer(int stream, IBufferObject* buffer)
{
    assert(IsIndex(stream, kVertexStreams));
    Core::SmartPointer<IBufferObject>& slot = vertexBuffers_[static_cast<std::size_t>(stream)];
    // The old buffer is unbound before the slot is replaced. Passing the same buffer again unbinds
    // it and binds it again.
    if (slot)
        slot->Unbind();
    slot = buffer;
    if (buffer)
        buffer->Bind();
}

void OGLRenderer::SetIndexBuffer(IBufferObject* buffer)
{
    if (indexBuffer_)
        indexBuffer_->Unbind();
    indexBuffer_ = buffer;
    if (buffer)
        buffer->Bind();
}

void OGLRenderer::DrawSurface(Surface* surface, int dstX, int dstY, int srcX, int srcY, int width, int height,
                              bool flipX, bool flipY)
{
    // Only recorded as a command in rasterCommands_, not drawn here.
    rasterCommands_.emplace_back(
        new DrawSurfaceCommand(surface, {dstX, dstY, srcX, srcY, width, height, flipX, flipY}));
}

void OGLRenderer::DrawRect(float x1, float y1, float x2, float y2)
{
    glRectf(x1, y1, x2, y2);
}

void OGLRenderer::SetLineStipple(bool enabled)
{
    lineStipple_ = enabled;
    if (enabled)
        glEnable(GL_LINE_STIPPLE);
    else
        glDisable(GL_LINE_STIPPLE);
}

void OGLRenderer::SetLineStipplePattern(std::uint16_t pattern)
{
    lineStipplePattern_ = pattern;
    // glLineStipple takes the factor and the pattern together, so both setters send both stored
    // values.
    glLineStipple(lineStippleFactor_, lineStipplePattern_);
}

void OGLRenderer::SetLineStippleFactor(int factor)
{
    lineStippleFactor_ = factor;
    glLineStipple(lineStippleFactor_, lineStipplePattern_);
}

// The depth range is set together with the rectangle.
void OGLRenderer::SetViewport(const ViewportRect& viewport)
{
    viewport_ = viewport;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDepthRange(viewport.zNear, viewport.zFar);
}

ViewportRect OGLRenderer::GetViewport() const
{
    GLint rect[4] = {0, 0, 0, 0};
    GLfloat range[2] = {0.0f, 0.0f};
    // Reads GL's current state rather than viewport_.
    glGetIntegerv(GL_VIEWPORT, rect);
    glGetFloatv(GL_DEPTH_RANGE, range);
    return {rect[0], rect[1], rect[2], rect[3], range[0], range[1]};
}

void OGLRenderer::SetWorldMatrix(const Math::Matrix4x4& matrix)
{
    world_ = matrix;
    LoadModelView();
}

void OGLRenderer::SetViewMatrix(const Math::Matrix4x4& matrix)
{
    view_ = matrix;
    LoadModelView();
}

void OGLRenderer::LoadModelView()
{
    // Recomputed whenever either matrix changes. Project and Unproject use this cached product.
    modelView_ = view_ * world_;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView_.m);
}

void OGLRenderer::SetProjectionMatrix(const Math::Matrix4x4& matrix)
{
    projection_ = matrix;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection_.m);
}

void OGLRenderer::SetTextureMatrix(int unit, const Math::Matrix4x4& matrix)
{
    assert(IsIndex(unit, kTextureMatrices));
    // The texture matrix goes to whichever unit SelectTextureUnit leaves active.
    SelectTextureUnit(unit);
    textureMatrices_[static_cast<std::size_t>(unit)] = matrix;
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix.m);
}

const Math::Matrix4x4& OGLRenderer::GetTextureMatrix(int unit) const
{
    assert(IsIndex(unit, kTextureMatrices));
    return textureMatrices_[static_cast<std::size_t>(unit)];
}

bool OGLRenderer::Project(Math::Vector3D& out, const Math::Vector3D& in) const
{
    return TransformThroughGlu(gluProject, modelView_, projection_, viewport_, out, in);
}

bool OGLRenderer::Unproject(Math::Vector3D& out, const Math::Vector3D& in) const
{
    return TransformThroughGlu(gluUnProject, modelView_, projection_, viewport_, out, in);
}

void OGLRenderer::ClearColorBuffer(const Math::Color& color)
{
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OGLRenderer::ClearDepthBuffer(float depth)
{
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void OGLRenderer::ClearStencilBuffer(int stencil)
{
    glClearStencil(stencil);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::Clear(const Math::Color& color, float depth, int stencil)
{
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(depth);
    glClearStencil(stencil);
    // All three buffers are cleared in one glClear call.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ReadPixels(void** buffer)
{
    glReadBuffer(GL_BACK);
    // Reads the back buffer at the settings' size. With GL's default pack alignment of 4, each row
    // takes width times 3 bytes rounded up to a multiple of 4. For example, width 641 gives 1924
    // bytes per row, and *buffer must hold that many per row.
    glReadPixels(0, 0, settings_.width, settings_.height, GL_RGB, GL_UNSIGNED_BYTE, *buffer);
}

void OGLRenderer::GetTriple(std::int32_t& first, std::int32_t& second, std::int32_t& third) const
{
    first = 0;
    second = 1;
    third = 0;
}

void OGLRenderer::SetVSync(bool on)
{
    settings_.vSync = on;
    SetVSync();
}

void OGLRenderer::SetVSync()
{
    // Once the driver refuses an interval, swapControl_ stays false and later calls change
    // nothing.
    if (swapControl_ && !context_->SetSwapInterval(settings_.vSync ? 1 : 0))
        swapControl_ = false;
}

void OGLRenderer::SelectTextureUnit(int unit)
{
    const auto activeTexture = GetExtensionEntryPoints().glActiveTextureARB;
    // A unit that multitexture cannot select leaves GL's active unit as it was and records 0 in
    // activeUnit_.
    if (multitexture_ && activeTexture && unit >= 0 && unit < textureUnitCount_ && unit < kTextureUnitSlots) {
        activeTexture(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
        activeUnit_ = unit;
    } else {
        activeUnit_ = 0;
    }
}

Core::SmartPointer<IRenderer> CreateRenderer(const RendererSettings& settings)
{
    auto* renderer = new OGLRenderer(settings);
    // The newest renderer becomes current and replaces any earlier one.
    current = renderer;
    return Core::SmartPointer<IRenderer>(renderer);
}

Core::SmartPointer<IRenderer> GetRenderer()
{
    return Core::SmartPointer<IRenderer>(current);
}

void SetCurrentRenderer(IRenderer* renderer)
{
    current = renderer;
}

bool IsExtensionSupported(const std::string& name)
{
    // Returns false when there is no current renderer or it is not an OGLRenderer.
    const auto* renderer = dynamic_cast<const OGLRenderer*>(current);
    return renderer && HasExtension(renderer->GetGLExtensions(), name);
}

} // namespace Renderer
