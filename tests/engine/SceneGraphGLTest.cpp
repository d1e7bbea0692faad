/*
 * Checks what the scene graph puts on screen by rendering through PixelScene, where one unit is
 * one pixel, and reading window pixels back. One test renders two viewports in turn, each covering
 * half the window with its own clear colour, with a HUD sprite that must appear only in the pass
 * whose index is the last. The other checks that ClearScreen fills the whole window whatever
 * viewport is set, then puts that viewport back and leaves the scissor off.
 */
#include "engine/SceneGraph.h"
#include "engine/Sprite.h"
#include "renderer/ScissorState.h"
#include "renderer/TextureRegistry.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/PixelScene.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using Core::SmartPointer;
using KelTest::ReadPixelRGB;
using KelTest::Rgb;

class SceneGraphGL : public KelTest::EngineGLTest
{
};

TEST_F(SceneGraphGL, EachViewportShowsItsColourAndTheHudOnlyInTheLast)
{
    KelTest::TemporaryFolder folder;
    const std::string image = folder.Path() + "/green.png";
    // A solid green texture, so the pixels the HUD covers read as pure green.
    RendererTest::WriteSolidPng(image, 4, 4, 0, 255, 0);
    KelTest::PixelScene scene;
    std::vector<Engine::SpriteFrame> frames(1);
    SmartPointer<Engine::SpriteAnimation> animation(
        new Engine::SpriteAnimation(Renderer::TextureRegistry::GetTexture(image, false), 10, 10, frames));
    SmartPointer<Engine::Sprite> hud(new Engine::Sprite({animation}));
    hud->SetHUDObject(true);
    scene.scene->Attach(hud.Get());

    SmartPointer<Engine::Viewport> left(new Engine::Viewport(0, 0, 32, 64, 0));
    left->SetClearColor({1.0f, 0.0f, 0.0f, 1.0f});
    SmartPointer<Engine::Viewport> right(new Engine::Viewport(32, 0, 32, 64, 0));
    right->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    // Two passes; the index set before each render tells the scene graph which pass it is drawing.
    scene.scene->viewportCount = 2;

    scene.scene->currentViewportIndex = 0;
    scene.Render(left);
    EXPECT_RGB_NEAR(ReadPixelRGB(31, 32), (Rgb{255, 0, 0}));
    // x = 32 lies just past the left viewport, so the left pass must leave it black.
    EXPECT_RGB_NEAR(ReadPixelRGB(32, 32), (Rgb{0, 0, 0}));

    scene.scene->currentViewportIndex = 1;
    scene.Render(right);
    // The right pass must not clear the left half: the red at (2, 2) remains.
    EXPECT_RGB_NEAR(ReadPixelRGB(2, 2), (Rgb{255, 0, 0}));
    EXPECT_RGB_NEAR(ReadPixelRGB(61, 61), (Rgb{0, 0, 255}));
    // The HUD covers the 10 x 10 pixels at the window's centre, across both
    // halves, drawn after the second clear.
    for (int x : {27, 31, 32, 36})
        EXPECT_RGB_NEAR(ReadPixelRGB(x, 32), (Rgb{0, 255, 0})) << x;
    // Centred on 32, the 10-pixel square covers x 27 to 36, so 26 and 37 show each half's clear
    // colour.
    EXPECT_RGB_NEAR(ReadPixelRGB(26, 32), (Rgb{255, 0, 0}));
    EXPECT_RGB_NEAR(ReadPixelRGB(37, 32), (Rgb{0, 0, 255}));
}

TEST_F(SceneGraphGL, ClearScreenClearsTheWholeWindow)
{
    KelTest::PixelScene scene;
    // A 10 x 10 viewport at (5, 5); the clear must still reach 0 and 63, well outside it.
    const Renderer::ViewportRect small{5, 5, 10, 10, 0.0f, 1.0f};
    Renderer().SetViewport(small);
    scene.scene->ClearScreen({0.0f, 1.0f, 0.0f, 1.0f});
    for (int point : {0, 32, 63})
        EXPECT_RGB_NEAR(ReadPixelRGB(point, point), (Rgb{0, 255, 0})) << point;
    EXPECT_EQ(Renderer().GetViewport(), small);
    Renderer::ScissorState scissor;
    Renderer().GetScissorState(scissor);
    EXPECT_FALSE(scissor.Enabled);
}

} // namespace
