// The render queue drawing for real into the shared 64 x 64 window.
#include "renderer/PredefinedEffects.h"
#include "renderer/FillingState.h"
#include "renderer/RenderQueue.h"
#include "renderer/StencilBufferState.h"
#include "tests/renderer/GLQueries.h"
#include "tests/renderer/NeutralStates.h"
#include "tests/renderer/StateFields.h"
#include "tests/renderer/TestTextures.h"
#include "tests/support/GLHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Renderer;
using KelTest::Rgb;

using KelTest::kGLWindowSide;
using KelTest::kBlue;
using KelTest::kGreen;

// Window pixels as world units, over blue with the depth buffer clear.
class RenderQueueDrawing : public KelTest::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        RendererTest::SendNeutralStates(Renderer());
        queue_.SetRenderer(&Renderer());
        Renderer().SetProjectionMatrix(Math::Matrix4x4::Ortho2D(0.0f, kGLWindowSide, 0.0f, kGLWindowSide));
        Renderer().Clear({0.0f, 0.0f, 1.0f, 1.0f}, 1.0f, 0);
    }

    void TearDown() override { RendererTest::SendNeutralStates(Renderer()); }

    // A sprite quad of texture scaled to width x height at (x, y).
    static RenderItem Sprite(ITexture* texture, float x, float y, float width, float height)
    {
        RenderItem item;
        item.spriteQuad = true;
        item.meshRangeIndex = 0;
        item.texture = texture;
        item.worldMatrix = Math::Matrix4x4::Translation(x, y, 0.0f) * Math::Matrix4x4::Scale(width, height, 1.0f);
        return item;
    }

    // A screen-space quad from (x0, y0) to (x1, y1) in window pixels.
    static void SetCorners(Engine::TextRenderContext& context, float x0, float y0, float x1, float y1)
    {
        context.corners = {{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}};
        context.texCoords = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    }

    void Flush()
    {
        queue_.Flush();
        queue_.Clear();
    }

    static Rgb At(int x, int y) { return KelTest::ReadPixelRGB(x, y); }

    KelTest::TemporaryFolder folder_;
    RenderQueue queue_;
};

TEST_F(RenderQueueDrawing, HalfOpaqueSpriteBlendsOverTheFrame)
{
    const Core::SmartPointer<ITexture> red = RendererTest::MakeSolidTexture(folder_, "red", 1, 255, 0, 0);
    RenderItem sprite = Sprite(red.Get(), 32.0f, 32.0f, 32.0f, 32.0f);
    sprite.color = {1.0f, 1.0f, 1.0f, 0.5f};
    queue_.Add(sprite);
    Flush();
    EXPECT_RGB_NEAR(At(32, 32), (Rgb{127, 0, 128}));
    EXPECT_RGB_NEAR(At(10, 32), kBlue);
}

// A picture shown texel for pixel comes out as its texels, mirrored or not,
// through its nearest texel as through filtering a 1/512 pixel away from
// the texel centres; its translucent half blends the same either way.
TEST_F(RenderQueueDrawing, PictureShownTexelForPixelComesOutAsItsTexels)
{
    constexpr int kSide = 16;
    // Opaque on the left half, translucent on the right.
    const auto texel = [](int column, int row) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(column * 16 + 8),
                                           static_cast<std::uint8_t>(row * 16 + 8),
                                           static_cast<std::uint8_t>((column * 7 + row * 3) % 256),
                                           static_cast<std::uint8_t>(column < kSide / 2 ? 255 : 96)};
    };
    std::vector<std::uint8_t> rgba;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const auto value = texel(column, row);
            rgba.insert(rgba.end(), value.begin(), value.end());
        }
    }
    const Core::SmartPointer<ITexture> picture =
        RendererTest::MakeTexture(folder_, "texels", kSide, kSide, rgba, true);
    // The picture's lower-left corner at window pixel (24, 24).
    const auto draw = [&](float offset, bool mirrored) {
        Renderer().Clear({0.0f, 0.0f, 1.0f, 1.0f}, 1.0f, 0);
        RenderItem sprite = Sprite(picture.Get(), 32.0f + offset, 32.0f, kSide, kSide);
        if (mirrored)
            sprite.textureMatrix =
                Math::Matrix4x4::Translation(1.0f, 0.0f, 0.0f) * Math::Matrix4x4::Scale(-1.0f, 1.0f, 1.0f);
        queue_.Add(sprite);
        Flush();
        std::vector<Rgb> pixels;
        for (int y = 24; y < 24 + kSide; ++y) {
            for (int x = 24; x < 24 + kSide; ++x)
                pixels.push_back(At(x, y));
        }
        return pixels;
    };
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as it is");
        const std::vector<Rgb> nearest = draw(0.0f, mirrored);
        const std::vector<Rgb> filtered = draw(1.0f / 512.0f, mirrored);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The picture's rows run top to bottom, the window's bottom to
                // top.
                const int column = mirrored ? kSide - 1 - x : x;
                const auto value = texel(column, kSide - 1 - y);
                const Rgb& shown = nearest[static_cast<std::size_t>(y * kSide + x)];
                if (value[3] == 255) {
                    EXPECT_EQ((std::array<int, 3>{shown.r, shown.g, shown.b}),
                              (std::array<int, 3>{value[0], value[1], value[2]}))
                        << x << ", " << y;
                }
                EXPECT_RGB_NEAR(shown, filtered[static_cast<std::size_t>(y * kSide + x)]) << x << ", " << y;
            }
        }
    }
}

// The HUD camera maps one unit at z = 0 to one pixel around the window's
// centre, whatever camera the scene had.
TEST_F(RenderQueueDrawing, HudUnitIsOnePixel)
{
    const Core::SmartPointer<ITexture> white = RendererTest::MakeSolidTexture(folder_, "white", 1, 255, 255, 255);
    RenderItem hud = Sprite(white.Get(), 0.0f, 0.0f, 10.0f, 10.0f);
    hud.hud = true;
    queue_.Add(hud);
    Flush();
    for (int i = 27; i <= 36; ++i) {
        EXPECT_RGB_NEAR(At(i, 32), KelTest::kWhite) << i;
        EXPECT_RGB_NEAR(At(32, i), KelTest::kWhite) << i;
    }
    for (int outside : {26, 37}) {
        EXPECT_RGB_NEAR(At(outside, 32), kBlue) << outside;
        EXPECT_RGB_NEAR(At(32, outside), kBlue) << outside;
    }
}

// The background covers exactly its rectangle with its texture, untinted by
// the context's colour.
TEST_F(RenderQueueDrawing, BackgroundCoversItsRectangle)
{
    Engine::TextRenderContext background;
    SetCorners(background, 8.0f, 8.0f, 40.0f, 24.0f);
    background.color = {1.0f, 0.0f, 0.0f, 0.2f};
    background.texture = RendererTest::MakeSolidTexture(folder_, "green", 2, 0, 255, 0);
    queue_.AddTextRenderContext(background);
    Flush();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{8, 8}, {39, 8}, {8, 23}, {39, 23}, {24, 16}})
        EXPECT_RGB_NEAR(At(x, y), kGreen) << x << ", " << y;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{7, 8}, {40, 8}, {8, 7}, {8, 24}, {39, 24}})
        EXPECT_RGB_NEAR(At(x, y), kBlue) << x << ", " << y;
}

// A sprite under a later opaque sprite over the whole window comes out as
// the two drawn one flush after the other, where no sprite hides another,
// also with renderer states that keep the later one from replacing every
// pixel: a stencil test that only the first passes, or polygons drawn as
// edges or corners.
TEST_F(RenderQueueDrawing, ACoveredSpriteComesOutAsDrawnPlainlyWhateverTheRenderersStates)
{
    const Core::SmartPointer<ITexture> red = RendererTest::MakeSolidTexture(folder_, "red", 1, 255, 0, 0);
    const Core::SmartPointer<ITexture> green = RendererTest::MakeSolidTexture(folder_, "green", 1, 0, 255, 0);
    StencilBufferState firstPasses;
    firstPasses.Enabled = true;
    firstPasses.Function = CompareFunction::Equal;
    firstPasses.PassOperation = StencilOperation::Increment;
    struct Row
    {
        std::string name;
        StencilBufferState stencil;
        FillMode fill;
    };
    const std::vector<Row> rows = {
        {"stencil test", firstPasses, FillMode::Fill},
        {"edges", StencilBufferState(), FillMode::Line},
        {"corners", StencilBufferState(), FillMode::Point},
    };
    RenderItem under = Sprite(red.Get(), 32.0f, 32.0f, 64.0f, 64.0f);
    RenderItem cover = Sprite(green.Get(), 32.0f, 32.0f, 72.0f, 72.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto draw = [&](bool oneFlush) {
            Renderer().Clear({0.0f, 0.0f, 1.0f, 1.0f}, 1.0f, 0);
            Renderer().SetStencilBufferState(row.stencil);
            FillingState filling;
            filling.Mode = row.fill;
            Renderer().SetFillingState(filling);
            queue_.Add(under);
            if (!oneFlush)
                Flush();
            queue_.Add(cover);
            Flush();
            RendererTest::SendNeutralStates(Renderer());
            return KelTest::ReadFrameRGBA(kGLWindowSide, kGLWindowSide);
        };
        const std::vector<std::uint8_t> shortcut = draw(true);
        const std::vector<std::uint8_t> plain = draw(false);
        ASSERT_EQ(shortcut.size(), plain.size());
        long long differing = 0;
        for (std::size_t i = 0; i < plain.size(); i += 4)
            differing += std::equal(plain.begin() + i, plain.begin() + i + 4, shortcut.begin() + i) ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}

// Every pass gives back the view, projection, viewport and scissor it found.
TEST_F(RenderQueueDrawing, PassesLeaveTheRendererAsTheyFoundIt)
{
    const Math::Matrix4x4 view = Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f);
    const Math::Matrix4x4 projection = Math::Matrix4x4::Ortho2D(0.0f, 80.0f, 0.0f, 70.0f);
    const ViewportRect viewport{4, 5, 50, 51, 0.0f, 1.0f};
    ScissorState scissor;
    scissor.X = 2;
    scissor.Y = 3;
    scissor.Width = 60;
    scissor.Height = 61;
    scissor.Enabled = true;
    Renderer().SetViewMatrix(view);
    Renderer().SetProjectionMatrix(projection);
    Renderer().SetViewport(viewport);
    Renderer().SetScissorState(scissor);

    const Core::SmartPointer<ITexture> green = RendererTest::MakeSolidTexture(folder_, "green", 1, 0, 255, 0);
    Engine::TextRenderContext background;
    SetCorners(background, 4.0f, 5.0f, 20.0f, 20.0f);
    background.texture = green;
    queue_.AddTextRenderContext(background);
    RenderItem sprite = Sprite(green.Get(), 30.0f, 30.0f, 4.0f, 4.0f);
    queue_.Add(sprite);
    sprite.hud = true;
    queue_.Add(sprite);
    const Core::SmartPointer<Engine::TextRenderContext> screenItem(new Engine::TextRenderContext());
    SetCorners(*screenItem, 56.0f, 56.0f, 62.0f, 62.0f);
    screenItem->effect = CreateTexturedEffect();
    screenItem->texture = green;
    screenItem->color = {1.0f, 1.0f, 1.0f, 1.0f};
    queue_.AddScreenObject(screenItem.Get());

    Flush();
    queue_.DrawScreenObjects();
    // Drawn over the whole window, outside the viewport and the scissor.
    EXPECT_RGB_NEAR(At(59, 59), kGreen);
    EXPECT_TRUE(queue_.GetScreenObjects().empty());

    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Renderer().GetViewMatrix().m[i], view.m[i]);
        EXPECT_EQ(Renderer().GetProjectionMatrix().m[i], projection.m[i]);
    }
    EXPECT_EQ(Renderer().GetViewport(), viewport);
    ScissorState back;
    Renderer().GetScissorState(back);
    EXPECT_EQ(RendererTest::Fields(back), RendererTest::Fields(scissor));
    EXPECT_TRUE(RendererTest::IsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(RendererTest::GetInts(GL_SCISSOR_BOX, 4), (std::vector<GLint>{2, 3, 60, 61}));
}

} // namespace
