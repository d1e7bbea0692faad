/*
 * Binds Ray2D to the script: each row of kMethods pairs a script name with a body that takes the
 * Lua state and the ray, most of them shared templates from ScriptRows and three written here.
 * kTable names the rows "Ray2D", and both GetScriptTable and PushToScript hand out that same
 * table, so every pushed copy answers to these rows. Results go out in a fixed order and scripts
 * read them by position.
 */
#include "math/Ray2D.h"

#include "math/Line2D.h"
#include "math/ScriptRows.h"

namespace Math {

namespace {

using namespace ScriptRows;
using Core::Script::Function;
using Core::Script::MethodRow;

// Without an argument the direction becomes (0, 0).
int SetDirection(lua_State* state, Ray2D& self)
{
    // StoreFinite keeps the old direction when either component is NaN or infinite.
    StoreFinite(self.direction, ToVector(state, 1));
    return 0;
}

// Code, point, segment and ray.
int ClassifyToRay(lua_State* state, Ray2D& self)
{
    // A missing argument, or one of another class, returns before classifying, so the script gets
    // no results.
    const Ray2D* other = Argument<Ray2D>(state, 1);
    if (!other)
        return 0;
    // Defaults are pushed for the slots the result code does not name, because ClassifyToRay
    // leaves those untouched. The script therefore always receives four results.
    Vector2D point;
    LineSegment2D segment;
    Ray2D ray;
    const int code = self.ClassifyToRay(*other, point, segment, ray);
    // Count gives 4, or 0 when any push failed.
    return Results(state).Code(code).Point(point).Value(segment).Value(ray).Count();
}

// The segment's classification against this ray.
int ClassifyToLineSegment(lua_State* state, Ray2D& self)
{
    const LineSegment2D* segment = Argument<LineSegment2D>(state, 1);
    if (!segment)
        return 0;
    // The segment is classified against this ray, giving code, point and overlap segment.
    return SegmentToRayResults(state, *segment, self);
}

using Self = Ray2D;

// Compared picks the result kind from the return type: booleans for Perpendicular and Parallel, a
// number for AngleBetween. ClassifyToLine runs Line2D::ClassifyToRay with this ray as its
// argument.
constexpr std::array kMethods{
    MethodRow{"GetOrigin", Function<Self, &GetPoint<Self, &Self::origin>>},
    MethodRow{"SetOrigin", Function<Self, &SetPoint<Self, &Self::origin>>},
    MethodRow{"GetDirection", Function<Self, &GetVector<Self, &Self::direction>>},
    MethodRow{"SetDirection", Function<Self, &SetDirection>},
    MethodRow{"ClassifyToRay", Function<Self, &ClassifyToRay>},
    MethodRow{"Perpendicular", Function<Self, &Compared<Self, &Self::Perpendicular>>},
    MethodRow{"Parallel", Function<Self, &Compared<Self, &Self::Parallel>>},
    MethodRow{"AngleBetween", Function<Self, &Compared<Self, &Self::AngleBetween>>},
    MethodRow{"ClassifyToCircle", Function<Self, &CodeAndTwoPoints<Self, Circle2D, &Self::ClassifyToCircle>>},
    MethodRow{"Tangent", Function<Self, &Tangent<Self, &Self::Tangent>>},
    MethodRow{"ClassifyToLineSegment", Function<Self, &ClassifyToLineSegment>},
    MethodRow{"ClassifyToLine", Function<Self, &CodeAndPointOfArgument<Self, Line2D, &Line2D::ClassifyToRay>>},
};

constexpr Core::Script::BindingTable kTable{"Ray2D", kMethods};

} // namespace

const Core::Script::BindingTable& Ray2D::GetScriptTable()
{
    return kTable;
}

void Ray2D::PushToScript(lua_State* state) const
{
    // kTable gives the copy its "Ray2D" metatable and rows.
    Core::Script::PushValue(state, *this, kTable);
}

} // namespace Math
