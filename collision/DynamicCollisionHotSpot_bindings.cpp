/*
 * Exposes a hot spot's four flip variants to scripts as eight methods: a getter and a setter for
 * each variant. Each method is one template instantiated with a fixed Flip, so the variant is
 * chosen at compile time rather than by a script argument. The table has no property rows.
 */
#include "collision/DynamicCollisionHotSpot.h"

#include "collision/CollisionScriptRows.h"

namespace Collision2D {

namespace {

using Core::Script::Function;
using Core::Script::MethodRow;
using Math::ScriptRows::Results;
using Self = DynamicCollisionHotSpot;

// A new Point2D of the variant; (0, 0) while it is unset.
template <Flip F>
int GetHotSpot(lua_State* state, Self& self)
{
    // Get returns null for a variant that was never set, so the point is checked before it is
    // copied.
    const Math::Vector2D* point = self.GetHotSpot(F);
    // Count() gives the number of values pushed, which is the script function's result count.
    return Results(state).Point(point ? *point : Math::Vector2D()).Count();
}

template <Flip F>
int SetHotSpot(lua_State* state, Self& self)
{
    // Called with no argument, the setter leaves the variant unchanged; it never pushes a result.
    if (lua_gettop(state) >= 1)
        self.SetHotSpot(F, Math::ScriptRows::ToPoint(state, 1));
    return 0;
}

// Each name's suffix matches the Flip its template is instantiated with, for example
// GetHotSpotHFlip reads Flip::HFlip.
constexpr std::array kMethods{
    MethodRow{"GetHotSpotNoFlip", Function<Self, &GetHotSpot<Flip::NoFlip>>},
    MethodRow{"GetHotSpotHVFlip", Function<Self, &GetHotSpot<Flip::HVFlip>>},
    MethodRow{"GetHotSpotHFlip", Function<Self, &GetHotSpot<Flip::HFlip>>},
    MethodRow{"GetHotSpotVFlip", Function<Self, &GetHotSpot<Flip::VFlip>>},
    MethodRow{"SetHotSpotNoFlip", Function<Self, &SetHotSpot<Flip::NoFlip>>},
    MethodRow{"SetHotSpotHVFlip", Function<Self, &SetHotSpot<Flip::HVFlip>>},
    MethodRow{"SetHotSpotHFlip", Function<Self, &SetHotSpot<Flip::HFlip>>},
    MethodRow{"SetHotSpotVFlip", Function<Self, &SetHotSpot<Flip::VFlip>>},
};

// Unlike the shape tables, this one has methods only: the points are reached through calls, not
// properties.
constexpr Core::Script::BindingTable kTable{"DynamicCollisionHotSpot", kMethods};

} // namespace

const Core::Script::BindingTable& DynamicCollisionHotSpot::GetScriptTable()
{
    return kTable;
}

void DynamicCollisionHotSpot::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
