/*
 * Looks up, stores and reloads an actor's tree of animations and frames. Write emits the animation
 * count, then per animation its frame count and each frame's own record. Read parses that same
 * layout into temporary owned frames, and only after the whole stream has passed does it hand the
 * raw pointers to new animations appended to the actor. DeleteCollisionActor is the matching
 * teardown for a tree whose lists do not own their members.
 */
#include "collision/CollisionActor.h"

#include "collision/CollisionAnimation.h"
#include "collision/CollisionFrame.h"
#include "core/File.h"

#include <cstdint>
#include <memory>

namespace Collision2D {

namespace {

// One animation being read, owning its frames until the whole actor passed.
struct ReadAnimation
{
    // unique_ptr frees every frame already read if a later read fails, so a failed Read leaks
    // nothing and appends nothing.
    std::vector<std::unique_ptr<CollisionFrame>> frames;
};

} // namespace

CollisionAnimation* CollisionActor::GetAnimation(int index) const
{
    if (index < 0 || index >= GetAnimationCount())
        return nullptr;
    return animations[static_cast<std::size_t>(index)];
}

CollisionFrame* CollisionActor::GetFrame(int animationIndex, int frameIndex) const
{
    const CollisionAnimation* animation = GetAnimation(animationIndex);
    return animation ? animation->GetFrame(frameIndex) : nullptr;
}

void CollisionActor::Write(Core::File& file) const
{
    file.WriteInt32(GetAnimationCount());
    for (const CollisionAnimation* animation : animations) {
        file.WriteInt32(animation->GetFrameCount());
        for (const CollisionFrame* frame : animation->frames)
            frame->Write(file);
    }
}

bool CollisionActor::Read(Core::File& file)
{
    std::int32_t animationCount = 0;
    if (!file.ReadInt32(animationCount))
        return false;
    // Each stored animation holds at least its frame count.
    if (animationCount < 0) {
        file.MarkFailed();
        return false;
    }
    // Four bytes is the smallest animation record, just its frame count. The count and that size
    // go to CheckCount before a vector of that length is allocated.
    if (!file.CheckCount(animationCount, 4))
        return false;
    std::vector<ReadAnimation> read(static_cast<std::size_t>(animationCount));
    for (ReadAnimation& animation : read) {
        std::int32_t frameCount = 0;
        if (!file.ReadInt32(frameCount))
            return false;
        if (frameCount < 0) {
            file.MarkFailed();
            return false;
        }
        if (!file.CheckCount(frameCount, CollisionFrame::kMinStreamSize))
            return false;
        animation.frames.reserve(static_cast<std::size_t>(frameCount));
        for (std::int32_t i = 0; i < frameCount; ++i) {
            auto frame = std::make_unique<CollisionFrame>();
            if (!frame->Read(file))
                return false;
            animation.frames.push_back(std::move(frame));
        }
    }
    // Ownership moves to the raw-pointer lists only here, once every frame of every animation has
    // been read.
    for (ReadAnimation& readAnimation : read) {
        auto* animation = new CollisionAnimation();
        for (auto& frame : readAnimation.frames)
            animation->AddCollisionFrame(frame.release());
        AddCollisionAnimation(animation);
    }
    return true;
}

void DeleteCollisionActor(CollisionActor* actor)
{
    if (!actor)
        return;
    // Frames go first because each animation's frame list is what finds them; deleting an
    // animation first would lose them.
    for (CollisionAnimation* animation : actor->animations) {
        for (CollisionFrame* frame : animation->frames)
            delete frame;
    }
    for (CollisionAnimation* animation : actor->animations)
        delete animation;
    delete actor;
}

} // namespace Collision2D
