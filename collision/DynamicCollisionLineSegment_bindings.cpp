/*
 * Makes DynamicCollisionLineSegment usable from scripts. One constant table holds four
 * flip-variant properties and the user-id getter and setter. GetScriptTable returns it, and
 * PushToScript attaches it to each pushed object.
 */
#include "collision/DynamicCollisionLineSegment.h"

#include "collision/CollisionScriptRows.h"

namespace Collision2D {

namespace {

using Core::Script::Function;
using Core::Script::MethodRow;
using Self = DynamicCollisionLineSegment;

// The names follow the NoFlip, HVFlip, HFlip, VFlip order that the circle table also uses.
constexpr auto kProperties =
    ShapeRows::VariantProperties<Self>("lineSegmentNoFlip", "lineSegmentHVFlip", "lineSegmentHFlip",
                                        "lineSegmentVFlip");

constexpr std::array kMethods{
    MethodRow{"SetUserId", Function<Self, &ShapeRows::SetUserId<Self>>},
    MethodRow{"GetUserId", Function<Self, &ShapeRows::GetUserId<Self>>},
};

// The table is constexpr, so every push shares one table that exists before any object does.
constexpr Core::Script::BindingTable kTable{"DynamicCollisionLineSegment", kMethods, kProperties};

} // namespace

const Core::Script::BindingTable& DynamicCollisionLineSegment::GetScriptTable()
{
    return kTable;
}

void DynamicCollisionLineSegment::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
