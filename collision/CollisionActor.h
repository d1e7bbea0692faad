#pragma once

#include "core/Base.h"

#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

class CollisionAnimation;
class CollisionFrame;

// The collision description of an animated sprite: per animation, per frame,
// the frame's rectangle and shapes. The list does not own its animations.
class CollisionActor : public Core::Base
{
public:
    CollisionActor() = default;
    CollisionActor(const CollisionActor&) = delete;
    CollisionActor& operator=(const CollisionActor&) = delete;

    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    void AddCollisionAnimation(CollisionAnimation* animation) { animations.push_back(animation); }
    // Null for an index outside the list.
    CollisionAnimation* GetAnimation(int index) const;
    int GetAnimationCount() const { return static_cast<int>(animations.size()); }
    // Frame frameIndex of animation animationIndex; null when either index
    // names nothing.
    CollisionFrame* GetFrame(int animationIndex, int frameIndex) const;

    // The animation count, then per animation its frame count and frames.
    void Write(Core::File& file) const;
    // Appends the animations and frames it reads, which the caller then holds
    // like the rest of the tree; nothing is appended when the file fails.
    bool Read(Core::File& file);

    std::vector<CollisionAnimation*> animations;
};

// Deletes every frame, every animation, then the actor: what the holder of a
// tree built by code or read from a stream does when it lets go of it.
void DeleteCollisionActor(CollisionActor* actor);

} // namespace Collision2D
