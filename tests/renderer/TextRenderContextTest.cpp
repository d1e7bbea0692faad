/*
 * Checks that Reset on a text render context drops the effect and texture it holds and returns
 * every field to its default quad state. The fields are first set to non-default values, so each
 * getter read after Reset shows that Reset actually changed it.
 */
#include "renderer/PredefinedEffects.h"
#include "renderer/TextRenderContext.h"
#include "tests/renderer/FakeTexture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(TextRenderContext, ResetReleasesReferencesAndRestoresTheQuad)
{
    const Core::SmartPointer<Renderer::Effect> effect = Renderer::CreateTexturedEffect();
    const Core::SmartPointer<Renderer::ITexture> texture(new RendererTest::FakeTexture());
    Engine::TextRenderContext context;
    EXPECT_FALSE(context.HasEffect());
    context.effect = effect;
    context.texture = texture;
    EXPECT_TRUE(context.HasEffect());
    context.indices = {5, 5, 5, 5, 5, 5};
    context.color = {1, 1, 1, 1};
    context.depth = 3.0f;
    context.visible = false;
    context.primitiveType = Renderer::PrimitiveType::Lines;
    context.corners[2] = {1, 2, 3};
    context.worldMatrix = Math::Matrix4x4::Translation(1, 2, 3);
    // The count is 2 because the local effect pointer and the context each hold the effect, so
    // Reset must bring it down to 1.
    EXPECT_EQ(effect->GetReferenceCount(), 2);

    context.Reset();
    EXPECT_EQ(effect->GetReferenceCount(), 1);
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    EXPECT_FALSE(context.HasEffect());
    EXPECT_EQ(context.GetTexture().Get(), nullptr);
    // Reset restores the quad as two triangles that share the diagonal from corner 0 to corner 2:
    // (0, 1, 2) and (0, 2, 3).
    EXPECT_EQ(context.indices, (std::array<std::uint16_t, 6>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(context.GetIndexCount(), 6);
    const Math::Color color = context.GetColor();
    EXPECT_EQ((std::array<float, 4>{color.r, color.g, color.b, color.a}), (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(context.GetDepth(), 0.0f);
    // visible was set to false above, so a flag that reads true here was restored by Reset.
    EXPECT_TRUE(context.GetFlag());
    EXPECT_EQ(context.GetPrimitiveType(), Renderer::PrimitiveType::Triangles);
    EXPECT_EQ(context.GetVertices()[7], 0.0f);
    // The translation set above must leave no trace in m[12] once Reset has run.
    EXPECT_EQ(context.GetWorldMatrix()->m[12], 0.0f);
    EXPECT_EQ(context.GetScreenObjectType(), 0);
}

} // namespace
