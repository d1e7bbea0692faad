#include "tests/support/GLHarness.h"

#include "core/Core.h"
#include "renderer/AdapterHolder.h"
#include "tests/support/TestEnvironment.h"

#include <GL/gl.h>

#include <cstdlib>
#include <memory>

namespace KelTest {

namespace {

// Built and destroyed in member order, so the renderer goes first.
struct GLObjects
{
    GLObjects()
        : window(kGLWindowSide, kGLWindowSide)
    {
        Renderer::RendererSettings settings(kGLWindowSide, kGLWindowSide);
        settings.window = &window;
        settings.fullScreen = false;
        settings.vSync = false;
        renderer = Renderer::CreateRenderer(settings);
    }

    Renderer::AdapterHolder adapterHolder;
    PAL::Window window;
    Core::SmartPointer<Renderer::IRenderer> renderer;
};

std::unique_ptr<GLObjects>& Objects()
{
    static std::unique_ptr<GLObjects> objects;
    return objects;
}

GLObjects& Built()
{
    static bool started = false;
    if (!started) {
        started = true;
        Core::Initialize();
        AtTearDown([] {
            ReleaseGL();
            Core::Shutdown();
        });
    }
    std::unique_ptr<GLObjects>& objects = Objects();
    if (!objects)
        objects = std::make_unique<GLObjects>();
    return *objects;
}

bool Near(int a, int b)
{
    return std::abs(a - b) <= 2;
}

} // namespace

Renderer::OGLRenderer& GLRenderer()
{
    return static_cast<Renderer::OGLRenderer&>(*Built().renderer);
}

PAL::Window& GLWindow()
{
    return Built().window;
}

void ReleaseGL()
{
    Objects().reset();
}

void GLTest::SetUp()
{
    Renderer::OGLRenderer& renderer = GLRenderer();
    renderer.SetWorldMatrix(Math::Matrix4x4::Identity());
    renderer.SetViewMatrix(Math::Matrix4x4::Identity());
    renderer.SetProjectionMatrix(Math::Matrix4x4::Identity());
    renderer.SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer.SetViewport({0, 0, kGLWindowSide, kGLWindowSide, 0.0f, 1.0f});
    renderer.ClearColorBuffer({0.0f, 0.0f, 0.0f, 1.0f});
}

std::ostream& operator<<(std::ostream& out, const Rgb& rgb)
{
    return out << "(" << rgb.r << ", " << rgb.g << ", " << rgb.b << ")";
}

Rgb ReadPixelRGB(int x, int y)
{
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    GLubyte rgb[3] = {0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    return {rgb[0], rgb[1], rgb[2]};
}

::testing::AssertionResult RgbNear(const char* actualText, const char* expectedText, const Rgb& actual,
                                   const Rgb& expected)
{
    if (Near(actual.r, expected.r) && Near(actual.g, expected.g) && Near(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualText << " is " << actual << ", expected " << expectedText
                                         << " = " << expected << " within 2 per channel";
}

} // namespace KelTest
