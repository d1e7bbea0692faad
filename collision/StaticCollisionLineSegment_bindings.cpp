/*
 * Builds the script binding table for static line segments from the shared shape rows, with a
 * property named "lineSegment" and methods SetLineSegment and GetLineSegment. Objects are pushed
 * with this table.
 */
#include "collision/StaticCollisionLineSegment.h"

#include "collision/CollisionScriptRows.h"

namespace Collision2D {

namespace {

using Self = StaticCollisionLineSegment;

constexpr auto kProperties = ShapeRows::GeometryProperty<Self>("lineSegment");
constexpr auto kMethods = ShapeRows::StaticMethods<Self>("SetLineSegment", "GetLineSegment");

constexpr Core::Script::BindingTable kTable{"StaticCollisionLineSegment", kMethods, kProperties};

} // namespace

const Core::Script::BindingTable& StaticCollisionLineSegment::GetScriptTable()
{
    return kTable;
}

void StaticCollisionLineSegment::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
