/*
 * Exposes CollisionAnimation to scripts with one method, AddCollisionFrame, which appends a frame
 * pointer given by the script without taking ownership; PushToScript and GetScriptTable both use
 * the same constant table.
 */
#include "collision/CollisionAnimation.h"

#include "collision/CollisionFrame.h"
#include "core/ScriptBinding.h"

namespace Collision2D {

namespace {

using Core::Script::MethodRow;
using Core::Script::Set;

constexpr std::array kMethods{
    MethodRow{"AddCollisionFrame", Set<&CollisionAnimation::AddCollisionFrame>},
};

constexpr Core::Script::BindingTable kTable{"CollisionAnimation", kMethods};

} // namespace

const Core::Script::BindingTable& CollisionAnimation::GetScriptTable()
{
    return kTable;
}

void CollisionAnimation::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
