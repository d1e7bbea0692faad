/*
 * Exposes CollisionActor to scripts as CollisionActor with one method, AddCollisionAnimation,
 * which appends an animation pointer given by the script; PushToScript and GetScriptTable share
 * the one constant table.
 */
#include "collision/CollisionActor.h"

#include "collision/CollisionAnimation.h"
#include "core/ScriptBinding.h"

namespace Collision2D {

namespace {

using Core::Script::MethodRow;
using Core::Script::Set;

constexpr std::array kMethods{
    MethodRow{"AddCollisionAnimation", Set<&CollisionActor::AddCollisionAnimation>},
};

constexpr Core::Script::BindingTable kTable{"CollisionActor", kMethods};

} // namespace

const Core::Script::BindingTable& CollisionActor::GetScriptTable()
{
    return kTable;
}

void CollisionActor::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
