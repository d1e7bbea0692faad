/*
 * Keeps one process-wide set of GL objects (adapter holder, window and renderer) in a static
 * unique_ptr. The set is made on the first call of GLRenderer or GLWindow and dropped by
 * ReleaseGL, after which the next call makes it again. The first build also starts the core and
 * registers, through AtTearDown, a step that releases the objects and then shuts the core down.
 * GLTest resets the renderer's matrices, viewport and colour buffer before each test. The read
 * helpers copy pixels from the back buffer with glReadPixels, and RgbNear compares colours with a
 * tolerance of 2 per channel.
 */
#include "tests/support/GLHarness.h"

#include "core/Core.h"
#include "renderer/AdapterHolder.h"
#include "tests/support/TestEnvironment.h"

#include <GL/gl.h>

#include <cstddef>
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
        // window is built in the initializer list, so it exists before the renderer settings point
        // at it.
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
    // A function-local static shared by Built and ReleaseGL, so ReleaseGL can empty the slot
    // without touching Built's started flag.
    static std::unique_ptr<GLObjects> objects;
    return objects;
}

GLObjects& Built()
{
    // started is kept apart from the slot, so a rebuild after ReleaseGL neither starts the core
    // again nor registers a second tear-down step.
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
    // For example, 253 against 255 passes with a difference of 2, and 252 against 255 fails.
    return std::abs(a - b) <= 2;
}

} // namespace

Renderer::OGLRenderer& GLRenderer()
{
    // The unchecked cast assumes CreateRenderer made an OGLRenderer.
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
    // The caller's pack alignment is saved here and put back after the read. Alignment 1 keeps GL
    // from padding the 3-byte RGB row to 4 bytes.
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    GLubyte rgb[3] = {0, 0, 0};
    // y counts up from the bottom of the window.
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    return {rgb[0], rgb[1], rgb[2]};
}

std::vector<std::uint8_t> ReadFrameRGBA(int width, int height)
{
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    // GL fills rows from the bottom up. A 64 × 64 read gives rows of 256 bytes and 16384 bytes in
    // all.
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> frame;
    frame.reserve(bottomUp.size());
    // Rows are copied last to first so the output starts with the top row. With height 64, buffer
    // row 63 comes first.
    for (int row = height - 1; row >= 0; --row) {
        const auto start = bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row));
        frame.insert(frame.end(), start, start + static_cast<std::ptrdiff_t>(rowBytes));
    }
    // Every fourth byte, starting at byte 3, is alpha, and each is set to 255 whatever the buffer
    // held.
    for (std::size_t alpha = 3; alpha < frame.size(); alpha += 4)
        frame[alpha] = 255;
    return frame;
}

::testing::AssertionResult RgbNear(const char* actualText, const char* expectedText, const Rgb& actual,
                                   const Rgb& expected)
{
    // All three channels must be within 2; alpha is not compared.
    if (Near(actual.r, expected.r) && Near(actual.g, expected.g) && Near(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualText << " is " << actual << ", expected " << expectedText
                                         << " = " << expected << " within 2 per channel";
}

} // namespace KelTest
