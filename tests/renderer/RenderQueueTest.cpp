// What the render queue keeps, drops and draws, and in which order, through a
// recording renderer.
#include "renderer/ParticleEffect.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/RenderQueue.h"
#include "renderer/ViewportPassSource.h"
#include "renderer/VisibleRegions.h"
#include "tests/renderer/FakeTexture.h"
#include "tests/renderer/PictureTextures.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Renderer;
using KelTest::RecordingRenderer;
using RendererTest::FrameTexture;
using RendererTest::SizedTexture;

class TestPassSource : public ViewportPassSource
{
public:
    std::int32_t GetViewportCount() const override { return count; }
    std::int32_t GetCurrentViewportIndex() const override { return index; }

    std::int32_t count = 1;
    std::int32_t index = 0;
};

// The id an item carries as its x translation, read back from a matrix.
int IdOf(const Math::Matrix4x4& world)
{
    return static_cast<int>(world.m[12]);
}

RenderItem Item(int id, float z = 0.0f)
{
    RenderItem item;
    item.worldMatrix = Math::Matrix4x4::Translation(static_cast<float>(id), 0.0f, z);
    return item;
}

class RenderQueueTest : public ::testing::Test
{
protected:
    RenderQueueTest()
        : renderer_(new RecordingRenderer())
        , queue_(std::in_place)
        , mesh_(new Engine::Mesh())
        , opaqueEffect_(CreateTexturedEffect())
    {
        renderer_->MakeCurrent();
        queue_->SetRenderer(renderer_.Get());
        mesh_->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        mesh_->indices = {0, 1, 2};
        mesh_->AddRange({0, 2, -1, false});
        mesh_->AddRange({0, 2, -1, true});
        mesh_->AddRange({0, 2, -1, false});
        mesh_->AddRange({0, 2, -1, false});
    }

    ~RenderQueueTest() override { SetViewportPassSource(nullptr); }

    RenderItem MeshItem(int id, int range, Effect* effect)
    {
        RenderItem item = Item(id);
        item.mesh = mesh_;
        item.meshRangeIndex = range;
        item.effect = effect;
        return item;
    }

    RenderItem SpriteItem(int id, bool hud)
    {
        RenderItem item = Item(id);
        item.spriteQuad = true;
        item.hud = hud;
        item.meshRangeIndex = 0;
        return item;
    }

    void Frame()
    {
        renderer_->ClearRecords();
        queue_->Flush();
        queue_->Clear();
    }

    // The ids of the items drawn, in order.
    std::vector<int> DrawnIds() const
    {
        std::vector<int> ids;
        for (const RecordingRenderer::DrawRecord& draw : renderer_->GetDraws())
            ids.push_back(IdOf(draw.world));
        return ids;
    }

    Core::SmartPointer<RecordingRenderer> renderer_;
    std::optional<RenderQueue> queue_;
    Core::SmartPointer<Engine::Mesh> mesh_;
    Core::SmartPointer<Effect> opaqueEffect_;
    TestPassSource source_;
};

struct HudRow
{
    std::string name;
    // Null: no source.
    bool withSource;
    std::int32_t count;
    std::int32_t index;
    bool kept;
};

TEST_F(RenderQueueTest, HudItemsLiveOnlyInTheLastViewport)
{
    const std::vector<HudRow> rows = {
        {"first of two", true, 2, 0, false},
        {"second of two", true, 2, 1, true},
        {"one viewport", true, 1, 0, true},
        {"no source", false, 0, 0, true},
    };
    for (const HudRow& row : rows) {
        SCOPED_TRACE(row.name);
        source_.count = row.count;
        source_.index = row.index;
        SetViewportPassSource(row.withSource ? &source_ : nullptr);
        RenderItem sprite = SpriteItem(7, true);
        queue_->Add(sprite);
        RenderItem particle = MeshItem(8, 0, opaqueEffect_.Get());
        particle.hud = true;
        particle.particle = true;
        queue_->Add(particle);
        ASSERT_EQ(queue_->GetHudItems().size(), row.kept ? 2u : 0u);
        if (row.kept) {
            EXPECT_EQ(queue_->GetHudItems()[0].effect.Get(), queue_->GetSpriteEffect());
            EXPECT_EQ(queue_->GetHudItems()[1].effect.Get(), queue_->GetParticleEffect());
        }
        EXPECT_TRUE(queue_->GetBlendedItems().empty());
        Frame();
        // Drawn by the HUD pass, then emptied.
        EXPECT_EQ(DrawnIds(), row.kept ? (std::vector<int>{7, 8}) : std::vector<int>{});
        EXPECT_TRUE(queue_->GetHudItems().empty());
    }
}

// The HUD list is drawn and emptied only in the last viewport: a flush and
// clear of another viewport leave it alone.
TEST_F(RenderQueueTest, HudListWaitsForTheLastViewport)
{
    source_.count = 2;
    source_.index = 1;
    SetViewportPassSource(&source_);
    RenderItem sprite = SpriteItem(7, true);
    queue_->Add(sprite);
    source_.index = 0;
    Frame();
    EXPECT_TRUE(renderer_->GetDraws().empty());
    EXPECT_EQ(queue_->GetHudItems().size(), 1u);
    source_.index = 1;
    Frame();
    ASSERT_EQ(DrawnIds(), std::vector<int>{7});

    // The HUD camera: one unit at z = 0 covers one pixel of the 64 x 64
    // window, over the whole window.
    const RecordingRenderer::DrawRecord& draw = renderer_->GetDraws()[0];
    const Math::Matrix4x4 projection = Math::Matrix4x4::Perspective(45.0f, 1.0f, 1.0f, 10000.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(draw.projection.m[i], projection.m[i]);
    EXPECT_NEAR(draw.view.m[14], -32.0 / std::tan(22.5 * 3.14159265358979 / 180.0), 1e-3);
    EXPECT_FALSE(draw.states.scissor.Enabled);
    EXPECT_EQ(draw.states.scissor.Width, 64);
}

struct MeshRow
{
    std::string name;
    int range;
    bool transparentEffect;
    bool particle;
    bool blended;
};

TEST_F(RenderQueueTest, MeshItemsGoByRangeAndEffect)
{
    const Core::SmartPointer<Effect> transparent = CreateBlendedEffect();
    const std::vector<MeshRow> rows = {
        {"opaque range and effect", 0, false, false, false},
        {"transparent range", 1, false, false, true},
        {"transparent effect", 0, true, false, true},
        // Taken before the particle effect, which is transparent, replaces
        // the item's.
        {"particle with an opaque effect", 0, false, true, false},
        {"missing range", -1, false, false, false},
    };
    for (const MeshRow& row : rows) {
        SCOPED_TRACE(row.name);
        queue_->Clear();
        RenderItem item = MeshItem(1, row.range, row.transparentEffect ? transparent.Get() : opaqueEffect_.Get());
        item.particle = row.particle;
        queue_->Add(item);
        const std::vector<RenderItem>& list = row.blended ? queue_->GetBlendedItems() : queue_->GetOpaqueItems();
        const std::vector<RenderItem>& other = row.blended ? queue_->GetOpaqueItems() : queue_->GetBlendedItems();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_TRUE(other.empty());
        EXPECT_EQ(list[0].effect.Get(), row.particle ? queue_->GetParticleEffect() : item.effect.Get());
    }
}

TEST_F(RenderQueueTest, SpriteQuadsTakeTheQueuesEffectAndQuad)
{
    RenderItem sprite = SpriteItem(1, false);
    sprite.effect = opaqueEffect_;
    queue_->Add(sprite);
    // The caller's item is changed too.
    EXPECT_EQ(sprite.effect.Get(), queue_->GetSpriteEffect());
    EXPECT_EQ(sprite.mesh.Get(), queue_->GetUnitQuad());
    ASSERT_EQ(queue_->GetBlendedItems().size(), 1u);
    EXPECT_EQ(queue_->GetBlendedItems()[0].mesh.Get(), queue_->GetUnitQuad());
}

// Without a mesh only points and lines are kept; they draw with the queue's
// point and line effects.
TEST_F(RenderQueueTest, ItemsWithoutMeshArePointsOrLines)
{
    const Core::SmartPointer<ITexture> lineTexture(new RendererTest::FakeTexture());
    const Core::SmartPointer<ITexture> pointTexture(new RendererTest::FakeTexture());
    queue_->GetLineEffect()->SetTexture(1, lineTexture.Get());
    queue_->GetPointEffect()->SetTexture(1, pointTexture.Get());
    const float vertices[6] = {0, 0, 0, 1, 1, 0};
    for (PrimitiveType type : {PrimitiveType::Triangles, PrimitiveType::TriangleStrip, PrimitiveType::LineStrip,
                               PrimitiveType::Points, PrimitiveType::Lines}) {
        RenderItem item = Item(static_cast<int>(type));
        item.primitiveType = type;
        item.vertexArray = vertices;
        item.vertexCount = 2;
        item.effect = opaqueEffect_;
        queue_->Add(item);
    }
    ASSERT_EQ(queue_->GetBlendedItems().size(), 2u);
    EXPECT_TRUE(queue_->GetOpaqueItems().empty());
    Frame();
    const std::vector<RecordingRenderer::DrawRecord>& draws = renderer_->GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].type, PrimitiveType::Points);
    EXPECT_EQ(draws[0].texture0, pointTexture.Get());
    EXPECT_EQ(draws[1].type, PrimitiveType::Lines);
    EXPECT_EQ(draws[1].texture0, lineTexture.Get());
    for (const RecordingRenderer::DrawRecord& draw : draws) {
        EXPECT_EQ(draw.operation, "Draw");
        EXPECT_EQ(draw.count, 2);
        EXPECT_EQ(draw.vertices, vertices);
        // The line and point effects' white, blending on.
        EXPECT_TRUE(draw.states.alphaBlending.Enabled);
    }
    EXPECT_EQ(renderer_->GetVertexArray(), nullptr);
}

TEST_F(RenderQueueTest, ScreenItemsNeedTheirReferences)
{
    Engine::TextRenderContext background;
    queue_->AddTextRenderContext(background);
    EXPECT_TRUE(queue_->GetBackgrounds().empty());
    EXPECT_FALSE(background.effect);
    background.texture = new RendererTest::FakeTexture();
    queue_->AddTextRenderContext(background);
    ASSERT_EQ(queue_->GetBackgrounds().size(), 1u);
    EXPECT_EQ(background.effect.Get(), queue_->GetBackgroundEffect());
    EXPECT_EQ(queue_->GetBackgrounds()[0].effect.Get(), queue_->GetBackgroundEffect());

    const Core::SmartPointer<Engine::TextRenderContext> screenItem(new Engine::TextRenderContext());
    queue_->AddScreenObject(screenItem.Get());
    EXPECT_TRUE(queue_->GetScreenObjects().empty());
    // An effect is enough; the texture may be missing.
    screenItem->effect = opaqueEffect_;
    queue_->AddScreenObject(screenItem.Get());
    EXPECT_EQ(queue_->GetScreenObjects().size(), 1u);
}

TEST_F(RenderQueueTest, BlendedItemsDrawBackToFrontKeepingTies)
{
    const float vertices[3] = {0, 0, 0};
    for (const auto& [id, z] : std::vector<std::pair<int, float>>{{1, 5.0f}, {2, -2.0f}, {3, 5.0f}}) {
        RenderItem item = Item(id, z);
        item.primitiveType = PrimitiveType::Points;
        item.vertexArray = vertices;
        item.vertexCount = 1;
        queue_->Add(item);
    }
    Frame();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 1, 3}));
}

// A depth that is not a number (a broken matrix) sorts last and keeps the
// sort sound.
TEST_F(RenderQueueTest, BlendedItemWithoutDepthDrawsLast)
{
    const float vertices[3] = {0, 0, 0};
    for (const auto& [id, z] : std::vector<std::pair<int, float>>{{1, std::nanf("")}, {2, 3.0f}, {3, -1.0f}}) {
        RenderItem item = Item(id, z);
        item.primitiveType = PrimitiveType::Points;
        item.vertexArray = vertices;
        item.vertexCount = 1;
        queue_->Add(item);
    }
    Frame();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{3, 2, 1}));
}

// Items without an effect first, then grouped by effect and mesh, the range
// index compared unsigned so the default -1 comes last.
TEST_F(RenderQueueTest, OpaqueItemsGroupByEffectMeshAndRange)
{
    const Core::SmartPointer<Effect> laterEffect = CreateTexturedEffect();
    const std::vector<RenderItem> items = {
        MeshItem(1, -1, opaqueEffect_.Get()), MeshItem(2, 3, opaqueEffect_.Get()),
        MeshItem(3, 0, laterEffect.Get()),   MeshItem(4, 2, nullptr),
        MeshItem(5, 0, opaqueEffect_.Get()),
    };
    for (RenderItem item : items)
        queue_->Add(item);
    ASSERT_EQ(queue_->GetOpaqueItems().size(), items.size());
    Frame();
    std::vector<int> order;
    for (const Math::Matrix4x4& world : renderer_->GetWorldMatrices())
        order.push_back(IdOf(world));
    EXPECT_EQ(order, (std::vector<int>{4, 5, 2, 1, 3}));
}

// An item whose effect is missing, or has no technique or pass, is drawn
// with the renderer's states as they are.
TEST_F(RenderQueueTest, ItemsWithoutDrawingEffectAreDrawnWithoutStates)
{
    // Not the last viewport: no HUD pass with its scissor state.
    source_.count = 2;
    SetViewportPassSource(&source_);
    const Core::SmartPointer<Effect> empty(new Effect());
    for (Effect* effect : {static_cast<Effect*>(nullptr), empty.Get()}) {
        RenderItem item = MeshItem(1, 0, effect);
        queue_->Add(item);
        Frame();
        EXPECT_EQ(DrawnIds(), std::vector<int>{1});
        for (std::string_view call : renderer_->GetCalls())
            EXPECT_FALSE(call.ends_with("State")) << call;
    }
}

// A particle item that draws with another effect (a sprite quad, or a point)
// keeps that effect's blending; the particle effect is not touched.
TEST_F(RenderQueueTest, ParticleFactorsGoOnlyToTheParticleEffect)
{
    const float vertices[3] = {0, 0, 0};
    RenderItem sprite = SpriteItem(1, false);
    RenderItem point = Item(2, 1.0f);
    point.primitiveType = PrimitiveType::Points;
    point.vertexArray = vertices;
    point.vertexCount = 1;
    RenderItem particle = MeshItem(3, 0, opaqueEffect_.Get());
    particle.worldMatrix.m[14] = 2.0f;
    for (RenderItem* item : {&sprite, &point, &particle}) {
        item->particle = true;
        item->sourceFactor = BlendFactor::One;
        item->destinationFactor = BlendFactor::One;
        queue_->Add(*item);
    }
    Frame();
    // The particle mesh item with its opaque effect is drawn with the
    // opaque items, first.
    const std::vector<RecordingRenderer::DrawRecord>& draws = renderer_->GetDraws();
    ASSERT_EQ(DrawnIds(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(draws[0].states.alphaBlending.SourceFactor, BlendFactor::One);
    EXPECT_EQ(draws[0].states.alphaBlending.DestinationFactor, BlendFactor::One);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(draws[i].states.alphaBlending.Enabled);
        EXPECT_EQ(draws[i].states.alphaBlending.SourceFactor, BlendFactor::SrcAlpha);
        EXPECT_EQ(draws[i].states.alphaBlending.DestinationFactor, BlendFactor::OneMinusSrcAlpha);
    }
    // The defaults came back after each item.
    EXPECT_EQ(renderer_->GetStates().alphaBlending.SourceFactor, BlendFactor::SrcAlpha);
}

// A picture every pixel of which is opaque.
class OpaqueTexture : public RendererTest::FakeTexture
{
public:
    bool IsOpaque() const override { return true; }
};

// A sprite of a wholly opaque picture at full opacity covers what lies below
// without blending, and without the alpha test; any other sprite blends.
TEST_F(RenderQueueTest, OnlyOpaqueSpritesAtFullOpacityDrawWithoutBlending)
{
    const Core::SmartPointer<ITexture> opaque(new OpaqueTexture());
    const Core::SmartPointer<ITexture> translucent(new RendererTest::FakeTexture());
    struct Row
    {
        ITexture* texture;
        float opacity;
        bool blended;
    };
    for (const Row& row : {Row{opaque.Get(), 1.0f, false}, Row{opaque.Get(), 0.5f, true},
                           Row{translucent.Get(), 1.0f, true}, Row{nullptr, 1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "opaque " << (row.texture && row.texture->IsOpaque()) << ", opacity "
                                        << row.opacity);
        RenderItem sprite = SpriteItem(1, false);
        sprite.texture = row.texture;
        sprite.color.a = row.opacity;
        queue_->Add(sprite);
        Frame();
        ASSERT_EQ(renderer_->GetDraws().size(), 1u);
        const RecordingRenderer::DrawRecord& draw = renderer_->GetDraws()[0];
        EXPECT_EQ(draw.states.alphaBlending.Enabled, row.blended);
        EXPECT_EQ(draw.states.alphaTesting.Enabled, row.blended);
        EXPECT_EQ(draw.texture0, row.texture);
        // The renderer's own states came back.
        EXPECT_FALSE(renderer_->GetStates().alphaBlending.Enabled);
    }
}

// A sprite that shows its picture texel for pixel samples the top level's
// nearest texel, which replaces a white colour: the same pixels for less
// work. Anything else keeps the sprite's filtering and modulation.
TEST_F(RenderQueueTest, SpritesShownTexelForPixelSampleTheNearestTexel)
{
    // The window's pixels as world units.
    constexpr int kViewport = 200;
    renderer_->SetViewport({0, 0, kViewport, kViewport, 0.0f, 1.0f});
    renderer_->SetProjectionMatrix(Math::Matrix4x4::Ortho2D(0.0f, kViewport, 0.0f, kViewport));
    const Core::SmartPointer<ITexture> picture(new SizedTexture(64, 32, false));
    const Core::SmartPointer<ITexture> opaque(new SizedTexture(64, 32, true));
    struct Row
    {
        std::string name;
        ITexture* picture;
        Math::Matrix4x4 world;
        Math::Matrix4x4 textureMatrix;
        Math::Color color;
        bool replaced;
        bool nearest;
    };
    const Math::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Math::Color tinted{1.0f, 0.5f, 1.0f, 1.0f};
    const auto at = [](float x, float y, float width, float height) {
        return Math::Matrix4x4::Translation(x, y, 0.0f) * Math::Matrix4x4::Scale(width, height, 1.0f);
    };
    const Math::Matrix4x4 mirrored =
        Math::Matrix4x4::Translation(1.0f, 0.0f, 0.0f) * Math::Matrix4x4::Scale(-1.0f, 1.0f, 1.0f);
    const Math::Matrix4x4 half = Math::Matrix4x4::Scale(0.5f, 1.0f, 1.0f);
    const std::vector<Row> rows = {
        {"texel for pixel", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f), {}, white, true, true},
        {"opaque", opaque.Get(), at(100.0f, 50.0f, 64.0f, 32.0f), {}, white, true, true},
        {"tinted", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f), {}, tinted, false, true},
        {"translucent", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f), {}, {1.0f, 1.0f, 1.0f, 0.5f}, false, true},
        {"mirrored", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f), mirrored, white, true, true},
        {"half the picture twice as large", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f), half, white, false,
         false},
        {"half a pixel off", picture.Get(), at(100.5f, 50.0f, 64.0f, 32.0f), {}, white, false, false},
        {"a hundredth of a pixel off", picture.Get(), at(100.0f, 50.01f, 64.0f, 32.0f), {}, white, false, false},
        {"a whole pixel off", picture.Get(), at(101.0f, 49.0f, 64.0f, 32.0f), {}, white, true, true},
        {"a texel larger", picture.Get(), at(100.0f, 50.0f, 65.0f, 32.0f), {}, white, false, false},
        {"turned", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f) * Math::Matrix4x4::RotationZ(90.0f), {}, white,
         false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RenderItem sprite = SpriteItem(1, false);
        sprite.texture = row.picture;
        sprite.worldMatrix = row.world;
        sprite.textureMatrix = row.textureMatrix;
        sprite.color = row.color;
        queue_->Add(sprite);
        Frame();
        ASSERT_EQ(renderer_->GetDraws().size(), 1u);
        const RecordingRenderer::DrawRecord& draw = renderer_->GetDraws()[0];
        EXPECT_EQ(draw.texture0, row.picture);
        EXPECT_EQ(draw.states.textureUnit0.Mode, row.replaced ? TextureMode::Replace : TextureMode::Modulate);
        EXPECT_EQ(draw.states.textureUnit0.Filter,
                  row.nearest ? TextureFilter::NearestTopLevel : TextureFilter::Linear);
        EXPECT_EQ(draw.states.textureUnit0.WrapS, TextureWrap::ClampToEdge);
        EXPECT_EQ(draw.states.alphaBlending.Enabled, !(row.picture->IsOpaque() && row.color.a == 1.0f));
        EXPECT_EQ(draw.color.a, row.color.a);
    }
}

// Neighbours in the drawing order with one effect and one texture share the
// capture, application and restoring of the states; each still draws with
// them.
TEST_F(RenderQueueTest, NeighboursOfOneEffectAndTextureShareTheirStates)
{
    const Core::SmartPointer<ITexture> first(new RendererTest::FakeTexture());
    const Core::SmartPointer<ITexture> second(new RendererTest::FakeTexture());
    for (int id = 1; id <= 4; ++id) {
        RenderItem sprite = SpriteItem(id, false);
        sprite.worldMatrix.m[14] = static_cast<float>(id);
        sprite.texture = id <= 3 ? first : second;
        queue_->Add(sprite);
    }
    Frame();
    ASSERT_EQ(DrawnIds(), (std::vector<int>{1, 2, 3, 4}));
    for (const RecordingRenderer::DrawRecord& draw : renderer_->GetDraws())
        EXPECT_TRUE(draw.states.alphaBlending.Enabled);
    // Applied and restored once for the first three, once for the fourth.
    EXPECT_EQ(renderer_->CountCalls("SetAlphaBlendingState"), 4u);
    EXPECT_FALSE(renderer_->GetStates().alphaBlending.Enabled);
}

// An item of opacity 0 whose effect's alpha test drops every such fragment
// would leave no pixel and is not drawn; anything its effect could still
// show is.
TEST_F(RenderQueueTest, ItemsThatCouldLeaveNoPixelAreNotDrawn)
{
    const Core::SmartPointer<Effect> replacing = CreateOpaqueTexturedEffect();
    const Core::SmartPointer<Engine::Mesh> coloured(new Engine::Mesh(*mesh_));
    coloured->colors.assign(3, {1, 1, 1, 1});
    struct Row
    {
        std::string name;
        RenderItem item;
        bool drawn;
    };
    RenderItem translucentSprite = SpriteItem(1, false);
    translucentSprite.color.a = 0.01f;
    RenderItem hiddenSprite = SpriteItem(1, false);
    hiddenSprite.color.a = 0.0f;
    RenderItem hiddenHudSprite = SpriteItem(1, true);
    hiddenHudSprite.color.a = 0.0f;
    RenderItem hiddenText = MeshItem(1, 0, opaqueEffect_.Get());
    hiddenText.color.a = 0.0f;
    // The texel's alpha replaces the colour's.
    RenderItem replaced = MeshItem(1, 0, replacing.Get());
    replaced.color.a = 0.0f;
    // The vertices' colours count, not the item's.
    RenderItem vertexColours = MeshItem(1, 0, opaqueEffect_.Get());
    vertexColours.mesh = coloured;
    vertexColours.color.a = 0.0f;
    RenderItem particle = MeshItem(1, 0, opaqueEffect_.Get());
    particle.particle = true;
    particle.color.a = 0.0f;
    const std::vector<Row> rows = {
        {"translucent sprite", translucentSprite, true},  {"hidden sprite", hiddenSprite, false},
        {"hidden HUD sprite", hiddenHudSprite, false},    {"hidden text", hiddenText, false},
        {"texel alpha replaces", replaced, true},         {"vertex colours", vertexColours, true},
        {"particle", particle, true},
    };
    for (Row row : rows) {
        SCOPED_TRACE(row.name);
        queue_->Add(row.item);
        Frame();
        EXPECT_EQ(renderer_->GetDraws().size(), row.drawn ? 1u : 0u);
    }
}

// An opaque sprite writes every pixel it covers, so a sprite drawn before it
// is drawn only around it, through the scissor; a cover that blends, is
// turned, is too small, comes first, lies partly behind the sprite, or whose
// depth test could fail where the sprite's passed (an item between writes
// depth) changes nothing.
TEST_F(RenderQueueTest, SpritesUnderAnOpaqueSpriteAreDrawnOnlyAroundIt)
{
    // Clip space is the world: a quad of size 2 fills the 200 x 200 viewport;
    // it looks down -z as the cameras do, so a larger z lies nearer.
    renderer_->SetViewport({0, 0, 200, 200, 0.0f, 1.0f});
    renderer_->SetProjectionMatrix(Math::Matrix4x4::Scale(1.0f, 1.0f, -1.0f));
    const Core::SmartPointer<ITexture> below(new RendererTest::FakeTexture());
    const Core::SmartPointer<ITexture> opaque(new OpaqueTexture());
    const Core::SmartPointer<ITexture> translucent(new RendererTest::FakeTexture());
    // The middle of the viewport, pixels 50 to 150.
    const Math::Matrix4x4 middle = Math::Matrix4x4::Translation(0.0f, 0.0f, 0.5f);
    // The middle, its top half in front of the sprite below and its bottom
    // half behind it.
    Math::Matrix4x4 leaning = Math::Matrix4x4::Identity();
    leaning.m[6] = 1.0f;
    // Between the two in depth: without an effect, it draws with the
    // renderer's depth test and writes; with the textured effect, it writes
    // no depth.
    RenderItem writesDepth = MeshItem(3, 1, nullptr);
    writesDepth.worldMatrix.m[14] = 0.25f;
    RenderItem keepsDepth = MeshItem(3, 1, opaqueEffect_.Get());
    keepsDepth.worldMatrix.m[14] = 0.25f;
    struct Row
    {
        std::string name;
        ITexture* cover;
        Math::Matrix4x4 coverWorld;
        bool split;
        std::optional<RenderItem> between;
    };
    const std::vector<Row> rows = {
        {"opaque", opaque.Get(), middle, true, {}},
        {"at the sprite's depth", opaque.Get(), Math::Matrix4x4::Identity(), true, {}},
        {"blending", translucent.Get(), middle, false, {}},
        {"turned", opaque.Get(), middle * Math::Matrix4x4::RotationZ(10.0f), false, {}},
        {"small", opaque.Get(), middle * Math::Matrix4x4::Scale(0.5f, 0.5f, 1.0f), false, {}},
        {"drawn first", opaque.Get(), Math::Matrix4x4::Translation(0.0f, 0.0f, -0.5f), false, {}},
        {"leaning behind the sprite", opaque.Get(), leaning, false, {}},
        {"depth written between", opaque.Get(), middle, false, writesDepth},
        {"no depth written between", opaque.Get(), middle, true, keepsDepth},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RenderItem under = SpriteItem(1, false);
        under.worldMatrix = Math::Matrix4x4::Scale(2.0f, 2.0f, 1.0f);
        under.texture = below;
        RenderItem cover = SpriteItem(2, false);
        cover.worldMatrix = row.coverWorld;
        cover.texture = row.cover;
        if (row.between) {
            RenderItem between = *row.between;
            queue_->Add(between);
        }
        queue_->Add(under);
        queue_->Add(cover);
        Frame();
        std::vector<ScissorState> belowScissors;
        for (const RecordingRenderer::DrawRecord& draw : renderer_->GetDraws()) {
            if (draw.texture0 == below.Get())
                belowScissors.push_back(draw.states.scissor);
            else
                EXPECT_FALSE(draw.states.scissor.Enabled);
        }
        ASSERT_EQ(belowScissors.size(), row.split ? 4u : 1u);
        if (row.split) {
            // Together the bands cover the viewport but the cover's inside.
            long long area = 0;
            for (const ScissorState& band : belowScissors) {
                EXPECT_TRUE(band.Enabled);
                area += static_cast<long long>(band.Width) * band.Height;
                const bool clearOfTheMiddle = band.X + band.Width <= 60 || band.X >= 140 ||
                                              band.Y + band.Height <= 60 || band.Y >= 140;
                EXPECT_TRUE(clearOfTheMiddle) << band.X << ", " << band.Y << ", " << band.Width << ", " << band.Height;
            }
            EXPECT_GT(area, 200 * 200 - 100 * 100);
            EXPECT_LT(area, 200 * 200 - 90 * 90);
        } else {
            EXPECT_FALSE(belowScissors[0].Enabled);
        }
        EXPECT_FALSE(renderer_->GetStates().scissor.Enabled);
    }
}

// A sprite whose picture is mostly fully transparent is drawn, through the
// scissor, only where a sample could read a shown texel, each pixel once,
// also when the quad is turned; a texture turned against the quad is drawn
// whole.
TEST_F(RenderQueueTest, MostlyTransparentSpritesAreDrawnOnlyWhereTheyShow)
{
    // Clip space is the world: a quad of size 2 fills the 200 x 200 viewport.
    constexpr int kViewport = 200;
    renderer_->SetViewport({0, 0, kViewport, kViewport, 0.0f, 1.0f});
    const Core::SmartPointer<ITexture> frame(new FrameTexture());
    struct Row
    {
        std::string name;
        Math::Matrix4x4 world;
        Math::Matrix4x4 texture;
        bool split;
        // Of the viewport's pixels, at most this share is drawn.
        double share = 0.5;
    };
    const Math::Matrix4x4 whole = Math::Matrix4x4::Scale(2.0f, 2.0f, 1.0f);
    const std::vector<Row> rows = {
        {"over the viewport", whole, Math::Matrix4x4::Identity(), true},
        {"mirrored picture", whole, Math::Matrix4x4::Translation(1.0f, 0.0f, 0.0f) * Math::Matrix4x4::Scale(-1.0f, 1.0f, 1.0f), true},
        {"magnified, partly outside", Math::Matrix4x4::Translation(0.3f, -0.2f, 0.0f) * Math::Matrix4x4::Scale(3.1f, 2.7f, 1.0f),
         Math::Matrix4x4::Identity(), true},
        {"a part of the picture", whole, Math::Matrix4x4::Scale(0.5f, 0.5f, 1.0f), true},
        {"turned picture", whole, Math::Matrix4x4::RotationZ(10.0f), false},
        {"turned quad", whole * Math::Matrix4x4::RotationZ(10.0f), Math::Matrix4x4::Identity(), true, 0.85},
        {"turned a quarter", whole * Math::Matrix4x4::RotationZ(90.0f), Math::Matrix4x4::Identity(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RenderItem sprite = SpriteItem(1, false);
        sprite.worldMatrix = row.world;
        sprite.textureMatrix = row.texture;
        sprite.texture = frame;
        queue_->Add(sprite);
        Frame();
        std::vector<ScissorState> scissors;
        for (const RecordingRenderer::DrawRecord& draw : renderer_->GetDraws())
            scissors.push_back(draw.states.scissor);
        EXPECT_FALSE(renderer_->GetStates().scissor.Enabled);
        ASSERT_FALSE(scissors.empty());
        if (!row.split) {
            ASSERT_EQ(scissors.size(), 1u);
            EXPECT_FALSE(scissors[0].Enabled);
            continue;
        }
        const Math::Matrix4x4 toQuad = Math::Matrix4x4::Inverse(row.world);
        long long drawn = 0;
        for (int y = 0; y < kViewport; ++y) {
            for (int x = 0; x < kViewport; ++x) {
                int inside = 0;
                for (const ScissorState& scissor : scissors) {
                    inside += scissor.Enabled && x >= scissor.X && x < scissor.X + scissor.Width && y >= scissor.Y &&
                                      y < scissor.Y + scissor.Height
                                  ? 1
                                  : 0;
                }
                ASSERT_LE(inside, 1) << "drawn twice at " << x << ", " << y;
                drawn += inside;
                const bool reads = FrameTexture::SampleShows(toQuad, row.texture, kViewport, x, y);
                if (reads) {
                    ASSERT_EQ(inside, 1) << "shown texel left out at " << x << ", " << y;
                }
            }
        }
        // Far less than the quad's pixels.
        EXPECT_LT(static_cast<double>(drawn), row.share * kViewport * kViewport);
    }
}

TEST_F(RenderQueueTest, TheLastQueueBuiltIsCurrentUntilItGoes)
{
    EXPECT_EQ(RenderQueue::GetInstance(), &*queue_);
    {
        const RenderQueue newer;
        EXPECT_EQ(RenderQueue::GetInstance(), &newer);
    }
    // The newer queue took the pointer with it.
    EXPECT_EQ(RenderQueue::GetInstance(), nullptr);
    const RenderQueue newest;
    queue_.reset();
    EXPECT_EQ(RenderQueue::GetInstance(), &newest);
}

} // namespace
