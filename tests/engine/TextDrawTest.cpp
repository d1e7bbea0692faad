/*
 * Checks three things about bitmap fonts and the font cache. The texture coordinates a font gives
 * for a glyph must frame its cell on the 256-pixel page. The ink a text draws in the GL harness
 * must match the extent the font reports. The application must publish its font cache as the
 * instance and release it, with its page, when the application goes. The first two tests load the
 * "sideText" font through the harness fixture; the third builds its own application after
 * releasing the shared test one.
 */
#include "engine/BitmapFont.h"
#include "engine/FontCache.h"
#include "engine/RenderingApplication.h"
#include "engine/Text.h"
#include "engine/TransformationGroup.h"
#include "renderer/TextureOGL.h"
#include "renderer/TextureRegistry.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/PixelScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>

namespace {

using Core::SmartPointer;
using Engine::BitmapFont;

class TextDraw : public KelTest::EngineGLTest
{
};

// sideText: 256-pixel page of 23-pixel cells; 'A' is glyph 33, column 3 and
// row 3 from the top.
TEST_F(TextDraw, GlyphCornersMapTheCellOnThePage)
{
    const SmartPointer<BitmapFont> font(new BitmapFont(BitmapFont::MakeFontPath("sideText")));
    ASSERT_TRUE(font->GetTexture());
    EXPECT_EQ(font->GetTexture()->GetWidth(), 256);
    EXPECT_EQ(font->GetTexture()->GetFileName(), font->GetPath() + ".png");
    EXPECT_TRUE(font->GetTexture()->HasMipmaps());
    ASSERT_EQ(font->GetCellSize(), 23);
    float uv[8];
    font->GetGlyphUV('A', uv);
    // 'A' sits in column 3 and row 3 from the top of 23-pixel cells. u runs from 3 * 23 = 69 to 92
    // pixels. Counted from the bottom of the page, v runs from 256 - 92 = 164 to 256 - 69 = 187.
    const float u0 = 69.0f / 256.0f;
    const float u1 = 92.0f / 256.0f;
    const float top = 187.0f / 256.0f;
    const float bottom = 164.0f / 256.0f;
    // The corner order is bottom left, bottom right, top right, top left.
    const float expected[8] = {u0, bottom, u1, bottom, u1, top, u0, top};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(uv[i], expected[i]) << i;

    float space[8];
    font->GetGlyphUV(' ', space);
    float outside[8];
    // Glyph 200 lies beyond the page and gets the same coordinates as a space. The space's top v
    // is 1, so its cell is on the page's top row.
    font->GetGlyphUV(200, outside);
    EXPECT_TRUE(std::equal(space, space + 8, outside));
    EXPECT_EQ(space[5], 1.0f);
}

// One unit per pixel: the ink of "H" covers the rectangle the extent gives,
// from the text's x.
TEST_F(TextDraw, InkCoversTheExtent)
{
    KelTest::PixelScene scene;
    const SmartPointer<BitmapFont> font(new BitmapFont(BitmapFont::MakeFontPath("sideText")));
    SmartPointer<Engine::Text> text(new Engine::Text("H", false));
    text->SetFont(font);
    text->SetHUDObject(true);
    const int textX = -10;
    SmartPointer<Engine::TransformationGroup> place(new Engine::TransformationGroup());
    // The text sits 10 units left and 12 units down from the centre. At one unit per pixel, its
    // left ink edge should land at the window centre minus 10.
    place->SetTransformation(Math::Matrix4x4::Translation(static_cast<float>(textX), -12.0f, 0.0f));
    place->Attach(text.Get());
    scene.scene->Attach(place.Get());
    scene.Render();

    // The bounds start inverted, so if no pixel reaches a red value of 8, right stays below left
    // and the check after the scan fails.
    int left = KelTest::kTestWindowSide;
    int right = -1;
    int bottom = KelTest::kTestWindowSide;
    int top = -1;
    for (int y = 0; y < KelTest::kTestWindowSide; ++y) {
        for (int x = 0; x < KelTest::kTestWindowSide; ++x) {
            if (KelTest::ReadPixelRGB(x, y).r < 8)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    ASSERT_GE(right, left) << "nothing drawn";
    float width = 0.0f;
    float height = 0.0f;
    font->GetTextExtent("H", width, height);
    EXPECT_NEAR(static_cast<float>(right - left + 1), width, 1.0f);
    EXPECT_NEAR(static_cast<float>(top - bottom + 1), height, 1.0f);
    // The ink's left edge should be within a pixel of the window centre plus textX, since the
    // scene maps one unit to one pixel around the centre.
    EXPECT_NEAR(left, KelTest::kTestWindowSide / 2 + textX, 1);
}

TEST(FontCacheOfTheApplication, PublishedAndEmptiedBeforeTheRendererGoes)
{
    // The shared test application is released first. Its objects are then not counted in
    // liveBefore, and this application's cache is the only instance.
    KelTest::ReleaseTestApplication();
    const int liveBefore = Core::Object::GetLiveObjectCount();
    {
        SmartPointer<Engine::RenderingApplication> application(
            new Engine::RenderingApplication(KelTest::TestApplicationParameters()));
        // The application publishes its own cache as the instance for as long as it lives.
        ASSERT_EQ(Engine::FontCache::GetInstance(), &application->GetFontCache());
        const Renderer::ITexture* page = Engine::FontCache::GetInstance()->GetFont("")->GetTexture().Get();
        ASSERT_NE(page, nullptr);
        const std::list<Renderer::TextureOGL*>& textures = Renderer::TextureRegistry::GetInstance()->GetTextures();
        // The default font's page must appear exactly once in the registry's list, so the cache
        // did not load a second copy.
        EXPECT_EQ(std::count_if(textures.begin(), textures.end(),
                                [page](const Renderer::TextureOGL* texture) { return texture == page; }),
                  1);
    }
    // The instance is cleared when the application is destroyed at the end of the block.
    EXPECT_EQ(Engine::FontCache::GetInstance(), nullptr);
    // The cached font and its page went with the application.
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), liveBefore);
}

} // namespace
