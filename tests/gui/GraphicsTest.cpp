/*
 * Checks how GUI::Graphics turns a rectangle and a texture into one quad item. It covers clipping
 * to the screen with matching texture coordinates, dropping slivers under a pixel wide, reordering
 * texture pairs for flips, copying colour, opacity, depth and effect, and what Reset restores.
 * Each test builds its own Graphics and refills the fixture's single item. Only the static Submit
 * puts an item on the shared render queue, which the GuiTest base empties around every test.
 */
#include "gui/Graphics.h"
#include "gui/ImageEffect.h"
#include "gui/ResourcePaths.h"
#include "renderer/TextureRegistry.h"
#include "tests/gui/GuiEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace GuiTest {
namespace {

// Compares a corner field by field, so a failing expectation prints the whole corner that
// differed.
MATCHER_P3(IsCorner, x, y, z, "")
{
    return arg.x == x && arg.y == y && arg.z == z;
}

class GraphicsTest : public GuiTest
{
protected:
    // One quad item, as a widget fills it.
    Core::SmartPointer<Engine::TextRenderContext> item_{new Engine::TextRenderContext()};
    Core::SmartPointer<Renderer::ITexture> texture_{
        Renderer::TextureRegistry::GetTexture(GUI::GetSkinFilePath("Gray.png"), false)};
};

TEST_F(GraphicsTest, AnImageHalfOffScreenKeepsItsVisibleHalf)
{
    GUI::Graphics graphics;
    // The rectangle spans x from -50 to 50 and y from 100 to 140. Clipping at the left screen edge
    // keeps x from 0 to 50, so the left texture coordinate moves halfway across, to 0.5.
    graphics.DrawImage(*item_, GUI::TRectangle(-50, 100, 100, 40), texture_.Get());
    ASSERT_TRUE(item_->visible);
    EXPECT_THAT(item_->corners[0], IsCorner(0, 100, 0));
    EXPECT_THAT(item_->corners[2], IsCorner(50, 140, 0));
    EXPECT_EQ(item_->texCoords[0], (Math::Vector2D{0.5f, 0}));
    EXPECT_EQ(item_->texCoords[1], (Math::Vector2D{1, 0}));
    EXPECT_EQ(item_->texture.Get(), texture_.Get());
    // Submit queues an item only when it is visible, so exactly one screen object is expected.
    GUI::Graphics::Submit(*item_);
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(GraphicsTest, AnImageThinnerThanAPixelIsNotQueued)
{
    GUI::Graphics graphics;
    // Starting at -99.5 with width 100, only 0.5 pixel lies on screen, which is under one pixel.
    // The item is marked invisible, and Submit then queues nothing.
    graphics.DrawImage(*item_, GUI::TRectangle(-99.5f, 0, 100, 10), texture_.Get());
    EXPECT_FALSE(item_->visible);
    GUI::Graphics::Submit(*item_);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(GraphicsTest, FlipsReorderTheTexturePairs)
{
    GUI::Graphics graphics;
    GUI::TRectangle quad(10, 10, 20, 20);
    // Each corner gets a distinct pair, so any reordering shows in the comparison.
    const std::array<Math::Vector2D, 4> pairs = {{{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}}};
    for (int corner = 0; corner < 4; ++corner)
        quad.SetTexturePair(corner, pairs[static_cast<std::size_t>(corner)]);
    const struct
    {
        bool horizontal, vertical;
        // order[corner] is the index into pairs expected at that corner. A horizontal flip swaps
        // corners 0 with 1 and 2 with 3, a vertical flip reverses all four, and both together swap
        // 0 with 2 and 1 with 3.
        std::array<int, 4> order;
    } cases[] = {
        {false, false, {0, 1, 2, 3}},
        {true, false, {1, 0, 3, 2}},
        {false, true, {3, 2, 1, 0}},
        {true, true, {2, 3, 0, 1}},
    };
    for (const auto& c : cases) {
        graphics.SetFlipHorizontal(c.horizontal);
        graphics.SetFlipVertical(c.vertical);
        // The same item is refilled in every case, so each draw must overwrite all four texture
        // coordinates.
        graphics.DrawImage(*item_, quad, texture_.Get());
        for (std::size_t corner = 0; corner < 4; ++corner)
            EXPECT_EQ(item_->texCoords[corner], pairs[static_cast<std::size_t>(c.order[corner])])
                << c.horizontal << c.vertical << " corner " << corner;
    }
}

TEST_F(GraphicsTest, TheItemTakesColourOpacityDepthAndEffect)
{
    GUI::Graphics graphics;
    graphics.SetColor({0.25f, 0.5f, 0.75f, 0.125f});
    graphics.SetOpacity(0.4f);
    graphics.SetDepth(7.5f);
    graphics.DrawImage(*item_, GUI::TRectangle(0, 0, 10, 10), texture_.Get());
    EXPECT_EQ(item_->color.r, 0.25f);
    EXPECT_EQ(item_->color.g, 0.5f);
    EXPECT_EQ(item_->color.b, 0.75f);
    // Alpha comes from SetOpacity's 0.4, not from the colour's own 0.125.
    EXPECT_EQ(item_->color.a, 0.4f);
    EXPECT_EQ(item_->depth, 7.5f);
    EXPECT_EQ(item_->effect.Get(), graphics.GetEffect());

    // The alternate flag decides which of the two effects the item takes, and clearing it returns
    // to the default effect.
    graphics.SetAlternateEffect(true);
    graphics.DrawImage(*item_, GUI::TRectangle(0, 0, 10, 10), texture_.Get());
    EXPECT_EQ(item_->effect.Get(), graphics.GetAlternateEffect());
    graphics.SetAlternateEffect(false);
    graphics.DrawImage(*item_, GUI::TRectangle(0, 0, 10, 10), texture_.Get());
    EXPECT_EQ(item_->effect.Get(), graphics.GetEffect());
    EXPECT_EQ(graphics.GetAlternateEffect()->GetMode(), 1);
    EXPECT_EQ(graphics.GetAlternateEffect()->GetTextureState()->Filter, Renderer::TextureFilter::Linear);
}

TEST_F(GraphicsTest, ResetRestoresTheDefaultsButKeepsFontAndEffects)
{
    GUI::Graphics graphics;
    Core::SmartPointer<Engine::BitmapFont> font = Application().GetFontCache().GetFont(GUI::GetFontPath("DefaultFont"));
    graphics.SetFont(font.Get());
    GUI::ImageEffect* effect = graphics.GetEffect();
    graphics.SetClipRectangle(GUI::NRectangle(1, 2, 3, 4));
    graphics.SetDepth(9);
    graphics.SetOpacity(0.5f);
    graphics.SetColor({0, 0, 0, 0});
    graphics.SetFlipHorizontal(true);
    graphics.SetFlipVertical(true);
    graphics.SetAlternateEffect(true);
    // Reset puts back the whole-screen clip, depth 0, opacity 1, opaque white and no flips or
    // alternate effect. The font and the default effect pointer set before it stay the same.
    graphics.Reset();
    EXPECT_FALSE(graphics.GetClipRectangle() != GUI::NRectangle(0, 0, kScreenWidth, kScreenHeight));
    EXPECT_EQ(graphics.GetDepth(), 0.0f);
    EXPECT_EQ(graphics.GetOpacity(), 1.0f);
    EXPECT_EQ(graphics.GetColor().r, 1.0f);
    EXPECT_EQ(graphics.GetColor().a, 1.0f);
    EXPECT_FALSE(graphics.GetFlipHorizontal());
    EXPECT_FALSE(graphics.GetFlipVertical());
    EXPECT_FALSE(graphics.IsAlternateEffectSet());
    EXPECT_EQ(graphics.GetExtraValue(), 1);
    EXPECT_EQ(graphics.GetExtraPattern(), 0xAAAA);
    EXPECT_EQ(graphics.GetFont(), font.Get());
    EXPECT_EQ(graphics.GetEffect(), effect);
}

} // namespace
} // namespace GuiTest
