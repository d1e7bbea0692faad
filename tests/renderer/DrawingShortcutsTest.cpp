// The render queue's drawing shortcuts on their own: where a turned picture
// shows, which placements draw texel for pixel, and when a cover hides what
// lies before it.
#include "renderer/DrawingShortcuts.h"

#include "renderer/AlphaTestingState.h"
#include "renderer/DepthBufferState.h"
#include "renderer/EffectParts.h"
#include "renderer/FillingState.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/StencilBufferState.h"
#include "tests/renderer/PictureTextures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Renderer;
using RendererTest::FrameTexture;
using RendererTest::SizedTexture;

// A quad turned against the window is drawn in the tiles of the window where
// its picture can show (or the rectangles around its shown parts, where
// they are fewer pixels), each pixel once: every pixel whose sample reads a
// shown texel, and clearly fewer than the pixels it may touch.
TEST(DrawingShortcuts, ATurnedPictureIsDrawnOnlyInTheTilesWhereItShows)
{
    // Clip space is the world: a quad of size 2 fills the viewport.
    constexpr int kViewport = 256;
    const ViewportRect viewport{0, 0, kViewport, kViewport, 0.0f, 1.0f};
    const Core::SmartPointer<Effect> sprite = CreateSpriteEffect();
    RenderItem item;
    item.spriteQuad = true;
    item.texture = new FrameTexture();
    const std::vector<float> turns = {10.0f, 30.0f, 45.0f, 80.0f};
    for (const float degrees : turns) {
        SCOPED_TRACE(degrees);
        const Math::Matrix4x4 world = Math::Matrix4x4::Scale(1.6f, 1.6f, 1.0f) * Math::Matrix4x4::RotationZ(degrees);
        const PixelRect area = PixelsOfQuad(world, viewport).outer;
        const std::optional<PixelRects> shown = ShownArea(item, sprite.Get(), world, viewport, area);
        ASSERT_TRUE(shown);
        const Math::Matrix4x4 toQuad = Math::Matrix4x4::Inverse(world);
        long long drawn = 0;
        for (int y = 0; y < kViewport; ++y) {
            for (int x = 0; x < kViewport; ++x) {
                int inside = 0;
                for (std::size_t i = 0; i < shown->GetCount(); ++i) {
                    const PixelRect& run = (*shown)[i];
                    inside += x >= run.x0 && x < run.x1 && y >= run.y0 && y < run.y1 ? 1 : 0;
                }
                ASSERT_LE(inside, 1) << "drawn twice at " << x << ", " << y;
                drawn += inside;
                if (FrameTexture::SampleShows(toQuad, Math::Matrix4x4::Identity(), kViewport, x, y)) {
                    ASSERT_EQ(inside, 1) << "shown texel left out at " << x << ", " << y;
                }
            }
        }
        EXPECT_LT(static_cast<double>(drawn), 0.85 * static_cast<double>(area.GetArea()));
    }
}

// A picture is drawn texel for pixel where each pixel's centre falls on a
// texel's centre of the top level, whichever part of it the texture matrix
// shows and whichever way it runs; half a texel off, scaled, turned or too
// large to be uploaded whole, it is not.
TEST(DrawingShortcuts, TexelForPixelPlacements)
{
    // The window's pixels as world units.
    constexpr int kViewport = 200;
    const ViewportRect viewport{0, 0, kViewport, kViewport, 0.0f, 1.0f};
    const Math::Matrix4x4 toClip = Math::Matrix4x4::Ortho2D(0.0f, kViewport, 0.0f, kViewport);
    const Core::SmartPointer<ITexture> picture(new SizedTexture(64, 32, false));
    const Core::SmartPointer<ITexture> huge(new SizedTexture(4096, 32, false));
    const auto at = [](float x, float y, float width, float height) {
        return Math::Matrix4x4::Translation(x, y, 0.0f) * Math::Matrix4x4::Scale(width, height, 1.0f);
    };
    // The right half of the picture, and the same half a texel on.
    const Math::Matrix4x4 rightHalf =
        Math::Matrix4x4::Translation(0.5f, 0.0f, 0.0f) * Math::Matrix4x4::Scale(0.5f, 1.0f, 1.0f);
    const Math::Matrix4x4 halfATexelOn =
        Math::Matrix4x4::Translation(0.5f + 0.5f / 64.0f, 0.0f, 0.0f) * Math::Matrix4x4::Scale(0.5f, 1.0f, 1.0f);
    const Math::Matrix4x4 upsideDown =
        Math::Matrix4x4::Translation(0.0f, 1.0f, 0.0f) * Math::Matrix4x4::Scale(1.0f, -1.0f, 1.0f);
    struct Row
    {
        std::string name;
        ITexture* texture;
        Math::Matrix4x4 world;
        Math::Matrix4x4 textureMatrix;
        bool texelForPixel;
    };
    const std::vector<Row> rows = {
        {"on the pixel grid", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f), {}, true},
        {"a whole pixel on", picture.Get(), at(37.0f, 121.0f, 64.0f, 32.0f), {}, true},
        {"upside down", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f), upsideDown, true},
        {"half a turn", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f) * Math::Matrix4x4::RotationZ(180.0f), {},
         true},
        {"a frame of an atlas", picture.Get(), at(100.0f, 50.0f, 32.0f, 32.0f), rightHalf, true},
        {"the frame half a texel on", picture.Get(), at(100.0f, 50.0f, 32.0f, 32.0f), halfATexelOn, false},
        {"half a pixel off", picture.Get(), at(100.5f, 50.0f, 64.0f, 32.0f), {}, false},
        {"twice as large", picture.Get(), at(100.0f, 50.0f, 128.0f, 64.0f), {}, false},
        {"a quarter turn", picture.Get(), at(100.0f, 50.0f, 64.0f, 32.0f) * Math::Matrix4x4::RotationZ(90.0f), {},
         false},
        {"too large to upload whole", huge.Get(), at(100.0f, 50.0f, 4096.0f, 32.0f), {}, false},
        {"no picture", nullptr, at(100.0f, 50.0f, 64.0f, 32.0f), {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RenderItem item;
        item.spriteQuad = true;
        item.texture = row.texture;
        item.textureMatrix = row.textureMatrix;
        const QuadPixels pixels = PixelsOfQuad(toClip * row.world, viewport);
        EXPECT_EQ(DrawsTexelForPixel(item, pixels), row.texelForPixel);
    }
}

// The opaque sprite drawing's pass with one of its states replaced, or
// without its depth state (left to the renderer's).
Core::SmartPointer<Effect> OpaqueDrawingWith(State* state)
{
    Core::SmartPointer<Effect> effect = CreateSpriteDrawingEffect({.blended = false});
    if (state)
        PartsOf(effect.Get()).pass->AddState(state);
    return effect;
}

State* StencilState(bool enabled)
{
    auto* stencil = new StencilBufferState();
    stencil->Enabled = enabled;
    return stencil;
}

State* FillState(FillMode mode)
{
    auto* filling = new FillingState();
    filling->Mode = mode;
    return filling;
}

State* DepthState(bool enabled, CompareFunction function, bool writes)
{
    auto* depth = new DepthBufferState();
    depth->Enabled = enabled;
    depth->Function = function;
    depth->WriteEnabled = writes;
    return depth;
}

Core::SmartPointer<Effect> WithoutDepthState()
{
    Core::SmartPointer<Effect> effect(new Effect());
    Core::SmartPointer<Technique> technique(new Technique());
    Core::SmartPointer<Pass> pass(new Pass());
    const Core::SmartPointer<Effect> opaque = CreateSpriteDrawingEffect({.blended = false});
    const Pass& opaquePass = *PartsOf(opaque.Get()).pass;
    for (unsigned i = 0; i < opaquePass.GetStateCount(); ++i) {
        const State& state = *opaquePass.GetState(static_cast<int>(i));
        if (state.GetKind() != StateKind::DepthBuffer)
            pass->AddState(static_cast<State*>(state.Clone()));
    }
    technique->AddPass(pass.Get());
    effect->AddTechnique(technique.Get());
    return effect;
}

// A later cover hides a sprite where it surely lies only when its drawing
// replaces every pixel there whatever the sprite left: upright, without
// blending or the alpha test, filled, without a stencil test (nor the
// sprite's drawing, which would write the stencil), and with a depth test
// that passes wherever the sprite's did. Where a drawing leaves the fill
// mode or the stencil test to the renderer, the renderer's states decide.
TEST(DrawingShortcuts, ACoverHidesOnlyWhereItReplacesThePicture)
{
    // Clip space is the world and looks down -z: a larger z lies nearer.
    const ViewportRect viewport{0, 0, 200, 200, 0.0f, 1.0f};
    const Math::Matrix4x4 toClip = Math::Matrix4x4::Scale(1.0f, 1.0f, -1.0f);
    const Core::SmartPointer<Effect> opaque = CreateSpriteDrawingEffect({.blended = false});
    const Core::SmartPointer<Effect> blended = CreateSpriteEffect();
    auto* alphaTest = new AlphaTestingState();
    alphaTest->Enabled = true;
    alphaTest->Function = CompareFunction::NotEqual;
    const Core::SmartPointer<Effect> alphaTested = OpaqueDrawingWith(alphaTest);
    const Core::SmartPointer<Effect> depthOff = OpaqueDrawingWith(DepthState(false, CompareFunction::Less, true));
    const Core::SmartPointer<Effect> alwaysPasses = OpaqueDrawingWith(DepthState(true, CompareFunction::Always, false));
    const Core::SmartPointer<Effect> greater = OpaqueDrawingWith(DepthState(true, CompareFunction::Greater, false));
    const Core::SmartPointer<Effect> writesDepth = OpaqueDrawingWith(DepthState(true, CompareFunction::Less, true));
    const Core::SmartPointer<Effect> lessEqual = OpaqueDrawingWith(DepthState(true, CompareFunction::LessEqual, false));
    const Core::SmartPointer<Effect> noDepthState = WithoutDepthState();
    const Core::SmartPointer<Effect> stencilOn = OpaqueDrawingWith(StencilState(true));
    const Core::SmartPointer<Effect> stencilOff = OpaqueDrawingWith(StencilState(false));
    const Core::SmartPointer<Effect> fills = OpaqueDrawingWith(FillState(FillMode::Fill));
    const Core::SmartPointer<Effect> edges = OpaqueDrawingWith(FillState(FillMode::Line));
    const Covers::RendererStates stencilTest{.stencilTest = true};
    const Math::Matrix4x4 middle = Math::Matrix4x4::Translation(0.0f, 0.0f, 0.5f);
    // Its top half in front of the sprite, its bottom half behind.
    Math::Matrix4x4 leaning = Math::Matrix4x4::Identity();
    leaning.m[6] = 1.0f;
    struct Row
    {
        std::string name;
        Effect* cover;
        Math::Matrix4x4 coverWorld;
        bool hides;
        // What the sprite below is drawn with; the blended sprite effect
        // when null.
        Effect* below = nullptr;
        // An item drawn between the two (the effect it is drawn with; null
        // for the renderer's states).
        std::optional<Effect*> between = std::nullopt;
        bool coverFirst = false;
        Covers::RendererStates renderer = {};
    };
    const std::vector<Row> rows = {
        {"nearer", opaque.Get(), middle, true},
        {"at the same depth", opaque.Get(), Math::Matrix4x4::Identity(), true},
        {"an item between writes no depth", opaque.Get(), middle, true, nullptr, blended.Get()},
        {"the same LessEqual test", lessEqual.Get(), middle, true, lessEqual.Get()},
        {"depth test off, behind, depth written between", depthOff.Get(), Math::Matrix4x4::Translation(0, 0, -0.5f),
         true, nullptr, nullptr},
        {"depth test always passing, behind", alwaysPasses.Get(), Math::Matrix4x4::Translation(0, 0, -0.5f), true},
        {"behind", opaque.Get(), Math::Matrix4x4::Translation(0, 0, -0.5f), false},
        {"leaning partly behind", opaque.Get(), leaning, false},
        {"depth written between by an item with no effect", opaque.Get(), middle, false, nullptr, nullptr},
        {"depth written between by an effect", opaque.Get(), middle, false, nullptr, writesDepth.Get()},
        {"the sprite below writes depth", opaque.Get(), middle, false, writesDepth.Get()},
        {"another depth test than the sprite's", lessEqual.Get(), middle, false},
        {"depth test Greater", greater.Get(), middle, false, greater.Get()},
        {"depth left to the renderer", noDepthState.Get(), middle, false},
        {"blending", blended.Get(), middle, false},
        {"alpha tested", alphaTested.Get(), middle, false},
        {"turned", opaque.Get(), middle * Math::Matrix4x4::RotationZ(10.0f), false},
        {"drawn first", opaque.Get(), middle, false, nullptr, std::nullopt, true},
        {"the renderer's stencil test", opaque.Get(), middle, false, nullptr, std::nullopt, false, stencilTest},
        {"both turn the renderer's stencil test off", stencilOff.Get(), middle, true, stencilOff.Get(), std::nullopt,
         false, stencilTest},
        {"the sprite below tests the stencil", stencilOff.Get(), middle, false, nullptr, std::nullopt, false,
         stencilTest},
        {"its own stencil test", stencilOn.Get(), middle, false},
        {"the renderer draws edges", opaque.Get(), middle, false, nullptr, std::nullopt, false,
         {.fill = FillMode::Line}},
        {"the renderer draws corners", opaque.Get(), middle, false, nullptr, std::nullopt, false,
         {.fill = FillMode::Point}},
        {"a fill mode outside the table fills", opaque.Get(), middle, true, nullptr, std::nullopt, false,
         {.fill = static_cast<FillMode>(7)}},
        {"it fills where the renderer draws edges", fills.Get(), middle, true, nullptr, std::nullopt, false,
         {.fill = FillMode::Line}},
        {"its own edges", edges.Get(), middle, false},
    };
    const Math::Matrix4x4 wholeViewport = Math::Matrix4x4::Scale(2.0f, 2.0f, 1.0f);
    const QuadPixels below = PixelsOfQuad(toClip * wholeViewport, viewport);
    const QuadPixels unknown = UnknownQuadPixels(WholeViewport(viewport));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Pass* belowDrawing = PartsOf(row.below ? row.below : blended.Get()).pass;
        const QuadPixels cover = PixelsOfQuad(toClip * row.coverWorld, viewport);
        Covers covers(row.renderer);
        std::size_t place = 0;
        if (row.coverFirst)
            covers.Add(place++, cover, PartsOf(row.cover).pass);
        const std::size_t belowPlace = place++;
        covers.Add(belowPlace, below, belowDrawing);
        if (row.between)
            covers.Add(place++, unknown, PartsOf(*row.between).pass);
        if (!row.coverFirst)
            covers.Add(place++, cover, PartsOf(row.cover).pass);
        const PixelRect hole = covers.LargestHiding(belowPlace, below, belowDrawing, below.outer);
        if (row.hides) {
            ASSERT_FALSE(cover.inner.IsEmpty());
            EXPECT_EQ(hole.Within(cover.inner).GetArea(), cover.inner.GetArea());
            EXPECT_EQ(hole.GetArea(), cover.inner.GetArea());
        } else {
            EXPECT_TRUE(hole.IsEmpty());
        }
    }
}

} // namespace
