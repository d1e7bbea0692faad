// Meshes handing their arrays to a renderer, and the queue's unit quad.
#include "renderer/Mesh.h"
#include "renderer/RenderQueue.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using Renderer::PrimitiveType;

// A buffer with no data, only an identity, used to check that the renderer is handed the mesh's
// buffers; it reports wide indices.
class FakeBuffer : public Renderer::IBufferObject
{
public:
    bool HasWideIndices() const override { return true; }
    void Bind() override {}
    void Unbind() override {}
    const void* GetDataBase() const override { return nullptr; }
};

class Meshes : public ::testing::Test
{
protected:
    Meshes()
        : renderer_(new KelTest::RecordingRenderer())
        , mesh_(new Engine::Mesh())
    {
    }

    // Address of the first float of the first vector, the pointer a mesh hands over for a list;
    // the list must not be empty, since front() is used.
    const float* Floats(const std::vector<Math::Vector3D>& list) const { return &list.front().x; }

    Core::SmartPointer<KelTest::RecordingRenderer> renderer_;
    Core::SmartPointer<Engine::Mesh> mesh_;
};

TEST_F(Meshes, BindArraysPrefersAlternatesAndLeavesMissingIndices)
{
    mesh_->AddVertex({1, 2, 3});
    // With both vertex lists filled, BindArrays hands over alternateVertices.
    mesh_->alternateVertices = {{4, 5, 6}};
    mesh_->normals = {{0, 0, 1}};
    mesh_->AddColor({1, 0, 0, 1});
    mesh_->AddTexCoord({0.5f, 0.5f});
    mesh_->primitiveType = PrimitiveType::Lines;
    // Indices set before the bind stay, along with their 16-bit kind, because the mesh has none
    // yet.
    const std::uint16_t previousIndices[] = {0};
    renderer_->SetIndexArray16(previousIndices);

    mesh_->BindArrays(*renderer_);
    EXPECT_EQ(renderer_->GetVertexArray(), Floats(mesh_->alternateVertices));
    EXPECT_EQ(renderer_->GetIndexArray(), previousIndices);
    EXPECT_TRUE(renderer_->HasShortIndices());
    EXPECT_EQ(renderer_->GetNormalArray(), Floats(mesh_->normals));
    EXPECT_EQ(renderer_->GetColorArray(), &mesh_->colors.front().r);
    EXPECT_EQ(renderer_->GetSecondaryColorArray(), nullptr);
    EXPECT_EQ(renderer_->GetTexCoordArray(), &mesh_->texCoords.front().x);
    EXPECT_EQ(renderer_->GetPrimitiveType(), PrimitiveType::Lines);

    // Once the mesh has indices, they replace the renderer's as 32-bit ones, and alternate normals
    // win over plain normals.
    mesh_->AddIndex(0);
    mesh_->alternateNormals = {{0, 1, 0}};
    mesh_->secondaryColors = {{0.5f, 0.5f, 0.5f}};
    mesh_->BindArrays(*renderer_);
    EXPECT_EQ(renderer_->GetIndexArray(), mesh_->indices.data());
    EXPECT_FALSE(renderer_->HasShortIndices());
    EXPECT_EQ(renderer_->GetNormalArray(), Floats(mesh_->alternateNormals));
    EXPECT_EQ(renderer_->GetSecondaryColorArray(), Floats(mesh_->secondaryColors));

    // Without vertices the renderer's vertex array stays; the others go.
    const Core::SmartPointer<Engine::Mesh> empty(new Engine::Mesh());
    empty->BindArrays(*renderer_);
    EXPECT_EQ(renderer_->GetVertexArray(), Floats(mesh_->alternateVertices));
    EXPECT_EQ(renderer_->GetNormalArray(), nullptr);
    EXPECT_EQ(renderer_->GetColorArray(), nullptr);
    EXPECT_EQ(renderer_->GetTexCoordArray(), nullptr);
    // A fresh mesh's primitive type is Triangles.
    EXPECT_EQ(renderer_->GetPrimitiveType(), PrimitiveType::Triangles);

    // Records are cleared so that only UnbindArrays' calls are checked: one per array in this
    // order, leaving the arrays null.
    renderer_->ClearRecords();
    mesh_->UnbindArrays(*renderer_);
    EXPECT_EQ(renderer_->GetCalls(),
              (std::vector<std::string_view>{"SetVertexArray", "SetIndexArray", "SetNormalArray", "SetColorArray",
                                             "SetSecondaryColorArray", "SetTexCoordArray"}));
    EXPECT_EQ(renderer_->GetVertexArray(), nullptr);
    EXPECT_EQ(renderer_->GetIndexArray(), nullptr);
}

TEST_F(Meshes, DrawRangeDrawsTheRangesElements)
{
    mesh_->AddVertex({0, 0, 0});
    // The range runs from index 6 to 11 inclusive, so 11 - 6 + 1 = 6 elements are drawn from first
    // 6.
    mesh_->AddRange({6, 11, -1, false});
    mesh_->DrawRange(*renderer_, 0);
    // No such range: nothing.
    mesh_->DrawRange(*renderer_, 1);
    // A negative index is also no range, so it draws nothing.
    mesh_->DrawRange(*renderer_, -1);
    ASSERT_EQ(renderer_->GetDraws().size(), 1u);
    EXPECT_EQ(renderer_->GetDraws()[0].operation, "DrawRange");
    EXPECT_EQ(renderer_->GetDraws()[0].first, 6);
    EXPECT_EQ(renderer_->GetDraws()[0].count, 6);
}

// A range of two triangles from the buffers is two triangles, whatever the
// mesh's own type.
TEST_F(Meshes, BufferObjectsDrawTheRangeAsTriangles)
{
    // Buffers are set directly on the mesh; BindBufferObjects hands the vertex one to slot 0 and
    // the index one to the renderer.
    mesh_->vertexBufferObject = new FakeBuffer();
    mesh_->indexBufferObject = new FakeBuffer();
    mesh_->primitiveType = PrimitiveType::Points;
    // Indices 6..11 are six indices, which gives 6 / 3 = 2 triangles; the count is in triangles,
    // not elements.
    mesh_->AddRange({6, 11, -1, false});
    mesh_->BindBufferObjects(*renderer_);
    EXPECT_EQ(renderer_->GetVertexBuffer(0), mesh_->GetVertexBufferObject());
    EXPECT_EQ(renderer_->GetIndexBuffer(), mesh_->GetIndexBufferObject());
    mesh_->DrawRangeFromBuffers(*renderer_, 0);
    // Range 3 does not exist, so there is no second draw.
    mesh_->DrawRangeFromBuffers(*renderer_, 3);
    ASSERT_EQ(renderer_->GetDraws().size(), 1u);
    const KelTest::RecordingRenderer::DrawRecord& draw = renderer_->GetDraws()[0];
    EXPECT_EQ(draw.operation, "DrawIndexBuffer");
    EXPECT_EQ(draw.type, PrimitiveType::Triangles);
    EXPECT_EQ(draw.first, 6);
    EXPECT_EQ(draw.count, 2);
    mesh_->UnbindBufferObjects(*renderer_);
    EXPECT_EQ(renderer_->GetVertexBuffer(0), nullptr);
    EXPECT_EQ(renderer_->GetIndexBuffer(), nullptr);
}

// Only whole triangles of a range are drawn; a range reversed, too short for
// a triangle or starting before the buffer draws nothing.
TEST_F(Meshes, BufferRangesDrawTheirWholeTrianglesOnly)
{
    struct Row
    {
        Engine::MeshRange range;
        // Triangles drawn; 0: no draw at all.
        int triangles;
    };
    // {0,2}: 3 indices, 1 triangle; {3,10}: 8 indices, 8 / 3 = 2 whole triangles, the two left
    // over dropped; {11,6} and {6,4} reversed; {6,7} only 2 indices; {-3,5} starts before the
    // buffer; {0,-1} ends before it starts.
    const Row rows[] = {
        {{0, 2, -1, false}, 1}, {{3, 10, -1, false}, 2}, {{11, 6, -1, false}, 0}, {{6, 4, -1, false}, 0},
        {{6, 7, -1, false}, 0}, {{-3, 5, -1, false}, 0}, {{0, -1, -1, false}, 0},
    };
    for (const Row& row : rows) {
        mesh_->ranges.clear();
        mesh_->AddRange(row.range);
        renderer_->ClearRecords();
        mesh_->DrawRangeFromBuffers(*renderer_, 0);
        const auto& draws = renderer_->GetDraws();
        // The message names the range, so a failing row can be identified.
        ASSERT_EQ(draws.size(), row.triangles > 0 ? 1u : 0u) << row.range.first << ".." << row.range.last;
        if (row.triangles > 0) {
            // The draw starts at the range's first index.
            EXPECT_EQ(draws[0].first, row.range.first);
            EXPECT_EQ(draws[0].count, row.triangles);
        }
    }
}

TEST_F(Meshes, ClearKeepsTypeAndBuffersCopiesShareBuffers)
{
    mesh_->vertexBufferObject = new FakeBuffer();
    mesh_->primitiveType = PrimitiveType::LineStrip;
    mesh_->AddVertex({1, 2, 3});
    mesh_->AddColor({1, 1, 1, 1});
    // SetVertex and SetColor overwrite entry 0 in place.
    mesh_->SetVertex(0, {4, 5, 6});
    mesh_->SetColor(0, {0, 1, 0, 1});
    mesh_->AddIndex(7);
    // A transparent range over index 0 alone, so that Clear has a range to drop.
    mesh_->AddRange({0, 0, -1, true});

    // Clone copies vertices, colors, indices and type, shares the vertex buffer, and gets a
    // creation number of its own.
    const Core::SmartPointer<Engine::Mesh> copy(mesh_->Clone());
    EXPECT_EQ(copy->vertices.front().z, 6.0f);
    EXPECT_EQ(copy->colors.front().g, 1.0f);
    EXPECT_EQ(copy->indices, std::vector<std::uint32_t>{7});
    EXPECT_EQ(copy->GetVertexBufferObject(), mesh_->GetVertexBufferObject());
    EXPECT_EQ(copy->primitiveType, PrimitiveType::LineStrip);
    EXPECT_NE(copy->GetCreationNumber(), mesh_->GetCreationNumber());

    // Clear empties the arrays and ranges but keeps the type and buffer; the copy keeps its
    // vertex, so the arrays were not shared.
    mesh_->Clear();
    EXPECT_TRUE(mesh_->vertices.empty());
    EXPECT_TRUE(mesh_->colors.empty());
    EXPECT_TRUE(mesh_->indices.empty());
    EXPECT_EQ(mesh_->GetRange(0), nullptr);
    EXPECT_EQ(mesh_->primitiveType, PrimitiveType::LineStrip);
    EXPECT_NE(mesh_->GetVertexBufferObject(), nullptr);
    EXPECT_EQ(copy->vertices.size(), 1u);
}

TEST(RenderQueueUnitQuad, SixVerticesOneTransparentRange)
{
    const Renderer::RenderQueue queue;
    const Engine::Mesh& quad = *queue.GetUnitQuad();
    // Two triangles over a 1 x 1 square centred on the origin at z = 0, with texture coordinates
    // running from 0 to 1 across it.
    const std::vector<std::vector<float>> vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0},
                                                      {0.5f, 0.5f, 0},   {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}};
    const std::vector<std::vector<float>> texCoords = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    ASSERT_EQ(quad.vertices.size(), 6u);
    ASSERT_EQ(quad.texCoords.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ((std::vector<float>{quad.vertices[i].x, quad.vertices[i].y, quad.vertices[i].z}), vertices[i]);
        EXPECT_EQ((std::vector<float>{quad.texCoords[i].x, quad.texCoords[i].y}), texCoords[i]);
    }
    // Indices 0..5 in order, and one range over all six marked transparent, with reserved -1.
    EXPECT_EQ(quad.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(quad.ranges.size(), 1u);
    const Engine::MeshRange& range = quad.ranges[0];
    EXPECT_EQ(range.first, 0);
    EXPECT_EQ(range.last, 5);
    EXPECT_EQ(range.reserved, -1);
    EXPECT_TRUE(range.transparent);
    EXPECT_EQ(quad.primitiveType, PrimitiveType::Triangles);
}

} // namespace
