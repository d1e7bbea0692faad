#pragma once

// Row bodies shared by the script tables of the collision classes: the shape
// listings of a moving object (reached from the object and, by id, from the
// engine) and of a layer's statics. Each pushes one new array table (keys from
// 1), or nothing when the stack cannot grow.

#include "collision/FlipVariants.h"
#include "core/ScriptBinding.h"
#include "math/ScriptRows.h"

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Collision2D {

class CollisionLayer;
class DynamicObject;

// The current frame's own shape objects; nothing without a current frame.
int PushFrameLineSegments(lua_State* state, const DynamicObject& object);
int PushFrameCircles(lua_State* state, const DynamicObject& object);
int PushFrameHotSpots(lua_State* state, const DynamicObject& object);
// The current frame's shapes at the new pose, as values owned by the script
// ("LineSegment2D", "Circle2D") and points.
int PushCurrentLineSegments(lua_State* state, const DynamicObject& object);
int PushCurrentCircles(lua_State* state, const DynamicObject& object);
int PushCurrentHotSpots(lua_State* state, const DynamicObject& object);
// The layer's static shape objects in table order, empty entries skipped.
int PushStaticLineSegments(lua_State* state, const CollisionLayer& layer);
int PushStaticCircles(lua_State* state, const CollisionLayer& layer);

// A number argument truncated to an integer and taken as 32 bits, the way ids
// and user ids cross: 4294967295 and -1 give the same bits.
std::int32_t Int32Argument(lua_State* state, int position);

// Rows shared by the shape classes.
namespace ShapeRows {

// "SetUserId": the number truncated to an integer; "GetUserId": the id as an
// unsigned 32-bit number.
template <typename Shape>
int SetUserId(lua_State* state, Shape& self)
{
    if (lua_gettop(state) >= 1)
        self.SetUserId(static_cast<std::uint32_t>(Int32Argument(state, 1)));
    return 0;
}

template <typename Shape>
int GetUserId(lua_State* state, Shape& self)
{
    if (!lua_checkstack(state, 1))
        return 0;
    lua_pushnumber(state, static_cast<lua_Number>(self.GetUserId()));
    return 1;
}

// Pushes a geometry the shape owns as the shape's own part: what the script
// changes in it, the engine sees. Found afresh in the shape at every use, so
// it never outlives the shape.
template <typename Shape, auto Find>
int PushGeometryPart(lua_State* state, Shape& self)
{
    using Geometry = std::remove_pointer_t<decltype(Find(self))>;
    constexpr auto find = [](Core::Base& owner) { return Find(static_cast<Shape&>(owner)); };
    return Core::Script::PushPart<Geometry>(state, self, find, Geometry::GetScriptTable()) ? 1 : 0;
}

template <typename Shape, Flip F>
auto* FindVariant(Shape& self)
{
    return self.Get(F);
}

// Geometry properties of a frame shape: reading gives the variant itself (nil
// while it is unset); assigning copies the assigned geometry's values into
// the variant.
template <typename Shape, Flip F>
int GetVariant(lua_State* state, Shape& self)
{
    if (!self.Get(F)) {
        lua_pushnil(state);
        return 1;
    }
    return PushGeometryPart<Shape, &FindVariant<Shape, F>>(state, self);
}

template <typename Shape, Flip F>
int SetVariant(lua_State* state, Shape& self)
{
    using Geometry = std::remove_cvref_t<decltype(*self.Get(F))>;
    if (const Geometry* value = Core::Script::ToObject<Geometry>(state, 3))
        self.Set(F, *value);
    return 0;
}

template <typename Shape, Flip F>
constexpr Core::Script::PropertyRow VariantProperty(const char* name)
{
    return {name, Core::Script::PropertyFunction<Shape, &GetVariant<Shape, F>>,
            Core::Script::PropertyFunction<Shape, &SetVariant<Shape, F>>};
}

// The four geometry properties of a frame shape, in flip order.
template <typename Shape>
constexpr std::array<Core::Script::PropertyRow, 4> VariantProperties(const char* noFlip, const char* hvFlip,
                                                                     const char* hFlip, const char* vFlip)
{
    return {VariantProperty<Shape, Flip::NoFlip>(noFlip), VariantProperty<Shape, Flip::HVFlip>(hvFlip),
            VariantProperty<Shape, Flip::HFlip>(hFlip), VariantProperty<Shape, Flip::VFlip>(vFlip)};
}

// Rows of the static shapes. The geometry crosses as the static's own part;
// setting it copies the given geometry's values, creating the static's
// geometry when it has none.
template <typename Shape>
using StaticGeometry = std::remove_cvref_t<decltype(*std::declval<Shape&>().GetGeometry())>;

template <typename Shape>
int SetZCollision(lua_State* state, Shape& self)
{
    if (lua_gettop(state) >= 1)
        self.SetZCollision(static_cast<std::uint8_t>(luaL_checkinteger(state, 1) & 0xFF));
    return 0;
}

template <typename Shape>
int GetZCollision(lua_State* state, Shape& self)
{
    return Math::ScriptRows::Results(state).Code(self.GetZCollision()).Count();
}

template <typename Shape>
int GetSerialNumber(lua_State* state, Shape& self)
{
    return Math::ScriptRows::Results(state).Code(self.GetSerialNumber()).Count();
}

// Copies the geometry at position into the static; nothing for any other value.
template <typename Shape>
void TakeGeometry(lua_State* state, int position, Shape& self)
{
    if (const auto* geometry = Core::Script::ToObject<StaticGeometry<Shape>>(state, position))
        self.SetGeometryValues(*geometry);
}

template <typename Shape>
int SetGeometry(lua_State* state, Shape& self)
{
    TakeGeometry(state, 1, self);
    return 0;
}

template <typename Shape>
auto* FindGeometry(Shape& self)
{
    return self.GetGeometry();
}

// Nothing when the static has no geometry.
template <typename Shape>
int GetGeometry(lua_State* state, Shape& self)
{
    return self.GetGeometry() ? PushGeometryPart<Shape, &FindGeometry<Shape>>(state, self) : 0;
}

template <typename Shape>
int GetGeometryProperty(lua_State* state, Shape& self)
{
    if (GetGeometry(state, self) == 1)
        return 1;
    lua_pushnil(state);
    return 1;
}

template <typename Shape>
int SetGeometryProperty(lua_State* state, Shape& self)
{
    TakeGeometry(state, 3, self);
    return 0;
}

template <typename Shape>
constexpr std::array<Core::Script::PropertyRow, 1> GeometryProperty(const char* name)
{
    return {Core::Script::PropertyRow{name, Core::Script::PropertyFunction<Shape, &GetGeometryProperty<Shape>>,
                                      Core::Script::PropertyFunction<Shape, &SetGeometryProperty<Shape>>}};
}

// "SetZCollision", "Set<Geometry>", "Get<Geometry>", "GetId", "SetUserId",
// "GetUserId", "GetZ_Collision".
template <typename Shape>
constexpr std::array<Core::Script::MethodRow, 7> StaticMethods(const char* setGeometry, const char* getGeometry)
{
    using Core::Script::Function;
    using Core::Script::MethodRow;
    return {MethodRow{"SetZCollision", Function<Shape, &SetZCollision<Shape>>},
            MethodRow{setGeometry, Function<Shape, &SetGeometry<Shape>>},
            MethodRow{getGeometry, Function<Shape, &GetGeometry<Shape>>},
            MethodRow{"GetId", Function<Shape, &GetSerialNumber<Shape>>},
            MethodRow{"SetUserId", Function<Shape, &SetUserId<Shape>>},
            MethodRow{"GetUserId", Function<Shape, &GetUserId<Shape>>},
            MethodRow{"GetZ_Collision", Function<Shape, &GetZCollision<Shape>>}};
}

} // namespace ShapeRows

} // namespace Collision2D
