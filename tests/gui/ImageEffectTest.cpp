/*
 * Tests the effect the GUI draws images with and the render item that carries it. StateAt fetches
 * a state of the single pass by position and casts it to the expected kind, so each check also
 * pins the state order: texture unit, depth, blending, alpha test, lighting. ImageRenderContext is
 * checked for how PrepareDraw hands its mode to an ImageEffect and for what Reset restores. A
 * pixel test draws a half-transparent texture and reads colour and depth back from the
 * framebuffer.
 */
#include "gui/Graphics.h"
#include "gui/ImageEffect.h"
#include "gui/ImageRenderContext.h"
#include "renderer/AlphaBlendingState.h"
#include "renderer/AlphaTestingState.h"
#include "renderer/DepthBufferState.h"
#include "renderer/LightingState.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/TextureRegistry.h"
#include "tests/gui/GuiEnvironment.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace GuiTest {
namespace {

using Renderer::BlendFactor;
using Renderer::CompareFunction;

template <typename T>
T& StateAt(const GUI::ImageEffect& effect, int index)
{
    // Throwing on a wrong kind turns a reordered state list into a test error instead of a null
    // dereference.
    auto* state = dynamic_cast<T*>(effect.GetTechnique(0)->GetPass(0)->GetState(index));
    if (!state)
        throw std::logic_error("unexpected state kind");
    return *state;
}

TEST(ImageEffect, HoldsTheFiveStatesOfTheGui)
{
    const Core::SmartPointer<GUI::ImageEffect> effect(new GUI::ImageEffect());
    ASSERT_EQ(effect->GetTechniqueCount(), 1);
    ASSERT_EQ(effect->GetTechnique(0)->GetPassCount(), 1);
    ASSERT_EQ(effect->GetTechnique(0)->GetPass(0)->GetStateCount(), 5u);
    EXPECT_EQ(effect->GetTechnique(0)->GetDefaultStateCount(), 5);

    const auto& unit = StateAt<Renderer::TextureUnit0State>(*effect, 0);
    EXPECT_EQ(&unit, effect->GetTextureState());
    EXPECT_TRUE(unit.Enabled);
    EXPECT_EQ(unit.Mode, Renderer::TextureMode::Modulate);
    EXPECT_EQ(unit.Filter, Renderer::TextureFilter::Nearest);
    EXPECT_EQ(unit.WrapS, Renderer::TextureWrap::ClampToEdge);
    EXPECT_EQ(unit.WrapT, Renderer::TextureWrap::ClampToEdge);
    EXPECT_FALSE(unit.GenerateCoordinates);
    EXPECT_FALSE(unit.OneDimensional);

    const auto& depth = StateAt<Renderer::DepthBufferState>(*effect, 1);
    EXPECT_TRUE(depth.Enabled);
    EXPECT_EQ(depth.Function, CompareFunction::Less);
    EXPECT_FALSE(depth.WriteEnabled);

    const auto& blending = StateAt<Renderer::AlphaBlendingState>(*effect, 2);
    EXPECT_TRUE(blending.Enabled);
    EXPECT_EQ(blending.SourceFactor, BlendFactor::SrcAlpha);
    EXPECT_EQ(blending.DestinationFactor, BlendFactor::OneMinusSrcAlpha);

    const auto& alphaTest = StateAt<Renderer::AlphaTestingState>(*effect, 3);
    EXPECT_TRUE(alphaTest.Enabled);
    EXPECT_EQ(alphaTest.Function, CompareFunction::NotEqual);
    EXPECT_EQ(alphaTest.Reference, 0.0f);

    const auto& lighting = StateAt<Renderer::LightingState>(*effect, 4);
    EXPECT_FALSE(lighting.Enabled);
    EXPECT_EQ(lighting.Ambient.r, 0.2f);
    EXPECT_EQ(lighting.Ambient.g, 0.2f);
    EXPECT_EQ(lighting.Ambient.b, 0.2f);
    EXPECT_EQ(lighting.Ambient.a, 1.0f);
    EXPECT_TRUE(lighting.LocalViewer);

    // The mode reaches the texture filter only on Prepare: the filter is Nearest until then and
    // Linear after.
    effect->SetMode(1);
    EXPECT_EQ(unit.Filter, Renderer::TextureFilter::Nearest);
    effect->Prepare();
    EXPECT_EQ(unit.Filter, Renderer::TextureFilter::Linear);
}

TEST(ImageRenderContext, PreparesOnlyAnImageEffect)
{
    const Core::SmartPointer<GUI::ImageRenderContext> item(new GUI::ImageRenderContext());
    const Core::SmartPointer<GUI::ImageEffect> effect(new GUI::ImageEffect());
    item->effect = effect.Get();
    item->mode = 1;
    item->PrepareDraw();
    EXPECT_EQ(effect->GetMode(), 1);
    EXPECT_EQ(effect->GetTextureState()->Filter, Renderer::TextureFilter::Linear);

    // With an effect of another kind, the call only has to complete.
    item->effect = Renderer::CreateTexturedEffect();
    item->PrepareDraw();

    // Reset returns the mode to 0, drops the effect and makes the item visible.
    item->Reset();
    EXPECT_EQ(item->mode, 0);
    EXPECT_EQ(item->effect.Get(), nullptr);
    EXPECT_TRUE(item->visible);
}

class ImageEffectPixels : public GuiTest
{
protected:
    static float DepthAt(int x, int y)
    {
        float depth = 0.0f;
        // Reads one depth value at the given window pixel, as a float.
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }
};

TEST_F(ImageEffectPixels, TransparentTexelsLeaveColourAndDepthAlone)
{
    KelTest::TemporaryFolder folder;
    const std::string path = folder.Path() + "/halves.png";
    // Red, fully transparent on the left, half transparent on the right.
    RendererTest::WritePng(path, 2, 1, {255, 0, 0, 0, 255, 0, 0, 128});
    const Core::SmartPointer<Renderer::ITexture> texture = Renderer::TextureRegistry::GetTexture(path, false);
    GUI::Graphics graphics;
    const Core::SmartPointer<GUI::ImageRenderContext> item(new GUI::ImageRenderContext());
    // The 2 by 1 texture stretches over a 100 by 50 quad, so x 25 samples the transparent texel
    // and x 75 the half-transparent one.
    graphics.DrawImage(*item, GUI::TRectangle(0, 0, 100, 50), texture.Get());
    GUI::Graphics::Submit(*item);
    Queue().DrawScreenObjects();

    // The alpha test with NotEqual and 0 drops the transparent texel, so the clear colour stays;
    // at x 75 the red blends with what lies beneath.
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(25, 25), kClearColor);
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(75, 25), (KelTest::Rgb{128, 0, 127}));
    // Depth writes are off in the effect's depth state, so depth reads 1.0 under both texels and
    // outside the quad at x 150.
    for (const int x : {25, 75, 150})
        EXPECT_EQ(DepthAt(x, 25), 1.0f) << x;
}

} // namespace
} // namespace GuiTest
