/*
 * Makes DynamicCollisionCircle usable from scripts. It builds one constant binding table with four
 * flip-variant properties and the SetUserId/GetUserId methods. GetScriptTable hands that table
 * out, and PushToScript attaches it to the pushed object.
 */
#include "collision/DynamicCollisionCircle.h"

#include "collision/CollisionScriptRows.h"

namespace Collision2D {

namespace {

using Core::Script::Function;
using Core::Script::MethodRow;
using Self = DynamicCollisionCircle;

// The four names are given in NoFlip, HVFlip, HFlip, VFlip order, the order the rows helper takes
// them in.
constexpr auto kProperties =
    ShapeRows::VariantProperties<Self>("circleNoFlip", "circleHVFlip", "circleHFlip", "circleVFlip");

constexpr std::array kMethods{
    MethodRow{"SetUserId", Function<Self, &ShapeRows::SetUserId<Self>>},
    MethodRow{"GetUserId", Function<Self, &ShapeRows::GetUserId<Self>>},
};

constexpr Core::Script::BindingTable kTable{"DynamicCollisionCircle", kMethods, kProperties};

} // namespace

const Core::Script::BindingTable& DynamicCollisionCircle::GetScriptTable()
{
    return kTable;
}

void DynamicCollisionCircle::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
