/*
 * Checks that an engine viewport keeps its clear and its background image inside its own rectangle
 * of the test window. Each test starts from a window the fixture clears to blue. It then reads
 * every pixel back and compares it with a red or image-coloured square over blue. The first test
 * also checks that Restore gives the renderer back with the full-window viewport and scissoring
 * off.
 */
#include "engine/Viewport.h"
#include "renderer/ScissorState.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/PixelScene.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using Core::SmartPointer;
using KelTest::Rgb;

using KelTest::kBlue;

// Every pixel of the window: inside the rectangle (x, y, side) the colour
// inside, elsewhere blue.
void ExpectRectangleOverBlue(int x, int y, int side, const Rgb& inside)
{
    int wrong = 0;
    for (int py = 0; py < KelTest::kTestWindowSide; ++py) {
        for (int px = 0; px < KelTest::kTestWindowSide; ++px) {
            // The rectangle is half-open: with x 10 and side 20, columns 10 to 29 are inside and
            // column 30 is blue again.
            const bool in = px >= x && px < x + side && py >= y && py < y + side;
            const Rgb expected = in ? inside : kBlue;
            const Rgb actual = KelTest::ReadPixelRGB(px, py);
            // Only the first five wrong pixels are reported one by one to keep the log short; the
            // count below still fails the test for every wrong pixel.
            if (!KelTest::RgbNear("pixel", "expected", actual, expected) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << px << ", " << py << ") is " << actual << ", expected " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class ViewportGL : public KelTest::EngineGLTest
{
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // Blue is the colour ExpectRectangleOverBlue expects outside every rectangle.
        Renderer().ClearColorBuffer({0.0f, 0.0f, 1.0f, 1.0f});
    }
};

TEST_F(ViewportGL, ClearStaysInsideTheRectangleAndRestoreGivesTheRendererBack)
{
    SmartPointer<Engine::Viewport> viewport(new Engine::Viewport(10, 10, 20, 20, 0));
    viewport->SetClearColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(viewport->GetClearColor()->r, 1.0f);
    viewport->Apply(Renderer());
    EXPECT_EQ(Renderer().GetViewport(), (Renderer::ViewportRect{10, 10, 20, 20, 0.0f, 1.0f}));
    viewport->Clear(Renderer());
    viewport->Restore(Renderer());

    ExpectRectangleOverBlue(10, 10, 20, {255, 0, 0});
    EXPECT_EQ(Renderer().GetViewport(), (Renderer::ViewportRect{0, 0, KelTest::kTestWindowSide,
                                                                KelTest::kTestWindowSide, 0.0f, 1.0f}));
    Renderer::ScissorState scissor;
    Renderer().GetScissorState(scissor);
    EXPECT_FALSE(scissor.Enabled);
}

TEST_F(ViewportGL, BackgroundCoversExactlyTheRectangleUntinted)
{
    KelTest::TemporaryFolder folder;
    const std::string image = folder.Path() + "/background.png";
    // A solid 8 by 8 image of (200, 100, 50): the square must show exactly this colour, not the
    // red clear colour and not a tint of it.
    RendererTest::WriteSolidPng(image, 8, 8, 200, 100, 50);
    KelTest::PixelScene scene;
    SmartPointer<Engine::Viewport> viewport(new Engine::Viewport(10, 10, 20, 20, 0));
    viewport->SetClearColor({1.0f, 0.0f, 0.0f, 1.0f});
    viewport->SetBackground(image);
    ASSERT_NE(viewport->GetBackground().Get(), nullptr);
    EXPECT_FALSE(viewport->GetBackground()->HasMipmaps());

    scene.Render(viewport);
    ExpectRectangleOverBlue(10, 10, 20, {200, 100, 50});
}

} // namespace
