/*
 * Binds the engine's id-based API to Lua as the CollisionEngine table. Every row is a free
 * function taking the engine; it checks the argument count first and returns nothing when
 * arguments are missing. Ids, layers and z values are read from the Lua stack, masked where they
 * are 8-bit, and answered through Results, which pushes values and reports how many. Templates
 * stamp out the repeated flag setters, getters and listings, each resolving its moving object or
 * layer from the first argument.
 */
#include "collision/CollisionEngine.h"

#include "collision/CollisionScriptRows.h"
#include "collision/DynamicObject.h"
#include "collision/EngineSettings.h"

namespace Collision2D {

namespace {

using Core::Script::Function;
using Core::Script::MethodRow;
using Math::ScriptRows::Results;
using Self = CollisionEngine;

// Rows that take arguments answer nothing and change nothing when given fewer
// than they need.
bool HasArguments(lua_State* state, int count)
{
    // With too few arguments a row returns no results, instead of letting a luaL_check call raise
    // a Lua error for the missing one.
    return lua_gettop(state) >= count;
}

// The moving object an id argument names, or null.
DynamicObject* DynamicObjectArgument(lua_State* state, Self& self)
{
    // Argument 1 is always the id; ids of anything but a moving object give null.
    return self.GetDynamicObject(Int32Argument(state, 1));
}

// Layer arguments are taken modulo 256.
CollisionLayer* LayerArgument(lua_State* state, Self& self)
{
    // luaL_checkinteger raises a Lua error for a non-integer; masking then maps 257 to layer 1 and
    // -1 to 255.
    return self.GetLayer(static_cast<std::int32_t>(luaL_checkinteger(state, 1) & 0xFF));
}

int SetMaximumInterpolationValue(lua_State* state, Self&)
{
    if (!HasArguments(state, 1))
        return 0;
    // Values that IsValidMaximumInterpolationValue rejects are dropped without notice, keeping the
    // previous bound.
    const lua_Integer value = luaL_checkinteger(state, 1);
    if (IsValidMaximumInterpolationValue(value))
        MaximumInterpolationValue = static_cast<std::int32_t>(value);
    return 0;
}

int GetMaximumInterpolationValue(lua_State* state, Self&)
{
    return Results(state).Code(MaximumInterpolationValue).Count();
}

int ObjectInCollision(lua_State* state, Self& self)
{
    if (!HasArguments(state, 1))
        return 0;
    return Results(state).Boolean(self.ObjectInCollision(Int32Argument(state, 1))).Count();
}

int SetObjectZCollision(lua_State* state, Self& self)
{
    if (!HasArguments(state, 2))
        return 0;
    // Masking keeps the low byte: 300 becomes 44 and -1 becomes 255.
    const auto z = static_cast<std::uint8_t>(luaL_checkinteger(state, 2) & 0xFF);
    return Results(state).Code(self.SetObjectZCollision(Int32Argument(state, 1), z)).Count();
}

int GetObjectZCollision(lua_State* state, Self& self)
{
    if (!HasArguments(state, 1))
        return 0;
    return Results(state).Code(self.GetObjectZCollision(Int32Argument(state, 1))).Count();
}

// Arguments are id, z and flag; the flag may be any Lua value, and a truthy one sets 1.
int SetDynamicObjectCanCollid(lua_State* state, Self& self)
{
    if (!HasArguments(state, 3))
        return 0;
    if (DynamicObject* object = DynamicObjectArgument(state, self))
        object->SetCanCollid(static_cast<std::int32_t>(luaL_checkinteger(state, 2) & 0xFF), lua_toboolean(state, 3) ? 1 : 0);
    return 0;
}

int GetDynamicObjectCanCollid(lua_State* state, Self& self)
{
    if (!HasArguments(state, 2))
        return 0;
    const DynamicObject* object = DynamicObjectArgument(state, self);
    const auto z = static_cast<std::int32_t>(luaL_checkinteger(state, 2) & 0xFF);
    // Once both arguments are present, an unknown id answers false rather than nothing.
    return Results(state).Boolean(object && object->GetCanCollid(z) != 0).Count();
}

// A flag setter of a moving object by id; needs every argument unless a
// missing flag is allowed to mean false.
template <void (*Apply)(DynamicObject&, bool), bool FlagOptional = false>
int SetFlag(lua_State* state, Self& self)
{
    if (!HasArguments(state, FlagOptional ? 1 : 2))
        return 0;
    if (DynamicObject* object = DynamicObjectArgument(state, self))
        Apply(*object, lua_toboolean(state, 2) != 0);
    return 0;
}

// A getter of a moving object by id; false (0) for other ids.
template <auto Read>
int GetValue(lua_State* state, Self& self)
{
    if (!HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicObjectArgument(state, self);
    // decltype(Read(*object)) is only used for its type, so for an unknown id the result is a
    // value-initialized false or zero of the getter's return type.
    const auto value = object ? Read(*object) : decltype(Read(*object)){};
    // value is declared const auto, so a bool getter makes its type const bool; those push a Lua
    // boolean, and every other getter pushes a number.
    if constexpr (std::is_same_v<decltype(value), const bool>)
        return Results(state).Boolean(value).Count();
    else
        return Results(state).Number(value).Count();
}

void ApplyCollisionType(DynamicObject& object, bool geometry)
{
    // True selects collision type 1 and false selects 0. The getter row maps the type back through
    // != 0, so any nonzero type reads as true.
    object.SetCollisionType(geometry ? 1 : 0);
}

void ApplyUpdateOnIdle(DynamicObject& object, bool value)
{
    object.SetUpdateOnIdle(value);
}

void ApplyCheckingTileMap(DynamicObject& object, bool value)
{
    object.SetBoundingRectangleCheckingTileMap(value);
}

int SetDynamicObjectCollisionThickness(lua_State* state, Self& self)
{
    if (!HasArguments(state, 2))
        return 0;
    // The thickness is passed on as given, narrowed to float, with no range check here.
    if (DynamicObject* object = DynamicObjectArgument(state, self))
        object->SetCollisionThickness(static_cast<float>(luaL_checknumber(state, 2)));
    return 0;
}

// A listing row pushes whatever the given function pushes for the layer and returns that count; a
// layer index that names no layer gives no results.
template <int (*Push)(lua_State*, const CollisionLayer&)>
int LayerListing(lua_State* state, Self& self)
{
    if (!HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(state, self);
    return layer ? Push(state, *layer) : 0;
}

// Calls the given const counter member through a pointer-to-member and returns its value as a
// code.
template <std::int32_t (CollisionLayer::*Next)() const>
int LayerNumber(lua_State* state, Self& self)
{
    if (!HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(state, self);
    return layer ? Results(state).Code((layer->*Next)()).Count() : 0;
}

// Works like LayerListing but for the moving object the id names; the frame-local listings and the
// current ones share this shape.
template <int (*Push)(lua_State*, const DynamicObject&)>
int ObjectListing(lua_State* state, Self& self)
{
    if (!HasArguments(state, 1))
        return 0;
    const DynamicObject* object = DynamicObjectArgument(state, self);
    return object ? Push(state, *object) : 0;
}

int SetObjectBoundingRectangle(lua_State* state, Self& self)
{
    if (!HasArguments(state, 2))
        return 0;
    // If the second argument is not a KelRect object, the object is left unchanged.
    if (const KelRect* rectangle = Core::Script::ToObject<KelRect>(state, 2))
        self.SetObjectBoundingRectangle(Int32Argument(state, 1), *rectangle);
    return 0;
}

template <KelRect (CollisionEngine::*Getter)(std::int32_t) const>
int GetRectangle(lua_State* state, Self& self)
{
    if (!HasArguments(state, 1))
        return 0;
    // Unknown ids still push a result: the default KelRect the engine returns.
    return Results(state).Value((self.*Getter)(Int32Argument(state, 1))).Count();
}

// Row names are the exact method names scripts call; each row pairs a name with a free function
// taking the engine.
constexpr std::array kMethods{
    MethodRow{"SetMaximumInterpolationValue", Function<Self, &SetMaximumInterpolationValue>},
    MethodRow{"GetMaximumInterpolationValue", Function<Self, &GetMaximumInterpolationValue>},
    MethodRow{"ObjectInCollision", Function<Self, &ObjectInCollision>},
    MethodRow{"SetObjectZCollision", Function<Self, &SetObjectZCollision>},
    MethodRow{"GetObjectZCollision", Function<Self, &GetObjectZCollision>},
    MethodRow{"SetDynamicObjectCanCollid", Function<Self, &SetDynamicObjectCanCollid>},
    MethodRow{"GetDynamicObjectCanCollid", Function<Self, &GetDynamicObjectCanCollid>},
    MethodRow{"SetDynamicObjectCollisionType", Function<Self, &SetFlag<&ApplyCollisionType>>},
    MethodRow{"GetDynamicObjectCollisionType",
              Function<Self, &GetValue<[](const DynamicObject& o) { return o.GetCollisionType() != 0; }>>},
    MethodRow{"SetDynamicObjectUpdateOnIdle", Function<Self, &SetFlag<&ApplyUpdateOnIdle, true>>},
    MethodRow{"GetDynamicObjectUpdateOnIdle",
              Function<Self, &GetValue<[](const DynamicObject& o) { return o.GetUpdateOnIdle(); }>>},
    MethodRow{"SetDynamicObjectCollisionThickness", Function<Self, &SetDynamicObjectCollisionThickness>},
    MethodRow{"GetDynamicObjectCollisionThickness",
              Function<Self, &GetValue<[](const DynamicObject& o) { return o.GetCollisionThickness(); }>>},
    MethodRow{"SetDynamicObjectBoundingRectangleCheckingTileMap", Function<Self, &SetFlag<&ApplyCheckingTileMap>>},
    MethodRow{"GetDynamicObjectBoundingRectangleCheckingTileMap",
              Function<Self, &GetValue<[](const DynamicObject& o) { return o.GetBoundingRectangleCheckingTileMap(); }>>},
    MethodRow{"GetStaticLineSegments", Function<Self, &LayerListing<&PushStaticLineSegments>>},
    MethodRow{"GetStaticCircles", Function<Self, &LayerListing<&PushStaticCircles>>},
    MethodRow{"GetStaticLineSegmentsNumber", Function<Self, &LayerNumber<&CollisionLayer::GetLineSegmentsNumber>>},
    MethodRow{"GetStaticCirclesNumber", Function<Self, &LayerNumber<&CollisionLayer::GetCirclesNumber>>},
    MethodRow{"GetDynamicObjectLineSegments", Function<Self, &ObjectListing<&PushFrameLineSegments>>},
    MethodRow{"GetDynamicObjectCircles", Function<Self, &ObjectListing<&PushFrameCircles>>},
    MethodRow{"GetDynamicObjectHotSpots", Function<Self, &ObjectListing<&PushFrameHotSpots>>},
    MethodRow{"GetCurrentDynamicObjectLineSegments", Function<Self, &ObjectListing<&PushCurrentLineSegments>>},
    MethodRow{"GetCurrentDynamicObjectCircles", Function<Self, &ObjectListing<&PushCurrentCircles>>},
    MethodRow{"GetCurrentDynamicObjectHotSpots", Function<Self, &ObjectListing<&PushCurrentHotSpots>>},
    MethodRow{"SetObjectBoundingRectangle", Function<Self, &SetObjectBoundingRectangle>},
    MethodRow{"GetObjectBoundingRectangle", Function<Self, &GetRectangle<&Self::GetObjectBoundingRectangle>>},
    MethodRow{"GetCurrentObjectBoundingRectangle",
              Function<Self, &GetRectangle<&Self::GetCurrentObjectBoundingRectangle>>},
};

// There are no property rows, so scripts reach the engine only through these methods.
constexpr Core::Script::BindingTable kTable{"CollisionEngine", kMethods};

} // namespace

const Core::Script::BindingTable& CollisionEngine::GetScriptTable()
{
    return kTable;
}

void CollisionEngine::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
