/*
 * Checks StringRenderContext as a screen item: a new one reports kind 1, no geometry, triangles
 * and a set flag; HasEffect needs both an effect and a texture; the getters expose the public
 * vectors assigned here; Reset clears geometry, references, depth, colour and matrix.
 */
#include "renderer/PredefinedEffects.h"
#include "renderer/StringRenderContext.h"
#include "tests/renderer/FakeTexture.h"

#include <gtest/gtest.h>

namespace {

TEST(StringRenderContext, IsAScreenItemOfKindOne)
{
    const Core::SmartPointer<Engine::StringRenderContext> item(new Engine::StringRenderContext());
    EXPECT_EQ(item->GetScreenObjectType(), 1);
    EXPECT_EQ(item->GetVertices(), nullptr);
    EXPECT_EQ(item->GetTexCoords(), nullptr);
    EXPECT_EQ(item->GetIndices(), nullptr);
    EXPECT_EQ(item->GetIndexCount(), 0);
    EXPECT_EQ(item->GetPrimitiveType(), Renderer::PrimitiveType::Triangles);
    EXPECT_TRUE(item->GetFlag());

    // Both references or it is not queued.
    item->effect = Renderer::CreateTexturedEffect();
    EXPECT_FALSE(item->HasEffect());
    item->texture = new RendererTest::FakeTexture();
    EXPECT_TRUE(item->HasEffect());

    item->vertices = {{1, 2, 0}, {3, 2, 0}, {3, 4, 0}, {1, 4, 0}};
    item->texCoords.assign(4, {0.5f, 0.5f});
    item->indices = {0, 1, 2, 0, 2, 3};
    item->depth = 9;
    item->visible = false;
    item->color = {1, 1, 1, 1};
    item->worldMatrix = Math::Matrix4x4::Translation(1, 2, 3);
    // Vertices are flattened as x, y, z, so index 2 * 3 is the x of the third vertex, {3, 4, 0}.
    EXPECT_EQ(item->GetVertices()[2 * 3], 3.0f);
    // Texture coordinates are flattened as u, v pairs; index 7 is the v of the fourth pair.
    EXPECT_EQ(item->GetTexCoords()[7], 0.5f);
    // Six indices: the quad drawn as two triangles.
    EXPECT_EQ(item->GetIndexCount(), 6);

    item->Reset();
    EXPECT_EQ(item->GetVertices(), nullptr);
    EXPECT_EQ(item->GetIndexCount(), 0);
    EXPECT_EQ(item->effect.Get(), nullptr);
    EXPECT_EQ(item->texture.Get(), nullptr);
    EXPECT_EQ(item->GetDepth(), 0.0f);
    EXPECT_TRUE(item->GetFlag());
    EXPECT_EQ(item->GetColor().r, 0.0f);
    EXPECT_EQ(item->GetColor().a, 1.0f);
    EXPECT_EQ(item->GetWorldMatrix()->m[12], 0.0f);
}

} // namespace
