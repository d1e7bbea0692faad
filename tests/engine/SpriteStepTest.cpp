/*
 * Steps sprites over textureless animations through Update and checks the frame index, the
 * end-of-animation flag and the playing state, with no renderer involved. Frames builds an
 * animation of equal delays with a 16 x 8 frame size, and Playing wraps it in a sprite that has
 * already been started. A table drives the timing cases. Separate tests cover play, pause and
 * stop, animation selection, sprites without a usable animation, and the box a flipped frame
 * spans.
 */
#include "engine/Sprite.h"
#include "engine/SpriteAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Core::SmartPointer;
using Engine::Sprite;
using Engine::SpriteAnimation;

// An animation of count frames, each shown for delay, without a texture.
SmartPointer<SpriteAnimation> Frames(int count, float delay, const std::string& name = "")
{
    // Frames are value-initialised and only their delay is set, so every frame shares the same
    // column and row.
    std::vector<Engine::SpriteFrame> frames(static_cast<std::size_t>(count));
    for (Engine::SpriteFrame& frame : frames)
        frame.delay = delay;
    // The texture is left null, since Update and the bounding box never need pixels. The 16 x 8
    // size is what the geometry test measures.
    SmartPointer<SpriteAnimation> animation(new SpriteAnimation(nullptr, 16, 8, frames));
    animation->SetName(name);
    return animation;
}

SmartPointer<Sprite> Playing(SmartPointer<SpriteAnimation> animation)
{
    SmartPointer<Sprite> sprite(new Sprite({animation}));
    // The sprite is already playing, so the first Update of a case can advance it.
    sprite->Play(true);
    return sprite;
}

struct StepCase
{
    const char* name;
    int frames;
    float delay;
    int loopStart;
    int loopEnd;
    bool loop;
    float speed;
    float dt;
    // After each step.
    std::vector<int> frameAfter;
    // frameAfter and endAfter hold one entry per Update call. The step loop reads endAfter by
    // frameAfter's index, so the two vectors must be the same length.
    std::vector<bool> endAfter;
    bool playingAtEnd;
};

TEST(SpriteAnimate, StepTable)
{
    const std::vector<bool> never(8, false);
    // Rows with delay 0 and dt 1 advance one frame per step. In "loop range 2..4" the sprite walks
    // 1, 2, 3, 4 and then wraps back to 2, and the end flag is raised on each wrapping step. "no
    // loop" stops on frame 2 and stops playing. Zero and negative speed never advance.
    const StepCase cases[] = {
        // The frame time reaches 1.2 > 1.0 at the fourth step; the excess is dropped.
        {"dt 0.3", 4, 1.0f, 0, 3, true, 1.0f, 0.3f, {0, 0, 0, 1, 1, 1, 1, 2}, never, true},
        // 1.0 is not less than 1.0.
        {"dt 1.0", 4, 1.0f, 0, 3, true, 1.0f, 1.0f, {0, 1, 1, 2, 2, 3, 3, 0},
         {false, false, false, false, false, false, false, true}, true},
        {"loop range 2..4", 6, 0.0f, 2, 4, true, 1.0f, 1.0f, {1, 2, 3, 4, 2, 3, 4, 2},
         {false, false, false, false, true, false, false, true}, true},
        {"no loop", 3, 0.0f, 0, 2, false, 1.0f, 1.0f, {1, 2, 2, 2}, {false, false, true, true}, false},
        {"speed 0", 3, 0.0f, 0, 2, true, 0.0f, 1.0f, {0, 0, 0}, {false, false, false}, true},
        {"negative speed", 3, 0.0f, 0, 2, true, -1.0f, 1.0f, {0, 0, 0}, {false, false, false}, true},
        // A loop range beyond the frames never leaves them.
        {"loop end past the frames", 4, 0.0f, 2, 10, true, 1.0f, 1.0f, {1, 2, 3, 2, 3, 2},
         {false, false, false, true, false, true}, true},
        {"loop start past the frames", 4, 0.0f, 9, 1, true, 1.0f, 1.0f, {1, 3, 3, 3},
         {false, true, true, true}, true},
        {"negative loop end", 4, 0.0f, 1, -5, true, 1.0f, 1.0f, {1, 1, 1}, {true, true, true}, true},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new animation and sprite, so no frame time or index carries over
        // between rows.
        SmartPointer<SpriteAnimation> animation = Frames(c.frames, c.delay);
        animation->SetLoopStartingFrame(c.loopStart);
        animation->SetLoopEndingFrame(c.loopEnd);
        SmartPointer<Sprite> sprite = Playing(animation);
        sprite->SetLoop(c.loop);
        sprite->SetAnimationSpeed(c.speed);
        for (std::size_t step = 0; step < c.frameAfter.size(); ++step) {
            sprite->Update(c.dt);
            EXPECT_EQ(sprite->GetCurrentFrameIndex(), c.frameAfter[step]) << "step " << step + 1;
            EXPECT_EQ(sprite->IsEndOfAnimation(), c.endAfter[step]) << "step " << step + 1;
        }
        EXPECT_EQ(sprite->IsPlaying(), c.playingAtEnd);
    }
}

TEST(SpriteAnimate, NewAnimationLoopsOverAllFrames)
{
    // With zero frames the loop end is clamped to 0 rather than going below it.
    EXPECT_EQ(Frames(5, 1.0f)->GetLoopEndingFrame(), 4);
    EXPECT_EQ(Frames(0, 1.0f)->GetLoopEndingFrame(), 0);
    EXPECT_EQ(Frames(5, 1.0f)->GetLoopStartingFrame(), 0);
}

TEST(SpritePlayback, PlayRestartsAFinishedAnimationAndResumesAPausedOne)
{
    // Three steps with no loop reach the last frame and stop, as in the "no loop" row. Play(true)
    // then restarts from frame 0.
    SmartPointer<Sprite> sprite = Playing(Frames(3, 0.0f));
    sprite->SetLoop(false);
    for (int i = 0; i < 3; ++i)
        sprite->Update(1.0f);
    ASSERT_EQ(sprite->GetCurrentFrameIndex(), 2);
    ASSERT_FALSE(sprite->IsPlaying());
    sprite->Play(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
    EXPECT_TRUE(sprite->IsPlaying());

    sprite->Update(1.0f);
    // Pause stops the next Update from advancing past frame 1. Play(true) afterwards resumes at 1
    // rather than rewinding.
    sprite->Pause();
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_TRUE(sprite->IsPaused());
    sprite->Update(1.0f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1);
    sprite->Play(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1);
    EXPECT_FALSE(sprite->IsPaused());
}

TEST(SpritePlayback, StopRewindsButKeepsTheFrameTime)
{
    // After one 0.5 step on frame 2 with a delay of 1, the frame time is 0.5. Play(false) rewinds
    // to frame 0 but keeps that time, and leaves the sprite neither playing nor paused.
    SmartPointer<Sprite> sprite = Playing(Frames(3, 1.0f));
    sprite->SetCurrentFrameIndex(2, false);
    sprite->Update(0.5f);
    sprite->Play(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
    EXPECT_FLOAT_EQ(sprite->GetFrameTime(), 0.5f);
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_FALSE(sprite->IsPaused());
}

TEST(SpritePlayback, AnimationSelection)
{
    SmartPointer<SpriteAnimation> walk = Frames(3, 1.0f, "walk");
    SmartPointer<SpriteAnimation> empty = Frames(0, 1.0f, "empty");
    SmartPointer<SpriteAnimation> jump = Frames(2, 1.0f, "jump");
    SmartPointer<Sprite> sprite(new Sprite({walk, empty, jump}));
    sprite->Play(true);
    // This builds up 0.4 of frame time on walk, so the switch below can be seen to clear it.
    sprite->Update(0.4f);

    sprite->SetCurrentAnimationName("jump", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 2);
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "jump");
    EXPECT_FLOAT_EQ(sprite->GetFrameTime(), 0.0f);

    // Frame 1 of jump and 0.25 of frame time are set up so the frameless switch can be seen to
    // keep both.
    sprite->SetCurrentFrameIndex(1, false);
    sprite->Update(0.25f);
    // A frameless animation changes only the index.
    sprite->SetCurrentAnimationIndex(1, false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1);
    EXPECT_FLOAT_EQ(sprite->GetFrameTime(), 0.25f);

    // An unknown name selects animation 0.
    sprite->SetCurrentAnimationName("swim", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
    sprite->SetCurrentFrameIndex(2, false);
    sprite->SetCurrentAnimationName("swim", false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2);
    sprite->SetCurrentAnimationName("swim", true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);

    // Out of range: nothing.
    sprite->SetCurrentAnimationIndex(3, true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0);
    sprite->SetCurrentFrameIndex(3, true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);

    sprite->GoToLastFrame(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2);
    sprite->GoToFirstFrame(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
}

// The counter is global so the plain callback can reach it. It is reset after setup so that only
// the Update calls are counted.
int callbacks = 0;

void CountCallback(SmartPointer<Engine::Node>, float)
{
    ++callbacks;
}

TEST(SpritePlayback, SpriteWithoutAUsableAnimationOnlyRunsItsCallback)
{
    // One sprite has no animations and one has an animation without frames. Each must still call
    // its callback, keep frame 0, raise no end flag and span no area.
    SmartPointer<Sprite> none(new Sprite());
    SmartPointer<Sprite> frameless(new Sprite({Frames(0, 1.0f)}));
    for (Sprite* sprite : {none.Get(), frameless.Get()}) {
        sprite->SetUpdateCallback(&CountCallback);
        sprite->Play(true);
    }
    callbacks = 0;
    for (Sprite* sprite : {none.Get(), frameless.Get()}) {
        sprite->Update(1.0f);
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
        EXPECT_FALSE(sprite->IsEndOfAnimation());
        Math::BoundingBox box;
        sprite->GetWorldBoundingBox(box);
        for (const Math::Vector3D& corner : box.corners) {
            EXPECT_EQ(corner.x, 0.0f);
            EXPECT_EQ(corner.y, 0.0f);
        }
    }
    EXPECT_EQ(callbacks, 2);
}

TEST(SpriteGeometry, WorldBoxIsTheFrameUnderTheParentsMatrix)
{
    // There is no parent here, so the parent's matrix is the identity. The 16 x 8 frame gives
    // half-sizes of 8 and 4.
    SmartPointer<Sprite> sprite(new Sprite({Frames(1, 1.0f)}));
    sprite->SetFlipHorizontal(true);
    Math::BoundingBox box;
    sprite->GetWorldBoundingBox(box);
    // 16 x 8, mirrored: corner 0 (x+, y+) lands at x -8.
    EXPECT_FLOAT_EQ(box.corners[0].x, -8.0f);
    EXPECT_FLOAT_EQ(box.corners[0].y, 4.0f);
    // Corner 6 is the opposite x, y corner from corner 0, with the mirroring applied, and its z is
    // -1.
    EXPECT_FLOAT_EQ(box.corners[6].x, 8.0f);
    EXPECT_FLOAT_EQ(box.corners[6].y, -4.0f);
    EXPECT_FLOAT_EQ(box.corners[6].z, -1.0f);
}

} // namespace
