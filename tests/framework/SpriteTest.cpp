/*
 * Checks, with GoogleTest, how SpriteAnimation cuts an image into a grid of frames, how Sprite's
 * setters clamp, ignore or reset its state, and how collision data of a bound DynamicObject is
 * shown as Line and Circle objects in the sprite's layer. The display tests share the
 * SpriteDisplay fixture, which builds a layer, a sprite with two animations and a two-animation
 * collision actor. A change reaches the display objects only through layer passes, so each test
 * keeps the order Pass, PrepareFrame, Pass. The last two tests draw in the DrawingTest scene,
 * reading window pixels or asking about viewport visibility.
 */
#include "collision/CollisionActor.h"
#include "collision/CollisionAnimation.h"
#include "collision/CollisionFrame.h"
#include "collision/DynamicObject.h"
#include "core/SmartPointer.h"
#include "framework/Circle.h"
#include "framework/Layer.h"
#include "framework/Line.h"
#include "framework/Sprite.h"
#include "framework/SpriteAnimation.h"
#include "framework/Viewport.h"
#include "tests/framework/DrawingScene.h"
#include "tests/framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Core::SmartPointer;
using FrameworkTesting::DrawingTest;
using Kelvane::Sprite;
using Kelvane::SpriteAnimation;

using SpriteAnimations = DrawingTest;
using SpriteControls = DrawingTest;
using SpriteCollision = DrawingTest;

// The objects held, for comparisons.
template <typename Range>
auto Raw(const Range& pointers)
{
    // The element type is deduced from Get, so Raw's result compares by identity with another Raw
    // result or a vector of raw pointers; an empty range gives an empty vector.
    std::vector<decltype(pointers.begin()->Get())> raw;
    for (const auto& pointer : pointers)
        raw.push_back(pointer.Get());
    return raw;
}

// Exact comparison of all four channels, alpha included; the colours are set from literals and
// read back unchanged, so no tolerance is used.
bool SameColour(const Math::Color& a, const Math::Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(SpriteAnimations, FramesAreCellsOfTheGridInReadingOrder)
{
    const std::string path = WriteSolidImage("grid.png", 256, 128, FrameworkTesting::kRed);
    // A 256 x 128 image in 4 columns and 2 rows gives 64 x 64 frames; six delays make six frames,
    // so the last two cells of the second row are not used.
    const SmartPointer<SpriteAnimation> animation =
        new SpriteAnimation(path, 4, 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    const Engine::SpriteAnimation& render = *animation->GetRenderAnimation();
    EXPECT_EQ(animation->GetFrameWidth(), 64);
    EXPECT_EQ(animation->GetFrameHeight(), 64);
    ASSERT_EQ(animation->GetFramesCount(), 6);
    // Frame i lies in column i % 4 and row i / 4: frame 5 is column 1, row 1.
    const int cells[6][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(render.GetFrame(i)->column, cells[i][0]) << i;
        EXPECT_EQ(render.GetFrame(i)->row, cells[i][1]) << i;
        // Delays keep their order: frame 3 has 0.4.
        EXPECT_FLOAT_EQ(animation->GetFrameDelay(i), 0.1f * static_cast<float>(i + 1)) << i;
    }
    ASSERT_NE(render.GetTexture().Get(), nullptr);
    EXPECT_EQ(animation->GetTextureFile(), render.GetTexture()->GetFileName());
    EXPECT_EQ(animation->GetTextureFile(), path);
    // The whole animation loops until told otherwise.
    EXPECT_EQ(render.GetLoopStartingFrame(), 0);
    // The loop end is the last frame index, the frames count minus one, here 5.
    EXPECT_EQ(render.GetLoopEndingFrame(), 5);
}

TEST_F(SpriteAnimations, NameAndLoopRangeLiveInTheRenderAnimation)
{
    const std::string path = WriteSolidImage("two.png", 64, 32, FrameworkTesting::kRed);
    const SmartPointer<SpriteAnimation> walk = new SpriteAnimation(path, 2, 1, {1.0f, 1.0f});
    const SmartPointer<SpriteAnimation> jump = new SpriteAnimation(path, 2, 1, {1.0f, 1.0f});
    walk->SetName("walk");
    jump->SetName("jump");
    // The sprite holds these same animation objects, so a rename made after construction is seen
    // by its name lookup below.
    const SmartPointer<Sprite> sprite = new Sprite({walk, jump});

    jump->SetName("leap");
    EXPECT_EQ(jump->GetName(), "leap");
    sprite->SetCurrentAnimationName("leap", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1);
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "leap");
    // The old name is nobody's: the first animation is taken.
    sprite->SetCurrentAnimationName("jump", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0);

    // Loop bounds set on the animation are stored in its render animation and read back the same
    // from either.
    walk->SetLoopStartingFrame(1);
    walk->SetLoopEndingFrame(1);
    EXPECT_EQ(walk->GetRenderAnimation()->GetLoopStartingFrame(), 1);
    EXPECT_EQ(walk->GetRenderAnimation()->GetLoopEndingFrame(), 1);
    EXPECT_EQ(walk->GetLoopStartingFrame(), 1);
}

TEST_F(SpriteAnimations, EmptyGridsAndMissingFramesAnswerSafely)
{
    const std::string path = WriteSolidImage("grid.png", 256, 128, FrameworkTesting::kRed);
    // Columns or rows below 1 count as 1.
    const struct
    {
        int columns;
        int rows;
        int width;
        int height;
    } grids[] = {{0, 2, 256, 64}, {-3, 0, 256, 128}, {4, -1, 64, 128}};
    for (const auto& grid : grids) {
        const SmartPointer<SpriteAnimation> animation =
            new SpriteAnimation(path, grid.columns, grid.rows, {1.0f, 2.0f});
        EXPECT_EQ(animation->GetFrameWidth(), grid.width) << grid.columns << " x " << grid.rows;
        EXPECT_EQ(animation->GetFrameHeight(), grid.height) << grid.columns << " x " << grid.rows;
    }

    // The frame count follows the two delays, not the eight grid cells, so frame 2 is already out
    // of range and, like -1, reports a delay of 0.
    const SmartPointer<SpriteAnimation> animation = new SpriteAnimation(path, 4, 2, {1.0f, 2.0f});
    EXPECT_EQ(animation->GetFrameDelay(1), 2.0f);
    EXPECT_EQ(animation->GetFrameDelay(2), 0.0f);
    EXPECT_EQ(animation->GetFrameDelay(-1), 0.0f);

    const SmartPointer<Sprite> sprite = new Sprite({animation});
    EXPECT_EQ(sprite->GetFrameDelay(0, 1), 2.0f);
    EXPECT_EQ(sprite->GetFramesCount(0), 2);
    EXPECT_EQ(sprite->GetFrameWidth(0), 64);
    EXPECT_EQ(sprite->GetFrameHeight(0), 64);
    // An index out of range, whether of animation or frame, yields a delay of 0 instead of a
    // failure.
    for (const auto& [animationIndex, frame] : {std::pair{0, 2}, {0, -1}, {1, 0}, {-1, 0}})
        EXPECT_EQ(sprite->GetFrameDelay(animationIndex, frame), 0.0f) << animationIndex << ", " << frame;
    for (int missing : {1, -1}) {
        EXPECT_EQ(sprite->GetFramesCount(missing), 0);
        EXPECT_EQ(sprite->GetFrameWidth(missing), 0);
        EXPECT_EQ(sprite->GetFrameHeight(missing), 0);
    }

    // The class registry's sprite has no animation at all.
    const SmartPointer<Sprite> bare = new Sprite();
    // With no animations the current-animation queries answer empty: no name and a zero delay.
    EXPECT_EQ(bare->GetAnimationsCount(), 0);
    EXPECT_EQ(bare->GetCurrentAnimationName(), "");
    EXPECT_EQ(bare->GetCurrentFrameDelay(), 0.0f);
}

TEST_F(SpriteControls, SettingWhatIsSetChangesNothing)
{
    const std::string path = WriteSolidImage("strip.png", 128, 32, FrameworkTesting::kRed);
    const SmartPointer<Sprite> sprite = new Sprite(
        {new SpriteAnimation(path, 4, 1, {1.0f, 1.0f, 1.0f, 1.0f}), new SpriteAnimation(path, 4, 1, {1.0f, 1.0f})});
    Engine::Sprite& render = *sprite->GetRenderSprite();

    // A negative speed is clamped to 0, while NaN is ignored and the previous speed stays.
    sprite->SetAnimationSpeed(-2.0f);
    EXPECT_EQ(sprite->GetAnimationSpeed(), 0.0f);
    sprite->SetAnimationSpeed(1.5f);
    sprite->SetAnimationSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(sprite->GetAnimationSpeed(), 1.5f);

    sprite->Play(true);
    sprite->SetCurrentFrameIndex(2, true);
    // Frame time advances by dt times speed, 0.5 x 1.5 = 0.75; the checks below use that value to
    // tell whether a setter restarted the frame.
    render.Animate(0.5f);
    ASSERT_EQ(render.GetFrameTime(), 0.75f);
    // Each entry re-applies a value the sprite already has, some with force set; frame index,
    // frame time and both flips must survive every one.
    const struct
    {
        const char* what;
        void (*apply)(Sprite&);
    } unchanged[] = {
        {"the current animation, forced", [](Sprite& s) { s.SetCurrentAnimationIndex(0, true); }},
        {"the current frame, forced", [](Sprite& s) { s.SetCurrentFrameIndex(2, true); }},
        {"the current name, forced", [](Sprite& s) { s.SetCurrentAnimationName("", true); }},
        {"the horizontal flip", [](Sprite& s) { s.SetFlipHorizontal(false); }},
        {"the vertical flip", [](Sprite& s) { s.SetFlipVertical(false); }},
    };
    for (const auto& [what, apply] : unchanged) {
        apply(*sprite);
        EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0) << what;
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2) << what;
        EXPECT_EQ(render.GetFrameTime(), 0.75f) << what;
        EXPECT_FALSE(sprite->GetFlipHorizontal()) << what;
        EXPECT_FALSE(sprite->GetFlipVertical()) << what;
    }

    // A change goes through, force and all.
    sprite->SetCurrentFrameIndex(3, true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 3);
    // A real frame change restarts the frame time from 0.
    EXPECT_EQ(render.GetFrameTime(), 0.0f);
    sprite->SetFlipHorizontal(true);
    EXPECT_TRUE(sprite->GetFlipHorizontal());
    sprite->SetCurrentAnimationIndex(1, false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1);
    // Switching animation starts the new one at frame 0.
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
    // Indices outside 0..1 are ignored, so the sprite keeps animation 1.
    sprite->SetCurrentAnimationIndex(7, true);
    sprite->SetCurrentAnimationIndex(-1, true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1);

    sprite->SetCurrentFrameIndex(1, false);
    // Stopping leaves the sprite neither playing nor paused and rewinds it to frame 0, here from
    // frame 1 of the two-frame animation 1.
    sprite->Play(false);
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_FALSE(sprite->IsPaused());
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
}

// An actor of two animations: animation 0 has a frame of five segments and
// a circle, then a frame of three segments; animation 1 has three frames of
// one segment each.
Collision2D::CollisionActor* MakeActor()
{
    auto* actor = new Collision2D::CollisionActor();
    auto* first = new Collision2D::CollisionAnimation();
    auto* five = new Collision2D::CollisionFrame();
    for (int i = 0; i < 5; ++i)
        five->AddLineSegment({static_cast<float>(i), 0.0f}, {static_cast<float>(i), 10.0f}, i, true);
    five->AddCircle({3.0f, 4.0f}, 2.0f, 9, true);
    // KelRect takes its top first and its right third, as the bounding rectangle test reads them
    // back: this frame's top is 10, frame 1's top 3 and right 20.
    five->SetBoundingRectangle(Collision2D::KelRect(10.0f, -2.0f, 6.0f, -1.0f), true);
    auto* three = new Collision2D::CollisionFrame();
    for (int i = 0; i < 3; ++i)
        three->AddLineSegment({0.0f, static_cast<float>(i)}, {20.0f, static_cast<float>(i)}, i, true);
    three->SetBoundingRectangle(Collision2D::KelRect(3.0f, 0.0f, 20.0f, 0.0f), true);
    first->AddCollisionFrame(five);
    first->AddCollisionFrame(three);
    actor->AddCollisionAnimation(first);
    auto* second = new Collision2D::CollisionAnimation();
    for (int i = 0; i < 3; ++i) {
        auto* frame = new Collision2D::CollisionFrame();
        frame->AddLineSegment({0.0f, 0.0f}, {1.0f, 1.0f}, i, true);
        second->AddCollisionFrame(frame);
    }
    actor->AddCollisionAnimation(second);
    return actor;
}

// A sprite of two animations over a 4 x 1 strip, in a layer, with a moving
// collision object bound to MakeActor's actor (registered with the game as
// actor 0).
class SpriteDisplay : public DrawingTest
{
protected:
    void SetUp() override
    {
        // The actor is registered with the game and fetched back from its list, so the object is
        // bound to actor 0 as the game lists it, which SetCollisionActorIndex(0) then names; the
        // closing Pass lets the layer start the sprite before each test body.
        DrawingTest::SetUp();
        layer_ = new Kelvane::Layer(0.0f);
        const std::string path = WriteSolidImage("strip.png", 128, 32, FrameworkTesting::kRed);
        // A 128 x 32 strip in 4 columns gives 32 x 32 frames; the two animations have two and
        // three frames.
        sprite_ = new Sprite({new SpriteAnimation(path, 4, 1, {1.0f, 1.0f}),
                              new SpriteAnimation(path, 4, 1, {1.0f, 1.0f, 1.0f})});
        // Collision displays are placed 0.1 above this, at 2.1.
        sprite_->SetZOrder(2.0f);
        layer_->AddGameObject(sprite_.Get());
        Game().AddCollisionAssets(MakeActor());
        std::vector<Collision2D::CollisionActor*> actors;
        Game().GetCollisionAssets(actors);
        moving_ = new Collision2D::DynamicObject();
        ASSERT_TRUE(sprite_->AddCollision(moving_, layer_->GetCollisionId()));
        moving_->AddCollisionData(actors[0], 0, 0);
        sprite_->SetCollisionActorIndex(0);
        Pass();
    }
    void TearDown() override
    {
        sprite_ = nullptr;
        layer_ = nullptr;
        DrawingTest::TearDown();
    }

    // One layer pass: starts, releases and ticks.
    void Pass() { layer_->Update(0.0f); }
    // The sprite shows a frame of its first animation; the collision frame
    // takes it in the next tick, the engine places its shapes, and the tick
    // after shows them.
    void ShowFrame(int frame)
    {
        sprite_->SetCurrentFrameIndex(frame, false);
        Pass();
        moving_->PrepareFrame();
        Pass();
    }
    std::vector<Kelvane::GameObject*> LayerObjects() const { return FrameworkTesting::ObjectsOf(*layer_); }

    SmartPointer<Kelvane::Layer> layer_;
    SmartPointer<Sprite> sprite_;
    Collision2D::DynamicObject* moving_ = nullptr;
};

TEST_F(SpriteDisplay, CollisionFrameFollowsThePicture)
{
    sprite_->SetCurrentAnimationIndex(1, false);
    sprite_->SetCurrentFrameIndex(2, false);
    sprite_->SetFlipHorizontal(true);
    // Two passes in a row show the copied frame fields stay as set from one tick to the next.
    for (int tick = 0; tick < 2; ++tick) {
        Pass();
        EXPECT_EQ(moving_->animationIndex, 1);
        EXPECT_EQ(moving_->frameIndex, 2);
        EXPECT_TRUE(moving_->horizontalFlip);
        EXPECT_FALSE(moving_->verticalFlip);
    }
    // The engine then places that frame's one segment, mirrored.
    moving_->PrepareFrame();
    ASSERT_EQ(moving_->GetCurrentLineSegments().size(), 1u);
    const Math::LineSegment2D segment = moving_->GetCurrentLineSegments()[0];
    // Animation 1's frames each hold one segment from (0, 0) to (1, 1); mirrored horizontally it
    // runs to (-1, 1), and the sum of the ends checks that whichever end is a.
    EXPECT_EQ(segment.a + segment.b, (Math::Vector2D{-1.0f, 1.0f}));
}

TEST_F(SpriteDisplay, NothingShowsWithoutAnActor)
{
    // Index -1 unbinds the actor, so turning both displays on must create no objects and the layer
    // keeps only the sprite.
    sprite_->SetCollisionActorIndex(-1);
    sprite_->SetVisibleCollisionData(true);
    sprite_->SetVisibleBoundingRectangle(true);
    ShowFrame(0);
    Pass();
    EXPECT_TRUE(sprite_->GetSegmentDisplays().empty());
    EXPECT_TRUE(sprite_->GetCircleDisplays().empty());
    // Bounding rectangle entries stay null when no lines are made.
    EXPECT_EQ(sprite_->GetBoundingRectangleLines()[0].Get(), nullptr);
    EXPECT_EQ(LayerObjects().size(), 1u);
}

TEST_F(SpriteDisplay, CollisionDataFollowsTheFrame)
{
    const Math::Color colour{0.2f, 0.4f, 0.6f, 1.0f};
    sprite_->SetCollisionDataColor(colour);
    sprite_->SetVisibleCollisionData(true);
    ShowFrame(0);
    // Frame 0 of animation 0 holds five segments and one circle: one Line per segment and one
    // Circle.
    ASSERT_EQ(sprite_->GetSegmentDisplayCount(), 5);
    ASSERT_EQ(sprite_->GetCircleDisplayCount(), 1);
    const std::vector<Kelvane::Line*> lines = Raw(sprite_->GetSegmentDisplays());
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i]->GetStart(), (Math::Vector2D{static_cast<float>(i), 0.0f})) << i;
        EXPECT_EQ(lines[i]->GetEnd(), (Math::Vector2D{static_cast<float>(i), 10.0f})) << i;
    }
    const SmartPointer<Kelvane::Circle> circle = sprite_->GetCircleDisplays().at(0);
    EXPECT_EQ(circle->GetRadius(), 2.0f);
    EXPECT_EQ(circle->GetPosition(), (Math::Vector2D{3.0f, 4.0f}));
    // Held here too, to be looked at once the layer lets them go.
    std::vector<SmartPointer<Kelvane::GameObject>> displays(lines.begin(), lines.end());
    displays.push_back(circle.Get());
    Pass();
    for (const auto& display : displays) {
        EXPECT_EQ(display->GetLayer(), layer_.Get());
        // 2.1 is the sprite's z order of 2 plus 0.1.
        EXPECT_FLOAT_EQ(display->GetZOrder(), 2.1f);
        EXPECT_TRUE(SameColour(display->GetModulationColor(), colour));
        EXPECT_TRUE(display->GetVisible());
    }
    // Seven objects: the sprite, five lines and the circle.
    EXPECT_EQ(LayerObjects().size(), 7u);

    // Three segments: the first three lines move, the other two stay.
    ShowFrame(1);
    EXPECT_EQ(sprite_->GetSegmentDisplayCount(), 3);
    EXPECT_EQ(sprite_->GetCircleDisplayCount(), 0);
    // The same Line objects are reused in order; only their endpoints change.
    ASSERT_EQ(Raw(sprite_->GetSegmentDisplays()), lines);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->GetStart(), (Math::Vector2D{0.0f, static_cast<float>(i)})) << i;
        EXPECT_EQ(lines[i]->GetEnd(), (Math::Vector2D{20.0f, static_cast<float>(i)})) << i;
    }
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(lines[i]->GetStart(), (Math::Vector2D{static_cast<float>(i), 0.0f})) << i;

    // Off: all six go at the layer's next pass.
    sprite_->SetVisibleCollisionData(false);
    // Turning the display off empties the lists at once, while the objects are only destroyed at
    // the next pass.
    EXPECT_EQ(sprite_->GetSegmentDisplayCount(), 0);
    EXPECT_EQ(sprite_->GetCircleDisplayCount(), 0);
    EXPECT_TRUE(sprite_->GetSegmentDisplays().empty());
    EXPECT_TRUE(sprite_->GetCircleDisplays().empty());
    Pass();
    for (const auto& display : displays)
        EXPECT_TRUE(display->IsDestroyed());
    EXPECT_EQ(LayerObjects(), std::vector<Kelvane::GameObject*>{sprite_.Get()});
}

TEST_F(SpriteDisplay, DisplayObjectsDestroyedElsewhereAreMadeAgain)
{
    sprite_->SetVisibleCollisionData(true);
    ShowFrame(0);
    const std::vector<Kelvane::Line*> lines = Raw(sprite_->GetSegmentDisplays());
    ASSERT_EQ(lines.size(), 5u);
    // A script destroys one; the layer releases it at its next pass, whose
    // tick makes another.
    const SmartPointer<Kelvane::Line> destroyed = lines[1];
    destroyed->Destroy();
    Pass();
    ASSERT_TRUE(destroyed->IsDestroyed());
    const std::vector<Kelvane::Line*> now = Raw(sprite_->GetSegmentDisplays());
    ASSERT_EQ(now.size(), 5u);
    // The replacement is a new object, and every line again shows frame 0's segments.
    EXPECT_EQ(std::count(now.begin(), now.end(), destroyed.Get()), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(now[i]->IsDestroyed()) << i;
        EXPECT_EQ(now[i]->GetStart(), (Math::Vector2D{static_cast<float>(i), 0.0f})) << i;
    }
    // One more pass attaches the replacement, bringing the layer back to seven objects.
    Pass();
    EXPECT_EQ(LayerObjects().size(), 7u);
}

TEST_F(SpriteDisplay, BoundingRectangleLinesAreMadeOnce)
{
    const Math::Color colour{1.0f, 0.5f, 0.0f, 1.0f};
    sprite_->SetBoundingRectangleColor(colour);
    sprite_->SetVisibleBoundingRectangle(true);
    ShowFrame(0);
    const std::vector<Kelvane::Line*> lines = Raw(sprite_->GetBoundingRectangleLines());
    // held keeps the four lines alive after the sprite drops them, for the destroyed check at the
    // end.
    const auto held = sprite_->GetBoundingRectangleLines();
    const Collision2D::KelRect r = moving_->GetBoundingRectangle();
    ASSERT_EQ(r.top, 10.0f);
    // The edges run top, right, bottom, left, each starting where the previous one ends.
    const Math::Vector2D expected[4][2] = {{{r.left, r.top}, {r.right, r.top}},
                                           {{r.right, r.top}, {r.right, r.bottom}},
                                           {{r.right, r.bottom}, {r.left, r.bottom}},
                                           {{r.left, r.bottom}, {r.left, r.top}}};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(lines[i], nullptr) << i;
        EXPECT_EQ(lines[i]->GetStart(), expected[i][0]) << i;
        EXPECT_EQ(lines[i]->GetEnd(), expected[i][1]) << i;
        EXPECT_TRUE(SameColour(lines[i]->GetModulationColor(), colour)) << i;
        EXPECT_FLOAT_EQ(lines[i]->GetZOrder(), 2.1f) << i;
    }
    ShowFrame(1);
    EXPECT_EQ(Raw(sprite_->GetBoundingRectangleLines()), lines);
    // Frame 1's rectangle has top 3 and right 20, so the same top-edge Line now ends at (20, 3).
    EXPECT_EQ(lines[0]->GetEnd(), (Math::Vector2D{20.0f, 3.0f}));
    // Five objects: the sprite and the four edges, with collision data off.
    EXPECT_EQ(LayerObjects().size(), 5u);

    sprite_->SetVisibleBoundingRectangle(false);
    // Switching off clears the entries at once; the held lines are destroyed by the next pass.
    EXPECT_EQ(sprite_->GetBoundingRectangleLines()[2].Get(), nullptr);
    Pass();
    for (const auto& line : held)
        EXPECT_TRUE(line->IsDestroyed());
}

// The display is drawn where the object stands: a sprite away from its
// layer's origin has its rectangle around it, and none at the origin.
TEST_F(SpriteCollision, TheBoundingRectangleDisplaySurroundsTheSpriteInThePicture)
{
    auto* actor = new Collision2D::CollisionActor();
    auto* animation = new Collision2D::CollisionAnimation();
    auto* frame = new Collision2D::CollisionFrame();
    // A 100 x 100 rectangle centred on the object's position.
    frame->SetBoundingRectangle(Collision2D::KelRect(50.0f, -50.0f, 50.0f, -50.0f), true);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    Game().AddCollisionAssets(actor);

    const SmartPointer<Sprite> sprite = MakeSprite(WriteSolidImage("red.png", 64, 64, FrameworkTesting::kRed));
    Scene().contentLayer->AddGameObject(sprite.Get());
    auto* moving = new Collision2D::DynamicObject();
    ASSERT_TRUE(sprite->AddCollision(moving, Scene().contentLayer->GetCollisionId()));
    moving->AddCollisionData(actor, 0, 0);
    sprite->SetCollisionActorIndex(0);
    sprite->SetBoundingRectangleColor({1.0f, 1.0f, 0.0f, 1.0f});
    sprite->SetVisibleBoundingRectangle(true);
    sprite->SetPosition({200.0f, 100.0f});
    // The tick gives the object its frame, the engine places it, the next
    // tick makes the lines and the pass after attaches them.
    Scene().Frame();
    moving->PrepareFrame();
    Scene().Frame();
    Scene().Frame();

    // The sprite (red) spans 568 to 631 and 368 to 431 in the window; its
    // rectangle runs 50 out from its centre (600, 400).
    const auto greenAround = [](int x, int y) {
        // Takes the largest green in the 3 x 3 block around a pixel, so a one-pixel line is found
        // even a pixel off; the yellow lines carry green, the red sprite none.
        int green = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                green = std::max(green, KelTest::ReadPixelRGB(x + dx, y + dy).g);
        }
        return green;
    };
    // Midpoints of the rectangle's four edges, 50 from the centre (600, 400).
    for (const auto& [x, y] : {std::pair{600, 450}, std::pair{650, 400}, std::pair{600, 350}, std::pair{550, 400}})
        EXPECT_GT(greenAround(x, y), 100) << x << ", " << y;
    // The same four points around (400, 300), where the rectangle would lie if drawn at the layer
    // origin, must show no green.
    for (const auto& [x, y] : {std::pair{400, 350}, std::pair{450, 300}, std::pair{400, 250}, std::pair{350, 300}})
        EXPECT_EQ(greenAround(x, y), 0) << x << ", " << y;
}

TEST_F(SpriteCollision, IsInViewportTestsTheCameraFrustum)
{
    const SmartPointer<Sprite> sprite = MakeSprite(WriteSolidImage("red.png", 64, 64, FrameworkTesting::kRed));
    Scene().contentLayer->AddGameObject(sprite.Get());
    // A viewport made here and not the scene's: at every position the sprite must count as outside
    // it, as with a null viewport.
    const SmartPointer<Kelvane::Viewport> blind = new Kelvane::Viewport(0, 0, 800, 600);
    const struct
    {
        Math::Vector2D position;
        bool inside;
    } places[] = {{{100.0f, 50.0f}, true}, {{420.0f, 0.0f}, true}, {{2000.0f, 0.0f}, false},
                  {{0.0f, -400.0f}, false}};
    for (const auto& [position, inside] : places) {
        sprite->SetPosition(position);
        // A frame runs first so the sprite's new position is in place when visibility is asked.
        Scene().Frame();
        EXPECT_EQ(sprite->IsInViewport(Scene().viewport.Get()), inside) << position.x << ", " << position.y;
        EXPECT_FALSE(sprite->IsInViewport(nullptr));
        EXPECT_FALSE(sprite->IsInViewport(blind.Get()));
    }
}

} // namespace
