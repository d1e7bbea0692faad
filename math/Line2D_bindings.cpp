/*
 * Script rows for Line2D in the order GetScriptTable exposes: generic ScriptRows adapters wrap the
 * members, SetDirection is written out, and the ClassifyToLineSegment row uses the segment's own
 * LineSegment2D::ClassifyToLine, so Line2D needs no member for it.
 */
#include "math/Line2D.h"

#include "math/Ray2D.h"
#include "math/ScriptRows.h"

namespace Math {

namespace {

using namespace ScriptRows;
using Core::Script::Function;
using Core::Script::MethodRow;

// Without an argument the direction stays as it is.
int SetDirection(lua_State* state, Line2D& self)
{
    // Returns no results in every case; an argument's vector reaches the field only through
    // StoreFinite.
    if (lua_gettop(state) >= 1)
        StoreFinite(self.direction, ToVector(state, 1));
    return 0;
}

using Self = Line2D;

// Row order is the table order scripts see; the AngleBetween row yields degrees, as
// Line2D::AngleBetween calls the degree version.
constexpr std::array kMethods{
    MethodRow{"GetPoint", Function<Self, &GetPoint<Self, &Self::point>>},
    MethodRow{"SetPoint", Function<Self, &SetPoint<Self, &Self::point>>},
    MethodRow{"GetDirection", Function<Self, &GetVector<Self, &Self::direction>>},
    MethodRow{"SetDirection", Function<Self, &SetDirection>},
    MethodRow{"ClassifyToLine", Function<Self, &CodeAndPoint<Self, Line2D, &Self::ClassifyToLine>>},
    MethodRow{"Perpendicular", Function<Self, &Compared<Self, &Self::Perpendicular>>},
    MethodRow{"Parallel", Function<Self, &Compared<Self, &Self::Parallel>>},
    MethodRow{"AngleBetween", Function<Self, &Compared<Self, &Self::AngleBetween>>},
    MethodRow{"ClassifyToCircle", Function<Self, &CodeAndTwoPoints<Self, Circle2D, &Self::ClassifyToCircle>>},
    MethodRow{"Tangent", Function<Self, &Tangent<Self, &Self::Tangent>>},
    MethodRow{"ClassifyToRay", Function<Self, &CodeAndPoint<Self, Ray2D, &Self::ClassifyToRay>>},
    MethodRow{"ClassifyToLineSegment",
              Function<Self, &CodeAndPointOfArgument<Self, LineSegment2D, &LineSegment2D::ClassifyToLine>>},
};

constexpr Core::Script::BindingTable kTable{"Line2D", kMethods};

} // namespace

const Core::Script::BindingTable& Line2D::GetScriptTable()
{
    return kTable;
}

void Line2D::PushToScript(lua_State* state) const
{
    Core::Script::PushValue(state, *this, kTable);
}

} // namespace Math
