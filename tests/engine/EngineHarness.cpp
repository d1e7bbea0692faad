/*
 * Implements the shared test-application accessors and the reset that drawing tests run first.
 * TestApplication forwards to SharedApplication with the fixed test parameters, so each call
 * answers the same application until ReleaseTestApplication drops it.
 */
#include "tests/engine/EngineHarness.h"

#include "renderer/ScissorState.h"
#include "tests/support/SharedApplication.h"

namespace KelTest {

Engine::RenderingApplication& TestApplication()
{
    return SharedApplication(TestApplicationParameters());
}

Renderer::IRenderer& TestRenderer()
{
    return *TestApplication().GetRenderer();
}

void ReleaseTestApplication()
{
    ReleaseSharedApplication();
}

RecordingRenderer* CurrentRecordingRenderer(int width, int height)
{
    // The new renderer is made current before it is returned, so effects built afterwards capture
    // it; the caller takes over the pointer.
    auto* renderer = new RecordingRenderer(width, height);
    renderer->MakeCurrent();
    return renderer;
}

// Resets every piece of renderer state a drawing test may change, so whatever an earlier test left
// behind cannot leak into the next one; the depth range is 0 to 1.
void EngineGLTest::SetUp()
{
    Renderer::IRenderer& renderer = TestRenderer();
    renderer.SetWorldMatrix(Math::Matrix4x4::Identity());
    renderer.SetViewMatrix(Math::Matrix4x4::Identity());
    renderer.SetProjectionMatrix(Math::Matrix4x4::Identity());
    renderer.SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer.SetViewport({0, 0, kTestWindowSide, kTestWindowSide, 0.0f, 1.0f});
    renderer.SetScissorState(Renderer::ScissorState());
    renderer.ClearColorBuffer({0.0f, 0.0f, 0.0f, 1.0f});
}

} // namespace KelTest
