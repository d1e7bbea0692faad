// The OpenGL device drawing for real into the shared 64 x 64 window.
#include "core/ClassRegistry.h"
#include "renderer/Adapter.h"
#include "renderer/DirectionalLight.h"
#include "renderer/IBufferObject.h"
#include "renderer/ITexture.h"
#include "renderer/PointLight.h"
#include "renderer/SpotLight.h"
#include "tests/support/GLHarness.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using Renderer::PrimitiveType;

using KelTest::kGLWindowSide;
// Eight lines at rows 4, 12, …, 60 fit inside the 64-pixel window.
constexpr int kLineCount = 8;

void ExpectMatrixNear(const float* actual, const Math::Matrix4x4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected.m[i], 1e-5f) << "element " << i;
}

// Reads the GL matrix straight into m, so the comparisons assume m keeps OpenGL's element order.
Math::Matrix4x4 GLMatrix(GLenum which)
{
    Math::Matrix4x4 matrix;
    glGetFloatv(which, matrix.m);
    return matrix;
}

// White on black with window coordinates as object coordinates.
class Device : public KelTest::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // With a 0 to 64 orthographic projection, object coordinates land on window pixels.
        Renderer().SetProjectionMatrix(Math::Matrix4x4::Ortho2D(0.0f, kGLWindowSide, 0.0f, kGLWindowSide));
        Renderer().SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    }

    void TearDown() override
    {
        // The vertex and index arrays point into fixture vectors that are freed after the test.
        // Clearing them, and restoring triangles, stops the next test from drawing through stale
        // pointers.
        Renderer().SetVertexArray(nullptr);
        Renderer().SetIndexArray16(nullptr);
        Renderer().SetPrimitiveType(PrimitiveType::Triangles);
    }
};

// Eight horizontal lines across the window, line i at row 4 + 8i, as a line
// list with a 16-bit index of every vertex.
class LineList : public Device
{
protected:
    void SetUp() override
    {
        Device::SetUp();
        for (int i = 0; i < kLineCount; ++i) {
            // The half-pixel offset puts each line through the pixel centres of its row, so
            // exactly that row lights up.
            const float y = static_cast<float>(LineRow(i)) + 0.5f;
            vertices_.insert(vertices_.end(), {0.0f, y, 0.0f, static_cast<float>(kGLWindowSide), y, 0.0f});
        }
        // Vertices 2i and 2i+1 are the ends of line i, so each line uses two consecutive indices.
        for (std::uint16_t i = 0; i < 2 * kLineCount; ++i)
            indices_.push_back(i);
        Renderer().SetVertexArray(vertices_.data());
        Renderer().SetIndexArray16(indices_.data());
        Renderer().SetPrimitiveType(PrimitiveType::Lines);
    }

    static int LineRow(int line) { return 4 + 8 * line; }

    // The lines whose row is lit in the middle of the window.
    static std::vector<int> LitLines()
    {
        std::vector<int> lit;
        for (int i = 0; i < kLineCount; ++i) {
            // Samples only the middle column. A line counts as lit once its red is above half.
            if (KelTest::ReadPixelRGB(kGLWindowSide / 2, LineRow(i)).r > 128)
                lit.push_back(i);
        }
        return lit;
    }

    std::vector<float> vertices_;
    std::vector<std::uint16_t> indices_;
};

TEST_F(LineList, DrawRangeDrawsItsIndicesOnly)
{
    Renderer().DrawRange(6, 11);
    EXPECT_EQ(LitLines(), (std::vector<int>{3, 4, 5}));
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(kGLWindowSide / 2, LineRow(3) + 4), (KelTest::Rgb{0, 0, 0}));
}

TEST_F(LineList, DrawCountsFromTheFirstElement)
{
    Renderer().Draw(4);
    EXPECT_EQ(LitLines(), (std::vector<int>{0, 1}));
}

TEST_F(LineList, EmptyRangesUnknownTypesAndMissingVerticesDrawNothing)
{
    // None of these may draw: a count of 0, a range that ends before it starts, unknown primitive
    // types 3 and 7 for both indexed and array draws, and a null vertex array.
    Renderer().Draw(0);
    Renderer().DrawRange(5, 4);
    Renderer().SetPrimitiveType(static_cast<PrimitiveType>(3));
    Renderer().Draw(16);
    Renderer().DrawRange(0, 15);
    Renderer().DrawArrays(static_cast<PrimitiveType>(3), 0, 8);
    Renderer().DrawArrays(static_cast<PrimitiveType>(7), 0, 8);
    Renderer().SetPrimitiveType(PrimitiveType::Lines);
    Renderer().SetVertexArray(nullptr);
    Renderer().Draw(16);
    EXPECT_EQ(LitLines(), std::vector<int>{});
}

TEST_F(LineList, WithoutIndicesTheVerticesAreTakenInOrder)
{
    Renderer().SetIndexArray16(nullptr);
    Renderer().DrawRange(4, 7);
    EXPECT_EQ(LitLines(), (std::vector<int>{2, 3}));
}

TEST_F(LineList, ThirtyTwoBitIndices)
{
    const std::vector<std::uint32_t> wide = {14, 15, 0, 1};
    Renderer().SetIndexArray(wide.data());
    Renderer().Draw(2);
    EXPECT_EQ(LitLines(), (std::vector<int>{7}));
}

TEST_F(LineList, DrawArraysCountsElementsPerPrimitive)
{
    Renderer().DrawArrays(PrimitiveType::Lines, 0, 3);
    EXPECT_EQ(LitLines(), (std::vector<int>{0, 1, 2}));
}

TEST_F(LineList, LineStripTakesOneVertexMoreThanItsLines)
{
    // Vertices 2 to 4: line 1, then a diagonal to the start of line 2.
    Renderer().DrawArrays(PrimitiveType::LineStrip, 2, 2);
    // The diagonal runs from (64, 12.5) to (0, 20.5) and crosses the middle column near row 16,
    // which is no line's row.
    EXPECT_EQ(LitLines(), (std::vector<int>{1}));
    // A fan of 3 triangles needs 5 vertices, a list of 3 triangles needs 9, and 3 points need one
    // vertex each.
    EXPECT_EQ(Renderer::GetElementCount(PrimitiveType::TriangleFan, 3), 5);
    EXPECT_EQ(Renderer::GetElementCount(PrimitiveType::Triangles, 3), 9);
    EXPECT_EQ(Renderer::GetElementCount(PrimitiveType::Points, 3), 3);
}

// A buffer over client memory that counts its binds.
class CountingBuffer : public Renderer::IBufferObject
{
public:
    CountingBuffer(const void* data, bool wide)
        : data_(data)
        , wide_(wide)
    {
    }

    // The wide flag makes the renderer read the data as 32-bit indices rather than 16-bit ones.
    // Bind and Unbind only count calls.
    bool HasWideIndices() const override { return wide_; }
    void Bind() override { ++binds; }
    void Unbind() override { ++unbinds; }
    const void* GetDataBase() const override { return data_; }

    int binds = 0;
    int unbinds = 0;

private:
    const void* data_;
    bool wide_;
};

TEST_F(LineList, DrawIndexBufferStartsAtItsFirstIndex)
{
    // With no index buffer set, the draw does nothing.
    Renderer().DrawIndexBuffer(PrimitiveType::Lines, 0, 8);
    EXPECT_EQ(LitLines(), std::vector<int>{}) << "no index buffer, nothing drawn";

    const std::vector<std::uint32_t> wide = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Core::SmartPointer<CountingBuffer> narrowBuffer(new CountingBuffer(indices_.data(), false));
    Core::SmartPointer<CountingBuffer> wideBuffer(new CountingBuffer(wide.data(), true));
    Renderer().SetIndexBuffer(narrowBuffer.Get());
    Renderer().DrawIndexBuffer(PrimitiveType::Lines, 6, 2);
    EXPECT_EQ(LitLines(), (std::vector<int>{3, 4}));
    Renderer().SetIndexBuffer(wideBuffer.Get());
    Renderer().DrawIndexBuffer(PrimitiveType::Lines, 14, 1);
    Renderer().DrawIndexBuffer(static_cast<PrimitiveType>(3), 0, 8);
    EXPECT_EQ(LitLines(), (std::vector<int>{3, 4, 7}));
    Renderer().SetIndexBuffer(nullptr);
    // The narrow buffer is bound once when set and unbound when the wide one replaces it. Setting
    // null unbinds the wide one.
    EXPECT_EQ(narrowBuffer->binds, 1);
    EXPECT_EQ(narrowBuffer->unbinds, 1);
    EXPECT_EQ(wideBuffer->unbinds, 1);
}

TEST_F(Device, VertexBufferOfAStreamIsUnboundWhenReplaced)
{
    Core::SmartPointer<CountingBuffer> first(new CountingBuffer(nullptr, false));
    Core::SmartPointer<CountingBuffer> second(new CountingBuffer(nullptr, false));
    // Each stream keeps its own buffer. Replacing or clearing a stream unbinds its old buffer, so
    // first is bound and unbound twice, on streams 3 and 4.
    Renderer().SetVertexBuffer(3, first.Get());
    Renderer().SetVertexBuffer(3, second.Get());
    Renderer().SetVertexBuffer(4, first.Get());
    Renderer().SetVertexBuffer(3, nullptr);
    Renderer().SetVertexBuffer(4, nullptr);
    EXPECT_EQ(first->binds, 2);
    EXPECT_EQ(first->unbinds, 2);
    EXPECT_EQ(second->binds, 1);
    EXPECT_EQ(second->unbinds, 1);
}

TEST_F(Device, ModelViewIsViewTimesWorld)
{
    const Math::Matrix4x4 world = Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f) * Math::Matrix4x4::RotationZ(30.0f);
    const Math::Matrix4x4 view = Math::Matrix4x4::Scale(2.0f, 3.0f, 4.0f) * Math::Matrix4x4::Translation(-5.0f, 0.0f, 1.0f);
    Renderer().SetWorldMatrix(world);
    Renderer().SetViewMatrix(view);
    // The model-view matrix holds view times world, while the getters return each matrix as it was
    // set.
    ExpectMatrixNear(GLMatrix(GL_MODELVIEW_MATRIX).m, view * world);
    ExpectMatrixNear(Renderer().GetWorldMatrix().m, world);
    ExpectMatrixNear(Renderer().GetViewMatrix().m, view);

    const Math::Matrix4x4 texture = Math::Matrix4x4::Scale(0.5f, 0.25f, 1.0f);
    Renderer().SetTextureMatrix(0, texture);
    ExpectMatrixNear(GLMatrix(GL_TEXTURE_MATRIX).m, texture);
    // Setting a texture matrix leaves GL's matrix mode at GL_TEXTURE.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_TEXTURE);
}

TEST_F(Device, TextureMatricesBelongToTheirUnits)
{
    ASSERT_TRUE(Renderer().IsMultitextureAvailable());
    const Math::Matrix4x4 first = Math::Matrix4x4::Scale(2.0f, 2.0f, 1.0f);
    const Math::Matrix4x4 second = Math::Matrix4x4::Translation(0.5f, 0.0f, 0.0f);
    Renderer().SetTextureMatrix(0, first);
    Renderer().SetTextureMatrix(1, second);
    // Setting unit 1's matrix leaves unit 1 active, so re-selecting unit 0 must show that unit's
    // own matrix.
    EXPECT_EQ(Renderer().GetActiveTextureUnit(), 1);
    ExpectMatrixNear(GLMatrix(GL_TEXTURE_MATRIX).m, second);
    Renderer().SelectTextureUnit(0);
    ExpectMatrixNear(GLMatrix(GL_TEXTURE_MATRIX).m, first);
    ExpectMatrixNear(Renderer().GetTextureMatrix(1).m, second);
    Renderer().SelectTextureUnit(Renderer().GetTextureUnitCount());
    EXPECT_EQ(Renderer().GetActiveTextureUnit(), 0) << "a unit the driver lacks counts as unit 0";
}

TEST_F(Device, ViewportIsReadBackFromOpenGL)
{
    const Renderer::ViewportRect viewport{2, 3, 40, 50, 0.25f, 0.75f};
    Renderer().SetViewport(viewport);
    EXPECT_EQ(Renderer().GetViewport(), viewport);
    // Set behind the renderer's back: the getter still tells the truth.
    glViewport(1, 1, 10, 10);
    // The rectangle is queried from GL, while the depth range keeps the values last set through
    // the renderer.
    EXPECT_EQ(Renderer().GetViewport(), (Renderer::ViewportRect{1, 1, 10, 10, 0.25f, 0.75f}));
}

TEST_F(Device, LineStippleDefaultsAreRecordedNotSent)
{
    EXPECT_FALSE(Renderer().GetLineStipple());
    EXPECT_EQ(Renderer().GetLineStipplePattern(), 0xAAAA);
    EXPECT_EQ(Renderer().GetLineStippleFactor(), 1);
    GLint pattern = 0;
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    // The recorded 0xAAAA has not reached GL yet, which still holds its default pattern.
    EXPECT_EQ(pattern, 0xFFFF);

    // Changing the factor sends the factor and the recorded pattern together.
    Renderer().SetLineStippleFactor(3);
    GLint repeat = 0;
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &repeat);
    EXPECT_EQ(pattern, 0xAAAA);
    EXPECT_EQ(repeat, 3);
    Renderer().SetLineStipple(true);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    Renderer().SetLineStipple(false);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

class Lights : public Device
{
protected:
    void TearDown() override
    {
        // Clears every light slot, so no light stays enabled or held for the next test.
        for (int i = 0; i < Renderer::kLights; ++i)
            Renderer().SetLight(i, nullptr);
        Device::TearDown();
    }

    static std::array<float, 4> LightVector(int index, GLenum name)
    {
        std::array<float, 4> values{};
        // Reaches light n as GL_LIGHT0 plus n.
        glGetLightfv(GL_LIGHT0 + static_cast<GLenum>(index), name, values.data());
        return values;
    }

    static float LightValue(int index, GLenum name) { return LightVector(index, name)[0]; }
};

TEST_F(Lights, DirectionalLightIsSentAsAPositionAtInfinity)
{
    Core::SmartPointer<Renderer::DirectionalLight> light(new Renderer::DirectionalLight());
    light->direction = {0.0f, 0.0f, -1.0f};
    light->diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    Renderer().SetLight(0, light.Get());
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    // A light shining along (0, 0, -1) becomes the position (0, 0, 1, 0). The direction is
    // reversed, and w is 0, which GL treats as a light at infinity.
    EXPECT_EQ(LightVector(0, GL_POSITION), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(LightVector(0, GL_DIFFUSE), (std::array<float, 4>{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(Renderer().GetLight(0), light.Get());
}

TEST_F(Lights, PointAndSpotLightsSendPositionsAndCones)
{
    Core::SmartPointer<Renderer::PointLight> point(new Renderer::PointLight());
    point->position = {1.0f, 2.0f, 3.0f};
    point->linearAttenuation = 0.5f;
    Renderer().SetLight(1, point.Get());
    EXPECT_EQ(LightVector(1, GL_POSITION), (std::array<float, 4>{1.0f, 2.0f, 3.0f, 1.0f}));
    // A point light is sent with w 1 and a cutoff of 180, which GL takes as no cone.
    EXPECT_EQ(LightValue(1, GL_SPOT_CUTOFF), 180.0f);
    EXPECT_EQ(LightValue(1, GL_LINEAR_ATTENUATION), 0.5f);

    Core::SmartPointer<Renderer::SpotLight> spot(new Renderer::SpotLight());
    spot->position = {4.0f, 5.0f, 6.0f};
    spot->direction = {0.0f, -1.0f, 0.0f};
    spot->cutoff = 30.0f;
    spot->exponent = 2.0f;
    spot->quadraticAttenuation = 0.25f;
    Renderer().SetLight(3, spot.Get());
    EXPECT_EQ(LightVector(3, GL_POSITION), (std::array<float, 4>{4.0f, 5.0f, 6.0f, 1.0f}));
    EXPECT_EQ(LightValue(3, GL_SPOT_CUTOFF), 30.0f);
    EXPECT_EQ(LightValue(3, GL_SPOT_EXPONENT), 2.0f);
    EXPECT_EQ(LightValue(3, GL_QUADRATIC_ATTENUATION), 0.25f);
    const std::array<float, 4> direction = LightVector(3, GL_SPOT_DIRECTION);
    // Only the y of the spot direction is checked; it keeps the -1 that was set.
    EXPECT_EQ(direction[1], -1.0f);
}

TEST_F(Lights, NullSwitchesTheLightOffAndOtherKindsAreOnlyKept)
{
    Core::SmartPointer<Renderer::PointLight> point(new Renderer::PointLight());
    Renderer().SetLight(2, point.Get());
    ASSERT_TRUE(glIsEnabled(GL_LIGHT2));
    Renderer().SetLight(2, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    EXPECT_EQ(Renderer().GetLight(2), nullptr);

    point->enabled = false;
    Renderer().SetLight(2, point.Get());
    // The light is stored, but GL_LIGHT2 stays off while its enabled flag is false.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2)) << "a disabled light is sent switched off";

    Core::SmartPointer<Renderer::Light> plain(new Renderer::Light());
    Renderer().SetLight(4, plain.Get());
    // A plain Light is neither directional, point nor spot, so it is held but never switched on.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT4));
    EXPECT_EQ(Renderer().GetLight(4), plain.Get());
}

// Lights are not created by name: each reports "Object", which the registry
// can create, and still copies itself whole.
TEST(LightKinds, ReportARegisteredNameAndCloneTheirKind)
{
    Core::RegisterClasses();
    const Core::SmartPointer<Renderer::Light> lights[] = {
        new Renderer::DirectionalLight(), new Renderer::PointLight(), new Renderer::SpotLight()};
    for (const Core::SmartPointer<Renderer::Light>& light : lights) {
        // Each light kind reports a name the registry knows. Clone must still produce the same
        // dynamic type and size.
        EXPECT_TRUE(Core::ClassRegistry::GetInstance().IsRegistered(light->GetClassName())) << light->GetClassName();
        const Core::SmartPointer<Core::Object> copy(light->Clone());
        const Core::Object& original = *light;
        const Core::Object& cloned = *copy;
        EXPECT_EQ(typeid(cloned), typeid(original));
        EXPECT_EQ(cloned.GetSize(), original.GetSize());
    }
    EXPECT_EQ(lights[1]->GetSize(), static_cast<int>(sizeof(Renderer::PointLight)));
}

TEST_F(Device, ProjectThenUnprojectGivesThePointBack)
{
    Renderer().SetWorldMatrix(Math::Matrix4x4::Translation(3.0f, -2.0f, 0.0f));
    Renderer().SetProjectionMatrix(Math::Matrix4x4::Perspective(60.0f, 1.0f, 1.0f, 100.0f));
    Renderer().SetViewMatrix(Math::Matrix4x4::Translation(0.0f, 0.0f, -50.0f));
    const Math::Vector3D point(10.0f, 20.0f, 0.5f);
    Math::Vector3D window;
    // A round trip through window coordinates must return the point within 1e-4.
    ASSERT_TRUE(Renderer().Project(window, point));
    Math::Vector3D back;
    ASSERT_TRUE(Renderer().Unproject(back, window));
    EXPECT_NEAR(back.x, point.x, 1e-4f);
    EXPECT_NEAR(back.y, point.y, 1e-4f);
    EXPECT_NEAR(back.z, point.z, 1e-4f);
}

TEST_F(Device, ProjectWithoutAnAnswerLeavesTheResultAlone)
{
    Math::Matrix4x4 zero;
    for (float& element : zero.m)
        element = 0.0f;
    // An all-zero projection leaves nothing to invert. Both calls fail, and out keeps 7, 8, 9.
    Renderer().SetProjectionMatrix(zero);
    Math::Vector3D out(7.0f, 8.0f, 9.0f);
    EXPECT_FALSE(Renderer().Project(out, {1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(Renderer().Unproject(out, {1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(out.x, 7.0f);
    EXPECT_EQ(out.z, 9.0f);
}

TEST_F(Device, ReadPixelsPadsEachRowToFourBytes)
{
    Renderer().Clear({0.0f, 0.5f, 1.0f, 1.0f}, 1.0f, 0);
    // 63 pixels of 3 bytes: 189 bytes a row, padded to 192.
    const Renderer::RendererSettings saved = Renderer().GetSettings();
    Renderer::RendererSettings narrow = saved;
    narrow.width = kGLWindowSide - 1;
    // Narrowing the width to 63 makes each row 189 bytes. The 4-byte row alignment pads that to
    // 192, and the 0xEE fill shows the padding is left untouched.
    Renderer().SetSettings(narrow);
    constexpr std::size_t kRowBytes = 192;
    std::vector<std::uint8_t> pixels(kRowBytes * kGLWindowSide, 0xEE);
    void* buffer = pixels.data();
    Renderer().ReadPixels(&buffer);
    // The settings are restored before the assertions, so a failing row cannot leave the renderer
    // narrowed.
    Renderer().SetSettings(saved);
    for (std::size_t row = 0; row < kGLWindowSide; ++row) {
        for (std::size_t x = 0; x < kGLWindowSide - 1; ++x) {
            const std::uint8_t* pixel = &pixels[row * kRowBytes + x * 3];
            ASSERT_EQ(pixel[0], 0) << row << ", " << x;
            // A green of 0.5 may round to 127 or 128.
            ASSERT_NEAR(pixel[1], 127, 1) << row << ", " << x;
            ASSERT_EQ(pixel[2], 255) << row << ", " << x;
        }
        for (std::size_t pad = 189; pad < kRowBytes; ++pad)
            ASSERT_EQ(pixels[row * kRowBytes + pad], 0xEE) << "padding of row " << row;
    }
}

TEST_F(Device, ClearsSetTheirValues)
{
    Renderer().ClearColorBuffer({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(5, 5), (KelTest::Rgb{0, 255, 0}));
    Renderer().ClearDepthBuffer(0.25f);
    Renderer().ClearStencilBuffer(7);
    GLfloat depth = 0.0f;
    GLubyte stencil = 0;
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glReadPixels(5, 5, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_NEAR(depth, 0.25f, 1e-5f);
    EXPECT_EQ(stencil, 7);

    Renderer().Clear({1.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 3);
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glReadPixels(5, 5, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    // A single Clear sets colour, depth and stencil together.
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(5, 5), (KelTest::Rgb{255, 0, 0}));
    EXPECT_NEAR(depth, 0.5f, 1e-5f);
    EXPECT_EQ(stencil, 3);
}

TEST_F(Device, DrawRectFillsInTheCurrentColour)
{
    Renderer().SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    // The pixel at x 25 stays black, so the third and fourth arguments end the rectangle at 20
    // rather than extend it by 20.
    Renderer().DrawRect(10.0f, 10.0f, 20.0f, 20.0f);
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(15, 15), (KelTest::Rgb{0, 0, 255}));
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(25, 15), (KelTest::Rgb{0, 0, 0}));
    EXPECT_EQ(Renderer().GetColor().b, 1.0f);
}

// A texture of either dimension over an OpenGL name the test makes.
class GLNamedTexture : public Renderer::ITexture
{
public:
    // Makes a real GL texture name that can be bound and read back. Per the tests below, dimension
    // 1 binds as 2D and dimension 2 as 1D.
    explicit GLNamedTexture(std::int32_t dimension)
        : dimension_(dimension)
    {
        glGenTextures(1, &name_);
    }
    ~GLNamedTexture() override { glDeleteTextures(1, &name_); }

    std::int32_t GetWidth() const override { return 1; }
    std::int32_t GetHeight() const override { return 1; }
    std::int32_t GetFormat() const override { return 0; }
    std::int32_t GetDimension() const override { return dimension_; }
    std::uint32_t GetHandle() const override { return name_; }
    void Reload() override {}
    void Unload() override {}
    bool HasMipmaps() const override { return false; }
    const std::string& GetFileName() const override { return fileName_; }

private:
    std::int32_t dimension_;
    GLuint name_ = 0;
    std::string fileName_;
};

GLint Binding(GLenum which)
{
    // Starts at -1, so a query that writes nothing shows up in the result.
    GLint name = -1;
    glGetIntegerv(which, &name);
    return name;
}

TEST_F(Device, SetTextureBindsByDimensionOnItsUnit)
{
    Core::SmartPointer<GLNamedTexture> flat(new GLNamedTexture(1));
    Core::SmartPointer<GLNamedTexture> line(new GLNamedTexture(2));
    Renderer().SetTexture(0, flat.Get());
    EXPECT_EQ(Binding(GL_TEXTURE_BINDING_2D), static_cast<GLint>(flat->GetHandle()));
    Renderer().SetTexture(1, line.Get());
    EXPECT_EQ(Renderer().GetActiveTextureUnit(), 1);
    EXPECT_EQ(Binding(GL_TEXTURE_BINDING_1D), static_cast<GLint>(line->GetHandle()));
    // Binding a 1D texture on unit 1 leaves that unit's 2D binding at 0.
    EXPECT_EQ(Binding(GL_TEXTURE_BINDING_2D), 0) << "unit 1 has no 2D texture";
    EXPECT_EQ(Renderer().GetTexture(0), flat.Get());

    Renderer().SetTexture(1, nullptr);
    EXPECT_EQ(Binding(GL_TEXTURE_BINDING_1D), 0);
    EXPECT_EQ(Renderer().GetTexture(1), nullptr);

    // Beyond the driver's units the slot is kept, the binding goes to unit 0.
    Renderer().SetTexture(20, line.Get());
    EXPECT_EQ(Renderer().GetActiveTextureUnit(), 0);
    EXPECT_EQ(Binding(GL_TEXTURE_BINDING_1D), static_cast<GLint>(line->GetHandle()));
    EXPECT_EQ(Renderer().GetTexture(20), line.Get());

    for (int unit : {0, 20}) {
        Renderer().SetTexture(unit, nullptr);
        EXPECT_EQ(Binding(GL_TEXTURE_BINDING_2D), 0);
        EXPECT_EQ(Binding(GL_TEXTURE_BINDING_1D), 0);
    }
}

TEST_F(Device, ClientArraysFollowTheirPointers)
{
    const std::vector<float> values(64, 0.5f);
    const std::pair<void (Renderer::OGLRenderer::*)(const float*), std::pair<GLenum, GLenum>> arrays[] = {
        {&Renderer::OGLRenderer::SetVertexArray, {GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_POINTER}},
        {&Renderer::OGLRenderer::SetNormalArray, {GL_NORMAL_ARRAY, GL_NORMAL_ARRAY_POINTER}},
        {&Renderer::OGLRenderer::SetColorArray, {GL_COLOR_ARRAY, GL_COLOR_ARRAY_POINTER}},
        {&Renderer::OGLRenderer::SetSecondaryColorArray,
         {GL_SECONDARY_COLOR_ARRAY, GL_SECONDARY_COLOR_ARRAY_POINTER}},
    };
    for (const auto& [set, names] : arrays) {
        (Renderer().*set)(values.data());
        EXPECT_TRUE(glIsEnabled(names.first)) << names.first;
        void* pointer = nullptr;
        glGetPointerv(names.second, &pointer);
        EXPECT_EQ(pointer, values.data()) << names.first;
        (Renderer().*set)(nullptr);
        EXPECT_FALSE(glIsEnabled(names.first)) << names.first;
    }

    // Texture-coordinate arrays switch the client active texture to their unit first.
    Renderer().SetTexCoordArray(1, values.data());
    GLint clientUnit = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
    EXPECT_EQ(clientUnit, GL_TEXTURE1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    Renderer().SetTexCoordArray(1, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    // Clears unit 0 as well, so the client active texture is back on unit 0 for the next test.
    Renderer().SetTexCoordArray(0, nullptr);
}

TEST_F(Device, CapabilitiesAndExtensions)
{
    EXPECT_TRUE(Renderer().IsMultitextureAvailable());
    EXPECT_GE(Renderer().GetTextureUnitCount(), 2);
    EXPECT_TRUE(Renderer::IsExtensionSupported("GL_ARB_multitexture"));
    // Extensions are matched by full name, so a prefix of a listed name is not found.
    EXPECT_FALSE(Renderer::IsExtensionSupported("GL_ARB_multi"));
    EXPECT_FALSE(Renderer().GetGLUExtensions().empty());
    EXPECT_EQ(Renderer::GetRenderer().Get(), &Renderer());
    std::int32_t first = -1;
    std::int32_t second = -1;
    std::int32_t third = -1;
    Renderer().GetTriple(first, second, third);
    EXPECT_EQ((std::array<std::int32_t, 3>{first, second, third}), (std::array<std::int32_t, 3>{0, 1, 0}));
}

TEST_F(Device, VSyncReachesTheDriverWhereItIsAccepted)
{
    // The offscreen driver accepts swap intervals.
    ASSERT_TRUE(Renderer().IsSwapControlAvailable());
    EXPECT_FALSE(Renderer().GetVSync());
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    Renderer().SetVSync(true);
    EXPECT_TRUE(Renderer().GetVSync());
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    Renderer().SetVSync(false);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
}

TEST_F(Device, AdapterProbeLeavesTheRenderersContextCurrent)
{
    {
        // Building and destroying an Adapter must leave the renderer's own context current, so
        // drawing still reaches the window.
        const Core::SmartPointer<Renderer::Adapter> probe(new Renderer::Adapter());
    }
    EXPECT_TRUE(Renderer().GetRenderingContext()->IsCurrent());
    Renderer().DrawRect(0.0f, 0.0f, 8.0f, 8.0f);
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(4, 4), (KelTest::Rgb{255, 255, 255}));
}

// Runs with the driver limited to the extensions of 1997 and before, which
// leaves GL_ARB_multitexture out.
class NoMultitextureDevice : public Device
{
protected:
    void SetUp() override
    {
        // Skipped unless the environment limits the driver's extensions by year.
        if (!std::getenv("MESA_EXTENSION_MAX_YEAR"))
            GTEST_SKIP() << "needs MESA_EXTENSION_MAX_YEAR=1997";
        Device::SetUp();
    }
};

TEST_F(NoMultitextureDevice, EveryUnitFallsBackToUnitZero)
{
    EXPECT_FALSE(Renderer().IsMultitextureAvailable());
    EXPECT_EQ(Renderer().GetTextureUnitCount(), 1);
    EXPECT_FALSE(Renderer::IsExtensionSupported("GL_ARB_texture_non_power_of_two"));

    const Math::Matrix4x4 matrix = Math::Matrix4x4::Scale(3.0f, 3.0f, 1.0f);
    // Without multitexture, requests for unit 1 land on unit 0. The matrix is still kept under
    // unit 1 for the getter.
    Renderer().SetTextureMatrix(1, matrix);
    EXPECT_EQ(Renderer().GetActiveTextureUnit(), 0);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
    ExpectMatrixNear(GLMatrix(GL_TEXTURE_MATRIX).m, matrix);
    ExpectMatrixNear(Renderer().GetTextureMatrix(1).m, matrix);

    Core::SmartPointer<GLNamedTexture> texture(new GLNamedTexture(1));
    // The texture for unit 1 is also bound on unit 0.
    Renderer().SetTexture(1, texture.Get());
    EXPECT_EQ(Binding(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture->GetHandle()));
    Renderer().SetTexture(1, nullptr);

    const std::vector<float> coordinates(8, 0.0f);
    Renderer().SetTexCoordArray(1, coordinates.data());
    // The client active texture stays on unit 0 too.
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
    Renderer().SetTexCoordArray(1, nullptr);
}

} // namespace
