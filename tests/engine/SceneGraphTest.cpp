/*
 * Unit tests of the scene graph against a recording renderer that keeps each draw with its states
 * and matrices. They cover renderer state being restored after Render, culling with HUD sprites
 * and lines exempt, sprites with no usable animation, HUD drawing only in the last viewport, the
 * queuing of bounding boxes and the camera's frustum, and which scene graph, render queue and
 * viewport-pass source are current after construction, cloning, update and destruction. The
 * fixture builds the camera and viewport once, and each frame is UpdateScene followed by Render.
 */
#include "core/MemoryFile.h"
#include "engine/Camera.h"
#include "engine/Lines.h"
#include "engine/RegisterClasses.h"
#include "engine/SceneGraph.h"
#include "engine/Sprite.h"
#include "engine/TransformationGroup.h"
#include "engine/Viewport.h"
#include "renderer/RenderQueue.h"
#include "renderer/ScissorState.h"
#include "renderer/ViewportPassSource.h"
#include "tests/engine/EngineHarness.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Core::SmartPointer;
using Engine::SceneGraph;

bool BitIdentical(const Math::Matrix4x4& a, const Math::Matrix4x4& b)
{
    // Compares every byte of the element arrays, so matrices must match exactly: any last-bit
    // difference, or 0 against -0, fails.
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// A scene graph drawing through a recording renderer, with a camera 100
// units up the z axis looking at the origin and a full-window viewport.
class SceneGraphTest : public ::testing::Test
{
protected:
    SceneGraphTest()
    {
        cameraGroup_->SetTransformation(Math::Matrix4x4::Translation(0.0f, 0.0f, 100.0f));
        cameraGroup_->Attach(camera_.Get());
        scene_->Attach(cameraGroup_.Get());
        // With one viewport the single pass is also the last one, in which HUD sprites are drawn.
        scene_->viewportCount = 1;
    }

    // A sprite of one 16 x 16 frame, playing, under the scene graph at x.
    SmartPointer<Engine::Sprite> AddSprite(float x, bool hud)
    {
        std::vector<Engine::SpriteFrame> frames(1);
        // A null texture is enough, because the tests only count and inspect the recorded draws.
        SmartPointer<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation(nullptr, 16, 16, frames));
        SmartPointer<Engine::Sprite> sprite(new Engine::Sprite({animation}));
        sprite->SetHUDObject(hud);
        SmartPointer<Engine::TransformationGroup> place(new Engine::TransformationGroup());
        // The group's translation places the sprite; x = 10000 puts it far outside the camera's
        // view.
        place->SetTransformation(Math::Matrix4x4::Translation(x, 0.0f, 0.0f));
        place->Attach(sprite.Get());
        scene_->Attach(place.Get());
        return sprite;
    }

    void RenderFrame()
    {
        scene_->UpdateScene(0.0f);
        scene_->Render(camera_, viewport_);
    }

    std::size_t DrawCount() const { return renderer_->GetDraws().size(); }

    // 64 x 64, the same size as the viewport below.
    SmartPointer<KelTest::RecordingRenderer> renderer_{KelTest::CurrentRecordingRenderer(64, 64)};
    SmartPointer<SceneGraph> scene_{new SceneGraph(renderer_.Get())};
    SmartPointer<Engine::TransformationGroup> cameraGroup_{new Engine::TransformationGroup()};
    SmartPointer<Engine::Camera> camera_{new Engine::Camera(45.0f, 1.0f, 1000.0f)};
    SmartPointer<Engine::Viewport> viewport_{new Engine::Viewport(0, 0, 64, 64, 0)};
};

TEST_F(SceneGraphTest, RenderLeavesTheRendererAsItWas)
{
    AddSprite(0.0f, false);
    // Every piece of state gets an unusual value, so a reset to defaults would show up: depth
    // range 0.25 to 0.75, scissor on at (1, 2) and 30 x 20, and scale and translation matrices.
    const Renderer::ViewportRect viewport{3, 4, 50, 40, 0.25f, 0.75f};
    Renderer::ScissorState scissor;
    scissor.X = 1;
    scissor.Y = 2;
    scissor.Width = 30;
    scissor.Height = 20;
    scissor.Enabled = true;
    const Math::Matrix4x4 projection = Math::Matrix4x4::Scale(2.0f, 3.0f, 4.0f);
    const Math::Matrix4x4 view = Math::Matrix4x4::Translation(5.0f, 6.0f, 7.0f);
    renderer_->SetViewport(viewport);
    renderer_->SetScissorState(scissor);
    renderer_->SetProjectionMatrix(projection);
    renderer_->SetViewMatrix(view);

    RenderFrame();
    ASSERT_EQ(DrawCount(), 1u);
    // The sprite was drawn inside the viewport's rectangle, scissored.
    const KelTest::RecordingRenderer::DrawRecord& draw = renderer_->GetDraws()[0];
    // During the draw the scissor was on and 64 wide, the viewport's width, and the projection
    // matched Perspective(45, 1, 1, 1000) bit for bit.
    EXPECT_TRUE(draw.states.scissor.Enabled);
    EXPECT_EQ(draw.states.scissor.Width, 64);
    EXPECT_TRUE(BitIdentical(draw.projection, Math::Matrix4x4::Perspective(45.0f, 1.0f, 1.0f, 1000.0f)));

    // After Render, each piece of state is back exactly as it was set.
    EXPECT_EQ(renderer_->GetViewport(), viewport);
    Renderer::ScissorState after;
    renderer_->GetScissorState(after);
    EXPECT_EQ(after.X, 1);
    EXPECT_EQ(after.Y, 2);
    EXPECT_EQ(after.Width, 30);
    EXPECT_EQ(after.Height, 20);
    EXPECT_TRUE(after.Enabled);
    EXPECT_TRUE(BitIdentical(renderer_->GetProjectionMatrix(), projection));
    EXPECT_TRUE(BitIdentical(renderer_->GetViewMatrix(), view));
}

TEST_F(SceneGraphTest, SpritesOutsideTheFrustumAreCulledUnlessHud)
{
    // Viewed from 100 units away, x = 10000 is far out of view, so the sprite is culled. A HUD
    // sprite at the same place is drawn while the first stays culled, which gives one draw.
    AddSprite(10000.0f, false);
    RenderFrame();
    EXPECT_EQ(DrawCount(), 0u);

    AddSprite(10000.0f, true);
    RenderFrame();
    EXPECT_EQ(DrawCount(), 1u);
}

TEST_F(SceneGraphTest, LinesAreNeverCulled)
{
    SmartPointer<Engine::Lines> lines(new Engine::Lines());
    // A segment from x 10000 to 10001 lies out of view but is still drawn.
    lines->AddLine({10000.0f, 0.0f, 0.0f}, {10001.0f, 0.0f, 0.0f}, 0);
    lines->SetColor({1.0f, 0.5f, 0.25f, 0.0f});
    lines->SetOpacity(0.75f);
    scene_->Attach(lines.Get());
    RenderFrame();
    ASSERT_EQ(DrawCount(), 1u);
    const KelTest::RecordingRenderer::DrawRecord& draw = renderer_->GetDraws()[0];
    EXPECT_EQ(draw.type, Renderer::PrimitiveType::Lines);
    // The one line's two vertices are drawn straight from the Lines' own point storage. Green 0.5
    // comes from the colour, while alpha comes from the opacity, 0.75, not from the colour's 0.
    EXPECT_EQ(draw.count, 2);
    EXPECT_EQ(draw.vertices, &lines->GetPoints()[0].x);
    EXPECT_EQ(draw.color.a, 0.75f);
    EXPECT_EQ(draw.color.g, 0.5f);
}

// A sprite read from a stream whose current animation index (the four bytes
// before the six flags) names no animation.
SmartPointer<Engine::Sprite> SpriteWithAnimationIndexOutOfRange()
{
    // Registers the engine classes so that the stream's object can be read back as a Sprite.
    Engine::RegisterClasses();
    std::vector<Engine::SpriteFrame> frames(1);
    SmartPointer<Engine::Sprite> sprite(new Engine::Sprite({new Engine::SpriteAnimation(nullptr, 8, 8, frames)}));
    Core::MemoryFile written;
    written.WriteObject(sprite.Get());
    std::vector<std::uint8_t> bytes(written.GetBuffer().GetData(),
                                    written.GetBuffer().GetData() + written.GetBuffer().GetSize());
    // The last ten bytes are the four index bytes and then the six flags, so this sets the first
    // index byte; 5 is out of range for a sprite with one animation.
    bytes[bytes.size() - 10] = 5;
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    SmartPointer<Engine::Sprite> read(file.ReadObjectAs<Engine::Sprite>());
    // The out-of-range index does not make the read fail.
    EXPECT_FALSE(file.HasFailed());
    return read;
}

TEST_F(SceneGraphTest, SpriteWithoutAUsableAnimationDrawsNothing)
{
    // Three cases: no animations at all, one animation with no frames, and index 5 with only one
    // animation. Each is HUD and playing, so neither culling nor a stopped state is why nothing is
    // drawn.
    SmartPointer<Engine::Sprite> none(new Engine::Sprite());
    SmartPointer<Engine::Sprite> frameless(new Engine::Sprite({new Engine::SpriteAnimation()}));
    SmartPointer<Engine::Sprite> outOfRange = SpriteWithAnimationIndexOutOfRange();
    ASSERT_NE(outOfRange.Get(), nullptr);
    EXPECT_EQ(outOfRange->GetCurrentAnimationIndex(), 5);
    for (Engine::Sprite* sprite : {none.Get(), frameless.Get(), outOfRange.Get()}) {
        sprite->SetHUDObject(true);
        sprite->Play(true);
        scene_->Attach(sprite);
    }
    RenderFrame();
    EXPECT_EQ(DrawCount(), 0u);
    // The update leaves the out-of-range sprite's frame index at 0.
    EXPECT_EQ(outOfRange->GetCurrentFrameIndex(), 0);
}

TEST_F(SceneGraphTest, HudSpriteIsDrawnOnlyInTheLastViewport)
{
    AddSprite(0.0f, true);
    // Pass 0 of two is not the last, so the HUD sprite is skipped.
    scene_->viewportCount = 2;
    scene_->currentViewportIndex = 0;
    RenderFrame();
    EXPECT_EQ(DrawCount(), 0u);
    scene_->currentViewportIndex = 1;
    // Render is called directly, without another update.
    scene_->Render(camera_, viewport_);
    EXPECT_EQ(DrawCount(), 1u);
}

TEST_F(SceneGraphTest, BoxesAreQueuedWithTheirNodesEffect)
{
    SmartPointer<Engine::TransformationGroup> group(new Engine::TransformationGroup());
    SmartPointer<Engine::TransformationGroup> clone(static_cast<Engine::TransformationGroup*>(group->CloneNode()));
    for (Engine::Node* node : {static_cast<Engine::Node*>(group.Get()), static_cast<Engine::Node*>(clone.Get())}) {
        // Each node asks for its box without a frame being rendered; Draw queues it among the
        // blended items of the scene graph's queue.
        node->SetDrawBoundingVolume(true, false);
        node->Draw();
    }
    Renderer::RenderQueue& queue = scene_->GetRenderQueue();
    ASSERT_EQ(queue.GetBlendedItems().size(), 2u);
    EXPECT_EQ(queue.GetBlendedItems()[0].effect.Get(), group->GetEffect());
    EXPECT_EQ(queue.GetBlendedItems()[0].mesh.Get(), group->GetBoundingVolume().GetMesh().Get());
    // A copy has no effect of its own; the queue draws its box without one.
    EXPECT_EQ(queue.GetBlendedItems()[1].effect.Get(), nullptr);
    // Flushing draws both items, including the one with no effect.
    queue.Flush();
    EXPECT_EQ(DrawCount(), 2u);
    // Empties the queue so the plain-group check below starts from nothing.
    queue.Clear();

    // Plain groups and nodes show no box.
    SmartPointer<Engine::Group> plain(new Engine::Group());
    plain->SetDrawBoundingVolume(true, false);
    // Even through DrawTree, a plain Group with the flag set queues nothing.
    plain->DrawTree();
    EXPECT_TRUE(queue.GetBlendedItems().empty());
}

TEST_F(SceneGraphTest, CameraQueuesItsBoxAndFrustumWhenAsked)
{
    Renderer::RenderQueue& queue = scene_->GetRenderQueue();
    // Without the flags set, the camera queues nothing.
    camera_->Draw();
    EXPECT_TRUE(queue.GetBlendedItems().empty());

    // The camera is applied to the renderer at 64 x 64 before its box and frustum are asked for.
    camera_->Apply(*renderer_, 64, 64);
    camera_->SetDrawBoundingVolume(true, false);
    camera_->SetDrawFrustum(true);
    camera_->DrawTree();
    // The box is queued first, then the frustum mesh, drawn with the camera's effect.
    ASSERT_EQ(queue.GetBlendedItems().size(), 2u);
    EXPECT_EQ(queue.GetBlendedItems()[0].mesh.Get(), camera_->GetBoundingVolume().GetMesh().Get());
    EXPECT_EQ(queue.GetBlendedItems()[1].mesh.Get(), camera_->GetFrustumMesh().Get());
    EXPECT_EQ(queue.GetBlendedItems()[1].effect.Get(), camera_->GetEffect());
    const Engine::Mesh& frustum = *camera_->GetFrustumMesh();
    // Each of the eight vertices takes its depth from the matching frustum corner and has alpha
    // 0.5.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(frustum.vertices[static_cast<std::size_t>(i)].z, camera_->GetFrustum().corners[i].z);
        EXPECT_EQ(frustum.colors[static_cast<std::size_t>(i)].a, 0.5f);
    }
    queue.Clear();

    // The tree's submission leaves cameras out.
    camera_->Submit(camera_->GetFrustum());
    EXPECT_TRUE(queue.GetBlendedItems().empty());
}

TEST_F(SceneGraphTest, CopiesAndUpdatesChangeTheCurrentSceneGraph)
{
    // Constructing the fixture's scene graph made it current, made its queue the render-queue
    // instance and made it the viewport-pass source; the scene graph itself has no effect.
    EXPECT_EQ(SceneGraph::GetCurrent(), scene_.Get());
    EXPECT_EQ(scene_->GetEffect(), nullptr);
    EXPECT_EQ(Renderer::RenderQueue::GetInstance(), &scene_->GetRenderQueue());
    EXPECT_EQ(Renderer::GetViewportPassSource(), scene_.Get());

    // The clone becomes current and its queue becomes the instance. Unlike the original it has an
    // effect, and it keeps the renderer and the viewport count, reports the class name
    // Engine::Group, and its copied child points back to it.
    SmartPointer<SceneGraph> copy(static_cast<SceneGraph*>(scene_->CloneNode()));
    EXPECT_NE(copy->GetEffect(), nullptr);
    EXPECT_EQ(SceneGraph::GetCurrent(), copy.Get());
    EXPECT_EQ(Renderer::RenderQueue::GetInstance(), &copy->GetRenderQueue());
    EXPECT_EQ(copy->GetRenderer(), renderer_.Get());
    EXPECT_EQ(copy->viewportCount, 1);
    EXPECT_STREQ(copy->GetClassName(), "Engine::Group");
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    EXPECT_EQ(copy->GetChildren()[0]->GetParent(), copy.Get());

    // Updating the original makes it current again and the viewport-pass source again.
    scene_->UpdateScene(0.0f);
    EXPECT_EQ(SceneGraph::GetCurrent(), scene_.Get());
    EXPECT_EQ(Renderer::GetViewportPassSource(), scene_.Get());
    // The queue stays the copy's: only constructions change it.
    EXPECT_EQ(Renderer::RenderQueue::GetInstance(), &copy->GetRenderQueue());

    // Releasing the copy clears the queue instance, but the original stays current.
    copy = nullptr;
    EXPECT_EQ(Renderer::RenderQueue::GetInstance(), nullptr);
    EXPECT_EQ(SceneGraph::GetCurrent(), scene_.Get());
}

TEST_F(SceneGraphTest, DestroyedSceneGraphLeavesNoCurrentOneBehind)
{
    // Releasing the only scene graph clears all three globals.
    scene_ = nullptr;
    EXPECT_EQ(SceneGraph::GetCurrent(), nullptr);
    EXPECT_EQ(Renderer::GetViewportPassSource(), nullptr);
    EXPECT_EQ(Renderer::RenderQueue::GetInstance(), nullptr);
}

TEST_F(SceneGraphTest, ClearScreenClearsTheWholeWindowAndRestores)
{
    // A 20 x 10 viewport at (3, 4), which ClearScreen must put back.
    const Renderer::ViewportRect viewport{3, 4, 20, 10, 0.0f, 1.0f};
    renderer_->SetViewport(viewport);
    // Drops the earlier records, so the counts below are ClearScreen's calls alone.
    renderer_->ClearRecords();
    scene_->ClearScreen({0.0f, 1.0f, 0.0f, 1.0f});
    // The clear is one colour-buffer clear and no general Clear call.
    EXPECT_EQ(renderer_->CountCalls("ClearColorBuffer"), 1u);
    EXPECT_EQ(renderer_->CountCalls("Clear"), 0u);
    EXPECT_EQ(renderer_->GetViewport(), viewport);
    Renderer::ScissorState scissor;
    renderer_->GetScissorState(scissor);
    EXPECT_FALSE(scissor.Enabled);
}

} // namespace
