// Present's surface copies go over the frame without touching the depth
// state the scene set.
#include "renderer/DepthBufferState.h"
#include "renderer/Surface.h"
#include "tests/renderer/GLQueries.h"
#include "tests/support/ImageFixtures.h"
#include "tests/renderer/NeutralStates.h"
#include "tests/renderer/StateFields.h"
#include "tests/support/GLHarness.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

// Resets the states after each test, since this one leaves its depth function set.
class PresentDepthState : public KelTest::GLTest
{
protected:
    void TearDown() override { RendererTest::SendNeutralStates(Renderer()); }
};

TEST_F(PresentDepthState, CopiesDrawOverDepthAndLeaveTheStateAsItWas)
{
    KelTest::TemporaryFolder folder;
    // An all-red, opaque surface file, written where the Surface constructor reads it.
    folder.WriteFile("red.raw", RendererTest::RawSurfaceBytes(0, 2, 2, 8, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0,
                                                                           0, 255, 255, 0, 0, 255}));
    const Core::SmartPointer<Renderer::Surface> surface(new Renderer::Surface(folder.Path() + "/red.raw"));
    Renderer::DepthBufferState depth;
    depth.Function = Renderer::CompareFunction::LessEqual;
    // The scene's depth state: a LessEqual test, with its other fields as constructed.
    Renderer().SetDepthBufferState(depth);
    // Nothing passes a depth test against 0.
    Renderer().ClearDepthBuffer(0.0f);

    // Present draws the copy queued here. Red at (10, 10) shows the copy landed despite the depth
    // buffer.
    Renderer().DrawSurface(surface.Get(), 10, 10, 0, 0, 2, 2, false, false);
    Renderer().Present();
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(10, 10), (KelTest::Rgb{255, 0, 0}));

    // Enabled starts false, so the comparison only holds if GetDepthBufferState fills the field
    // in.
    Renderer::DepthBufferState back;
    back.Enabled = false;
    Renderer().GetDepthBufferState(back);
    EXPECT_EQ(RendererTest::Fields(back), RendererTest::Fields(depth));
    // GL itself is queried too, so a renderer record that has drifted from GL would fail.
    EXPECT_TRUE(RendererTest::IsEnabled(GL_DEPTH_TEST));
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);
    EXPECT_EQ(RendererTest::GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
}

} // namespace
