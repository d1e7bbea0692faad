#pragma once

#include "core/Base.h"

#include <vector>

namespace Collision2D {

class CollisionFrame;

// The frames of one sprite animation, in order. The list does not own them:
// the holder of the actor tree deletes frames, animations, then the actor.
class CollisionAnimation : public Core::Base
{
public:
    CollisionAnimation() = default;
    CollisionAnimation(const CollisionAnimation&) = delete;
    CollisionAnimation& operator=(const CollisionAnimation&) = delete;

    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    void AddCollisionFrame(CollisionFrame* frame) { frames.push_back(frame); }
    // Null for an index outside the list.
    CollisionFrame* GetFrame(int index) const;
    int GetFrameCount() const { return static_cast<int>(frames.size()); }

    std::vector<CollisionFrame*> frames;
};

} // namespace Collision2D
