/*
 * Exposes DynamicObject to Lua as the script type "DynamicObject" through a table of named method
 * rows. Each Function row wraps a small adapter that reads arguments from the Lua stack, calls the
 * object, and returns how many values it pushed: zero for setters, and the Results count for
 * getters. Several adapters return early instead of raising an error when arguments are too few.
 * Even so, luaL_checkinteger still raises a Lua error for a non-integer argument. GetScriptTable
 * hands the shared table out, and PushToScript binds an object to it.
 */
#include "collision/DynamicObject.h"

#include "collision/CollisionActor.h"
#include "collision/CollisionFrame.h"
#include "collision/CollisionScriptRows.h"
#include "core/ScriptBinding.h"
#include "math/ScriptRows.h"

namespace Collision2D {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::Set;
using Math::ScriptRows::Results;
using Math::ScriptRows::ToPoint;
using Self = DynamicObject;

// With no argument nothing changes. Otherwise only the low byte of the integer is kept, so 257
// becomes 1 and -1 becomes 255.
int SetZCollision(lua_State* state, Self& self)
{
    if (lua_gettop(state) >= 1)
        self.SetZCollision(static_cast<std::uint8_t>(luaL_checkinteger(state, 1) & 0xFF));
    return 0;
}

// The point is the last argument.
template <void (Self::*Setter)(const Math::Vector2D&)>
int SetPoint(lua_State* state, Self& self)
{
    // With no arguments at all the setter is not called.
    const int count = lua_gettop(state);
    if (count >= 1)
        (self.*Setter)(ToPoint(state, count));
    return 0;
}

// (actor [, animation [, frame]]).
int AddCollisionData(lua_State* state, Self& self)
{
    // When the first argument yields no CollisionActor, the call is ignored without an error.
    CollisionActor* actor = Core::Script::ToObject<CollisionActor>(state, 1);
    if (!actor)
        return 0;
    const int count = lua_gettop(state);
    // A missing animation or frame defaults to 0, so (actor) behaves like (actor, 0, 0).
    const auto animation = count >= 2 ? static_cast<std::int32_t>(luaL_checkinteger(state, 2)) : 0;
    const auto frame = count >= 3 ? static_cast<std::int32_t>(luaL_checkinteger(state, 3)) : 0;
    self.AddCollisionData(actor, animation, frame);
    return 0;
}

// Changes the shared frame for every object showing it; nothing without one.
int SetBoundingRectangle(lua_State* state, Self& self)
{
    const KelRect* rectangle = Core::Script::ToObject<KelRect>(state, 1);
    if (!rectangle || !self.currentFrame)
        return 0;
    // The second argument is the flag passed to the frame. When only the rectangle is given, the
    // flag is true; otherwise the truthiness of the second argument decides it.
    self.currentFrame->SetBoundingRectangle(*rectangle, lua_gettop(state) == 1 || lua_toboolean(state, 2) != 0);
    return 0;
}

int SetCollisionType(lua_State* state, Self& self)
{
    // Any truthy first argument maps to 1. Anything else maps to 0, including a missing argument.
    self.SetCollisionType(lua_toboolean(state, 1) != 0 ? 1 : 0);
    return 0;
}

int SetCanCollid(lua_State* state, Self& self)
{
    // Both the index and the flag are required. The index keeps only its low byte, as in
    // SetZCollision.
    if (lua_gettop(state) >= 2)
        self.SetCanCollid(static_cast<std::int32_t>(luaL_checkinteger(state, 1) & 0xFF), lua_toboolean(state, 2) ? 1 : 0);
    return 0;
}

int SetCollisionActor(lua_State* state, Self& self)
{
    CollisionActor* actor = Core::Script::ToObject<CollisionActor>(state, 1);
    // Animation and frame are both required here, unlike AddCollisionData, which defaults them to
    // 0.
    if (!actor || lua_gettop(state) < 3)
        return 0;
    self.SetCollisionActor(actor, static_cast<std::int32_t>(luaL_checkinteger(state, 2)),
                           static_cast<std::int32_t>(luaL_checkinteger(state, 3)));
    return 0;
}

int SetCurrentCollisionFrame(lua_State* state, Self& self)
{
    // All four arguments must be present. The first two are read as integers and the last two as
    // booleans.
    if (lua_gettop(state) < 4)
        return 0;
    self.SetCurrentCollisionFrame(static_cast<std::int32_t>(luaL_checkinteger(state, 1)),
                                  static_cast<std::int32_t>(luaL_checkinteger(state, 2)), lua_toboolean(state, 3) != 0,
                                  lua_toboolean(state, 4) != 0);
    return 0;
}

int GetCurrentHotSpot(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    // Without an index nothing is returned. Otherwise the hot spot is pushed as a point, and the
    // count of pushed values is returned.
    return Results(state).Point(self.GetCurrentHotSpot(static_cast<std::int32_t>(luaL_checkinteger(state, 1)))).Count();
}

// Shared by GetBoundingRectangle and GetCurrentBoundingRectangle, which differ only in the member
// getter plugged in.
template <KelRect (Self::*Getter)() const>
int GetRectangle(lua_State* state, Self& self)
{
    return Results(state).Value((self.*Getter)()).Count();
}

int GetCanCollid(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    // The integer result becomes a Lua boolean: any nonzero value is true.
    return Results(state).Boolean(self.GetCanCollid(static_cast<std::int32_t>(luaL_checkinteger(state, 1))) != 0).Count();
}

// Adapts the Push functions, which take a const object and return their own result count, to the
// adapter signature Function expects.
template <int (*Push)(lua_State*, const DynamicObject&)>
int Listing(lua_State* state, Self& self)
{
    return Push(state, self);
}

// Row names are what scripts call. Set and Call rows bind members directly, while Function rows go
// through the adapters above.
constexpr std::array kMethods{
    MethodRow{"SetZCollision", Function<Self, &SetZCollision>},
    MethodRow{"SetPosition", Function<Self, &SetPoint<&Self::SetPosition>>},
    MethodRow{"SetOldPosition", Function<Self, &SetPoint<&Self::SetOldPosition>>},
    MethodRow{"SetOrientation", Set<&Self::SetOrientation>},
    MethodRow{"SetOldOrientation", Set<&Self::SetOldOrientation>},
    MethodRow{"SetUpdateOnIdle", Set<&Self::SetUpdateOnIdle>},
    MethodRow{"AddCollisionData", Function<Self, &AddCollisionData>},
    MethodRow{"SetBoundingRectangle", Function<Self, &SetBoundingRectangle>},
    MethodRow{"SetCollisionType", Function<Self, &SetCollisionType>},
    MethodRow{"SetCanCollid", Function<Self, &SetCanCollid>},
    MethodRow{"SetCollisionActor", Function<Self, &SetCollisionActor>},
    MethodRow{"SetCurrentCollisionFrame", Function<Self, &SetCurrentCollisionFrame>},
    MethodRow{"SetCollisionThickness", Set<&Self::SetCollisionThickness>},
    MethodRow{"SetBoundingRectangleCheckingTileMap", Set<&Self::SetBoundingRectangleCheckingTileMap>},
    MethodRow{"GetCurrentHotSpot", Function<Self, &GetCurrentHotSpot>},
    MethodRow{"GetBoundingRectangle", Function<Self, &GetRectangle<&Self::GetBoundingRectangle>>},
    MethodRow{"GetBoundingRectangleCheckingTileMap", Call<&Self::GetBoundingRectangleCheckingTileMap>},
    MethodRow{"GetCanCollid", Function<Self, &GetCanCollid>},
    MethodRow{"GetCircles", Function<Self, &Listing<&PushFrameCircles>>},
    MethodRow{"GetCurrentBoundingRectangle", Function<Self, &GetRectangle<&Self::GetCurrentBoundingRectangle>>},
    MethodRow{"GetCurrentCircles", Function<Self, &Listing<&PushCurrentCircles>>},
    MethodRow{"GetCurrentHotSpots", Function<Self, &Listing<&PushCurrentHotSpots>>},
    MethodRow{"GetCurrentLineSegments", Function<Self, &Listing<&PushCurrentLineSegments>>},
    MethodRow{"GetHotSpots", Function<Self, &Listing<&PushFrameHotSpots>>},
    MethodRow{"GetLineSegments", Function<Self, &Listing<&PushFrameLineSegments>>},
};

// The name given here is the type name scripts see for these objects.
constexpr Core::Script::BindingTable kTable{"DynamicObject", kMethods};

} // namespace

const Core::Script::BindingTable& DynamicObject::GetScriptTable()
{
    return kTable;
}

void DynamicObject::PushToScript(lua_State* state)
{
    // The object is pushed together with kTable, so scripts reach exactly the rows listed above.
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
