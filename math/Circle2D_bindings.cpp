/*
 * Script rows for Circle2D: small adapters read Lua arguments, call the members and push the
 * results, and kMethods lists them in the order GetScriptTable exposes, the table PushToScript
 * gives each pushed copy.
 */
#include "math/Circle2D.h"

#include "math/ScriptRows.h"

namespace Math {

namespace {

using namespace ScriptRows;
using Core::Script::Function;
using Core::Script::MethodRow;

int GetRadius(lua_State* state, Circle2D& self)
{
    return Results(state).Number(self.radius).Count();
}

int SetRadius(lua_State* state, Circle2D& self)
{
    // With no argument the radius is unchanged, and a number IsFiniteFloat rejects is ignored as
    // well, so the radius only takes values it accepts.
    if (lua_gettop(state) >= 1) {
        const double radius = luaL_checknumber(state, 1);
        if (Core::Script::IsFiniteFloat(radius))
            self.radius = static_cast<float>(radius);
    }
    return 0;
}

// Against one circle, or a centre point and a radius: code and two points.
int ClassifyToCircle(lua_State* state, Circle2D& self)
{
    Circle2D other;
    // The other circle is either a Circle2D value or a point table followed by a radius number;
    // anything else returns no results.
    if (const Circle2D* circle = Argument<Circle2D>(state, 1))
        other = *circle;
    else if (lua_istable(state, 1))
        other = Circle2D(ToPoint(state, 1), Core::Script::ToFloat(luaL_checknumber(state, 2)));
    else
        return 0;
    Vector2D points[2];
    const int code = self.ClassifyToCircle(other, points);
    // Always three results, the code then both points, even when the code names one point or none.
    return Results(state).Code(code).Point(points[0]).Point(points[1]).Count();
}

using Self = Circle2D;

constexpr std::array kMethods{
    MethodRow{"GetCenter", Function<Self, &GetPoint<Self, &Self::center>>},
    MethodRow{"SetCenter", Function<Self, &SetPoint<Self, &Self::center>>},
    MethodRow{"GetRadius", Function<Self, &GetRadius>},
    MethodRow{"SetRadius", Function<Self, &SetRadius>},
    MethodRow{"ClassifyToCircle", Function<Self, &ClassifyToCircle>},
    MethodRow{"ClassifyToLineSegment",
              Function<Self, &CodeAndTwoPoints<Self, LineSegment2D, &Self::ClassifyToLineSegment>>},
};

constexpr Core::Script::BindingTable kTable{"Circle2D", kMethods};

} // namespace

const Core::Script::BindingTable& Circle2D::GetScriptTable()
{
    return kTable;
}

void Circle2D::PushToScript(lua_State* state) const
{
    Core::Script::PushValue(state, *this, kTable);
}

} // namespace Math
