/*
 * Implements the untemplated row helpers. Results gathers a row's return values on the Lua stack,
 * ToPoint and ToVector turn script values into Vector2D, and StoreFinite guards field writes.
 * SegmentToRayResults pushes a segment-to-ray classification. A Results records the stack top when
 * built. After the first failed push, ok_ stays false, the later pushes are skipped, and Count
 * rolls the stack back.
 */
#include "math/ScriptRows.h"

#include "math/Ray2D.h"

#include <cmath>

namespace Math::ScriptRows {

Results::Results(lua_State* state)
    : state_(state)
    , top_(lua_gettop(state))
{
}

Results& Results::Code(int code)
{
    // Reserves one slot first. Once ok_ is false the short-circuit skips both the check and the
    // push.
    ok_ = ok_ && lua_checkstack(state_, 1);
    if (ok_)
        lua_pushinteger(state_, code);
    return *this;
}

Results& Results::Boolean(bool value)
{
    ok_ = ok_ && lua_checkstack(state_, 1);
    if (ok_)
        lua_pushboolean(state_, value);
    return *this;
}

Results& Results::Number(float value)
{
    ok_ = ok_ && lua_checkstack(state_, 1);
    if (ok_)
        lua_pushnumber(state_, value);
    return *this;
}

Results& Results::Point(const Vector2D& point)
{
    // A nonzero return from PushScriptPoint counts as pushed.
    ok_ = ok_ && Core::Script::PushScriptPoint(state_, point.x, point.y) != 0;
    return *this;
}

Results& Results::Vector(const Vector2D& vector)
{
    ok_ = ok_ && Core::Script::PushScriptVector(state_, vector.x, vector.y) != 0;
    return *this;
}

int Results::Count()
{
    if (!ok_) {
        // Partial results are dropped. For example, if the code and point were pushed but the
        // segment failed, the stack returns to top_ and 0 is returned.
        lua_settop(state_, top_);
        return 0;
    }
    // Counts only from the recorded top, so arguments are excluded. Top 1, then three pushes: 4 -
    // 1 = 3.
    return lua_gettop(state_) - top_;
}

Vector2D ToPoint(lua_State* state, int position)
{
    const Core::Script::Point point = Core::Script::ScriptToPoint(state, position);
    return {point.x, point.y};
}

Vector2D ToVector(lua_State* state, int position)
{
    const Core::Script::Point vector = Core::Script::ScriptToVector(state, position);
    return {vector.x, vector.y};
}

void StoreFinite(Vector2D& field, const Vector2D& value)
{
    if (std::isfinite(value.x) && std::isfinite(value.y))
        field = value;
}

int SegmentToRayResults(lua_State* state, const LineSegment2D& segment, const Ray2D& ray)
{
    Vector2D point;
    LineSegment2D overlap;
    const int code = segment.ClassifyToRay(ray, point, overlap);
    return Results(state).Code(code).Point(point).Value(overlap).Count();
}

} // namespace Math::ScriptRows
