/*
 * Builds the script binding table for static circles from the shared shape rows, with a property
 * named "circle" and methods SetCircle and GetCircle. Objects are pushed with this table.
 */
#include "collision/StaticCollisionCircle.h"

#include "collision/CollisionScriptRows.h"

namespace Collision2D {

namespace {

using Self = StaticCollisionCircle;

constexpr auto kProperties = ShapeRows::GeometryProperty<Self>("circle");
constexpr auto kMethods = ShapeRows::StaticMethods<Self>("SetCircle", "GetCircle");

constexpr Core::Script::BindingTable kTable{"StaticCollisionCircle", kMethods, kProperties};

} // namespace

const Core::Script::BindingTable& StaticCollisionCircle::GetScriptTable()
{
    return kTable;
}

void StaticCollisionCircle::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
