/*
 * Tests of GUI::Graphics::DrawText, which lays out one quad per glyph into a StringRenderContext.
 * A synthetic font with identical glyphs is written to a temporary folder in SetUp, so each
 * expected quad follows from a few numbers: advance 8, bearing 2.5, cells of 16. The tests check
 * pen movement for tab, line feed and return, clipping at the left edge, the glyph used for bytes
 * outside the font, empty text and a missing font, the cap on quads, the item's colour, depth and
 * texture, and finally the pixels drawn from the render queue.
 */
#include "gui/Graphics.h"
#include "tests/engine/FontFixtures.h"
#include "tests/gui/GuiEnvironment.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GuiTest {
namespace {

// Every glyph 6 by 10 of ink, advance 8, bearing 2.5, offset 1; the space
// advances 5; lines 20 apart; cells of 16.
EngineTest::FontData EvenFont()
{
    // The metrics are handed to the font writer as they are; only the glyphs below are tuned.
    EngineTest::FontData font;
    font.metrics = {16, 4, 12, 16, 4, 12, 20, 256};
    for (int i = 0; i < Engine::BitmapFont::kGlyphCount; ++i) {
        Engine::Glyph& glyph = font.glyphs[static_cast<std::size_t>(i)];
        // Glyph i stands for character 32 + i, so glyph 0 is the space.
        glyph.code = static_cast<std::uint16_t>(32 + i);
        glyph.width = 6;
        glyph.height = 10;
        glyph.advance = 8;
        glyph.cellOffset = 2.5f;
        glyph.spacing = 1;
    }
    font.glyphs[0].advance = 5;
    return font;
}

struct Quad
{
    float left, bottom, width, height;
};

class DrawTextTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        font_ = new Engine::BitmapFont(EngineTest::WriteFont(folder_, "even", EvenFont()));
    }

    // Each quad takes four vertices.
    int QuadCount() const { return static_cast<int>(item_->vertices.size() / 4); }
    Quad QuadAt(int k) const
    {
        const Math::Vector3D* v = &item_->vertices[static_cast<std::size_t>(4 * k)];
        // Width comes from vertex 1 less vertex 0, and height from vertex 3 less vertex 0.
        return {v[0].x, v[0].y, v[1].x - v[0].x, v[3].y - v[0].y};
    }

    KelTest::TemporaryFolder folder_;
    Core::SmartPointer<Engine::BitmapFont> font_;
    Core::SmartPointer<Engine::StringRenderContext> item_{new Engine::StringRenderContext()};
    GUI::Graphics graphics_;
};

TEST_F(DrawTextTest, TabsLineFeedsAndReturnsMoveThePen)
{
    const struct
    {
        const char* text;
        float x, y;
        Quad second;
    } cases[] = {
        {"a\tb", 10, 20, {36, 20, 16, 16}},
        {"a\nb", 10, 20, {8, 0, 16, 16}},
        {"a\rb", 10, 20, {16, 20, 16, 16}},
        {"ab", 10, 20, {16, 20, 16, 16}},
    };
    for (const auto& c : cases) {
        graphics_.DrawText(*item_, c.x, c.y, c.text, font_.Get());
        ASSERT_EQ(QuadCount(), 2) << c.text;
        const Quad first = QuadAt(0);
        const Quad second = QuadAt(1);
        EXPECT_FLOAT_EQ(first.left, 8.0f) << c.text;
        EXPECT_FLOAT_EQ(first.bottom, 20.0f) << c.text;
        EXPECT_FLOAT_EQ(second.left, c.second.left) << c.text;
        EXPECT_FLOAT_EQ(second.bottom, c.second.bottom) << c.text;
        EXPECT_FLOAT_EQ(second.width, 16.0f) << c.text;
        EXPECT_FLOAT_EQ(second.height, 16.0f) << c.text;
        EXPECT_TRUE(item_->visible);
        // Two triangles per quad, (0, 1, 2) and (0, 2, 3), offset by 4 for the next quad.
        EXPECT_EQ(item_->indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7})) << c.text;
    }
}

TEST_F(DrawTextTest, AGlyphAtPenZeroKeepsItsUnroundedBearing)
{
    graphics_.DrawText(*item_, 0, 20, "ab", font_.Get());
    ASSERT_EQ(QuadCount(), 2);
    // The quad starts at -2.5 and is clipped at the screen's left edge.
    EXPECT_FLOAT_EQ(QuadAt(0).left, 0.0f);
    // Clipped from -2.5 to 0, the quad keeps 16 less 2.5, that is 13.5.
    EXPECT_FLOAT_EQ(QuadAt(0).width, 13.5f);
    float uv[8];
    font_->GetGlyphUV('a', uv);
    // The left u moves in by the same 2.5 of the 16-wide cell, so the texture is cut where the
    // quad is.
    EXPECT_FLOAT_EQ(item_->texCoords[0].x, uv[0] + 2.5f / 16.0f * (uv[2] - uv[0]));
    EXPECT_FLOAT_EQ(item_->texCoords[1].x, uv[2]);
    EXPECT_FLOAT_EQ(QuadAt(1).left, 5.0f);
}

TEST_F(DrawTextTest, EmptyTextAndMissingFontLayOutNothing)
{
    graphics_.DrawText(*item_, 10, 20, "", font_.Get());
    EXPECT_EQ(QuadCount(), 0);
    EXPECT_FALSE(item_->visible);

    graphics_.DrawText(*item_, 10, 20, "ab", font_.Get());
    ASSERT_EQ(QuadCount(), 2);
    // Without a font the item is emptied: no quads, no indices, not visible.
    graphics_.DrawText(*item_, 10, 20, "ab", nullptr);
    EXPECT_EQ(QuadCount(), 0);
    EXPECT_TRUE(item_->indices.empty());
    EXPECT_FALSE(item_->visible);
    // An item that is not visible is not put in the queue.
    GUI::Graphics::SubmitString(*item_);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(DrawTextTest, BytesBeyondAsciiDrawTheSpaceGlyph)
{
    // A single byte above 127 still makes one quad.
    graphics_.DrawText(*item_, 10, 20, "\xE9", font_.Get());
    ASSERT_EQ(QuadCount(), 1);
    float uv[8];
    font_->GetGlyphUV(' ', uv);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(item_->texCoords[static_cast<std::size_t>(corner)],
                  (Math::Vector2D{uv[2 * corner], uv[2 * corner + 1]}))
            << corner;
}

TEST_F(DrawTextTest, ALongTextStopsBeforeItsIndicesWrap)
{
    // A clip 200000 wide keeps the 20000 glyphs, 160000 wide, from being cut by the clip.
    graphics_.SetClipRectangle(GUI::NRectangle(0, 0, 200000, 100));
    graphics_.DrawText(*item_, 0, 20, std::string(20000, 'x'), font_.Get());
    ASSERT_EQ(QuadCount(), GUI::Graphics::kMaxStringQuads);
    ASSERT_EQ(item_->indices.size(), 6u * GUI::Graphics::kMaxStringQuads);
    for (std::size_t i = 0; i < item_->indices.size(); i += 6) {
        // Quad k starts its indices at 4k and ends them at 4k + 3.
        const auto k = static_cast<std::uint16_t>(4 * (i / 6));
        ASSERT_EQ(item_->indices[i], k);
        ASSERT_EQ(item_->indices[i + 5], k + 3);
    }
    // The last quad is number 16382, so its top index is 65531, still inside the 16-bit index
    // range.
    EXPECT_EQ(item_->indices.back(), 4 * 16382 + 3);
    GUI::Graphics::SubmitString(*item_);
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(DrawTextTest, TheItemTakesColourOpacityDepthAndTheFontsPage)
{
    graphics_.SetColor({0.25f, 0.5f, 0.75f, 1});
    graphics_.SetOpacity(0.5f);
    graphics_.SetDepth(3);
    graphics_.DrawText(*item_, 10, 20, "a", font_.Get());
    EXPECT_EQ(item_->color.r, 0.25f);
    // The item's alpha is the colour's 1 times the opacity 0.5.
    EXPECT_EQ(item_->color.a, 0.5f);
    EXPECT_EQ(item_->depth, 3.0f);
    // The texture is the font's page, and the effect comes from the Graphics object.
    EXPECT_EQ(item_->texture.Get(), font_->GetTexture().Get());
    EXPECT_EQ(item_->effect.Get(), graphics_.GetEffect());
}

TEST_F(DrawTextTest, TheQueueDrawsTheGlyphQuads)
{
    // A solid white 256 by 256 image, named after the font written beside it.
    RendererTest::WriteSolidPng(folder_.Path() + "/paged.png", 256, 256, 255, 255, 255);
    const Core::SmartPointer<Engine::BitmapFont> paged(
        new Engine::BitmapFont(EngineTest::WriteFont(folder_, "paged", EvenFont())));
    graphics_.SetColor({1, 1, 0, 1});
    graphics_.DrawText(*item_, 10, 20, "a", paged.Get());
    GUI::Graphics::SubmitString(*item_);
    Queue().DrawScreenObjects();
    // The quad stands at (8, 20), 16 by 16.
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(15, 27), (KelTest::Rgb{255, 255, 0}));
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(30, 27), kClearColor);
}

} // namespace
} // namespace GuiTest
