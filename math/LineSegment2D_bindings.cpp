/*
 * Exposes LineSegment2D to scripts as one constant method table. Most rows instantiate the
 * ScriptRows adapters over the class's members, while the segment and ray classifications use
 * adapters written here. GetScriptTable returns that table, and PushToScript attaches it to every
 * pushed copy.
 */
#include "math/LineSegment2D.h"

#include "math/Line2D.h"
#include "math/Ray2D.h"
#include "math/ScriptRows.h"

namespace Math {

namespace {

using namespace ScriptRows;
using Core::Script::Function;
using Core::Script::MethodRow;

// Against one segment, or two points A and B: code, point and overlap.
int ClassifyToLineSegment(lua_State* state, LineSegment2D& self)
{
    LineSegment2D other;
    // A LineSegment2D argument is used as it is. Otherwise a table at 1 is taken as point A and
    // the value at 2 as point B. Any other argument returns no results.
    if (const LineSegment2D* segment = Argument<LineSegment2D>(state, 1))
        other = *segment;
    else if (lua_istable(state, 1))
        other = LineSegment2D(ToPoint(state, 1), ToPoint(state, 2));
    else
        return 0;
    // The point and the overlap are pushed whatever the code, so the ones the code does not name
    // reach the script as they were constructed here.
    Vector2D point;
    LineSegment2D overlap;
    const int code = self.ClassifyToLineSegment(other, point, overlap);
    return Results(state).Code(code).Point(point).Value(overlap).Count();
}

int ClassifyToRay(lua_State* state, LineSegment2D& self)
{
    // Without a Ray2D argument the call returns no results.
    const Ray2D* ray = Argument<Ray2D>(state, 1);
    if (!ray)
        return 0;
    return SegmentToRayResults(state, self, *ray);
}

using Self = LineSegment2D;

constexpr std::array kMethods{
    MethodRow{"GetPointA", Function<Self, &GetPoint<Self, &Self::a>>},
    MethodRow{"SetPointA", Function<Self, &SetPoint<Self, &Self::a>>},
    MethodRow{"GetPointB", Function<Self, &GetPoint<Self, &Self::b>>},
    MethodRow{"SetPointB", Function<Self, &SetPoint<Self, &Self::b>>},
    MethodRow{"ClassifyToLineSegment", Function<Self, &ClassifyToLineSegment>},
    MethodRow{"Perpendicular", Function<Self, &Compared<Self, &Self::Perpendicular>>},
    MethodRow{"Parallel", Function<Self, &Compared<Self, &Self::Parallel>>},
    MethodRow{"Alligned", Function<Self, &Compared<Self, &Self::Alligned>>},
    MethodRow{"AngleBetween", Function<Self, &Compared<Self, &Self::AngleBetween>>},
    MethodRow{"ClassifyToCircle", Function<Self, &CodeAndTwoPoints<Self, Circle2D, &Self::ClassifyToCircle>>},
    MethodRow{"Tangent", Function<Self, &Tangent<Self, &Self::Tangent>>},
    MethodRow{"ClassifyToRay", Function<Self, &ClassifyToRay>},
    MethodRow{"ClassifyToLine", Function<Self, &CodeAndPoint<Self, Line2D, &Self::ClassifyToLine>>},
};

constexpr Core::Script::BindingTable kTable{"LineSegment2D", kMethods};

} // namespace

const Core::Script::BindingTable& LineSegment2D::GetScriptTable()
{
    return kTable;
}

void LineSegment2D::PushToScript(lua_State* state) const
{
    Core::Script::PushValue(state, *this, kTable);
}

} // namespace Math
