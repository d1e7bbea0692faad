#pragma once

// Row bodies shared by the script tables of the 2D primitives. Points cross as
// "Point2D" tables, directions as "Vector2D" tables, codes and angles as
// numbers, and returned segments and rays as new values owned by the script.
// A row whose argument is missing, or of another class, pushes nothing.

#include "core/ScriptBinding.h"
#include "math/Circle2D.h"
#include "math/LineSegment2D.h"
#include "math/Vector2D.h"

#include <type_traits>

namespace Math::ScriptRows {

// A row's results. When the stack refuses any of them the row returns none,
// rather than results out of their places.
class Results
{
public:
    explicit Results(lua_State* state);

    Results& Code(int code);
    Results& Boolean(bool value);
    Results& Number(float value);
    Results& Point(const Vector2D& point);
    Results& Vector(const Vector2D& vector);
    // A copy of value owned by the script, in its class's metatable.
    template <typename T>
    Results& Value(const T& value)
    {
        ok_ = ok_ && Core::Script::PushValue(state_, value, T::GetScriptTable());
        return *this;
    }

    // The number of results pushed.
    int Count();

private:
    lua_State* state_;
    int top_;
    bool ok_ = true;
};

Vector2D ToPoint(lua_State* state, int position);
Vector2D ToVector(lua_State* state, int position);

// The rows are the only setters of the primitives' public fields, so they
// hold the stream readers' range: a value with a NaN or infinite component
// leaves the field as it was.
void StoreFinite(Vector2D& field, const Vector2D& value);

// The argument of class T at position; null when it is missing or of another
// class.
template <typename T>
const T* Argument(lua_State* state, int position)
{
    return Core::Script::ToObject<T>(state, position);
}

template <typename Self, Vector2D Self::*Field>
int GetPoint(lua_State* state, Self& self)
{
    return Results(state).Point(self.*Field).Count();
}

template <typename Self, Vector2D Self::*Field>
int SetPoint(lua_State* state, Self& self)
{
    if (lua_gettop(state) >= 1)
        StoreFinite(self.*Field, ToPoint(state, 1));
    return 0;
}

template <typename Self, Vector2D Self::*Field>
int GetVector(lua_State* state, Self& self)
{
    return Results(state).Vector(self.*Field).Count();
}

// A boolean test or an angle against another primitive of the same class.
template <typename Self, auto Compare>
int Compared(lua_State* state, Self& self)
{
    const Self* other = Argument<Self>(state, 1);
    if (!other)
        return 0;
    const auto result = (self.*Compare)(*other);
    Results results(state);
    if constexpr (std::is_same_v<decltype(result), const bool>)
        results.Boolean(result);
    else
        results.Number(result);
    return results.Count();
}

// Code and two points: the classifications against circles (and a circle's
// against a segment).
template <typename Self, typename Other, int (Self::*Classify)(const Other&, Vector2D (&)[2]) const>
int CodeAndTwoPoints(lua_State* state, Self& self)
{
    const Other* other = Argument<Other>(state, 1);
    if (!other)
        return 0;
    Vector2D points[2];
    const int code = (self.*Classify)(*other, points);
    return Results(state).Code(code).Point(points[0]).Point(points[1]).Count();
}

// Whether the primitive touches a circle, and the touching point.
template <typename Self, bool (Self::*Touches)(const Circle2D&, Vector2D&) const>
int Tangent(lua_State* state, Self& self)
{
    const Circle2D* circle = Argument<Circle2D>(state, 1);
    if (!circle)
        return 0;
    Vector2D point;
    const bool touches = (self.*Touches)(*circle, point);
    return Results(state).Boolean(touches).Point(point).Count();
}

// Code and point of self classified against the argument.
template <typename Self, typename Other, int (Self::*Classify)(const Other&, Vector2D&) const>
int CodeAndPoint(lua_State* state, Self& self)
{
    const Other* other = Argument<Other>(state, 1);
    if (!other)
        return 0;
    Vector2D point;
    const int code = (self.*Classify)(*other, point);
    return Results(state).Code(code).Point(point).Count();
}

// Code and point of the argument classified against self, where the library
// has the operation only the other way round.
template <typename Self, typename Other, int (Other::*Classify)(const Self&, Vector2D&) const>
int CodeAndPointOfArgument(lua_State* state, Self& self)
{
    const Other* other = Argument<Other>(state, 1);
    if (!other)
        return 0;
    Vector2D point;
    const int code = (other->*Classify)(self, point);
    return Results(state).Code(code).Point(point).Count();
}

// Code, point and overlap segment of a segment classified against a ray.
int SegmentToRayResults(lua_State* state, const LineSegment2D& segment, const Ray2D& ray);

} // namespace Math::ScriptRows
