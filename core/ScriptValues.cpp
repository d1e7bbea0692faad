/*
 * Moves points, vectors and colours between C++ and Lua as tables built by the script's own global
 * constructors, and supplies the getter and setter thunks for float, bool and int fields. Pushing
 * goes through CallTableConstructor, which runs the named global under lua_pcall by way of
 * CallGlobal and falls back to a bare table tagged with the class name from kTableConstructors;
 * PushScriptValue then raw-sets the numeric fields. CheckFields reads a binding's argument and
 * raises on a non-number field, while CopyValueTable reads raw and returns false instead. Script
 * doubles are narrowed to float through ToFloat.
 */
#include "core/ScriptValues.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace Core::Script {

namespace {

// The className here is what tags the fallback table when a constructor fails; a null className
// leaves that table without a "className" field.
constexpr TableConstructor kTableConstructors[] = {
    {"CreatePoint", "Point2D"},
    {"CreateVector", "Vector2D"},
    {"CreateColor", "Color"},
    {"CreateSize", "Size"},
    {"CreateMatrix", "Matrix"},
    {"CreateBRECT_C", "BRECT_C"},
    {"CreateCIR_C", "CIR_C"},
    {"CreateLNS_C", "LNS_C"},
    {"CreateDGEO_C", "DGEO_C"},
    {"CreateTMAP_C", "TMAP_C"},
    {"CreateTMAP_DATA", "TMAP_DATA"},
    {"CreateTMAP_DATA_BASE", "TMAP_DATA_BASE"},
    {"CreateArrayTable", nullptr},
    {"CreateArrayTableVar", nullptr},
};

// Exact, case-sensitive match; an unknown global gives null, so its fallback table is untagged.
const char* ConstructorClassName(const char* global)
{
    for (const TableConstructor& constructor : kTableConstructors) {
        if (std::strcmp(constructor.global, global) == 0)
            return constructor.className;
    }
    return nullptr;
}

// Run under lua_pcall: position 1 holds the global's name, the arguments
// follow. Looking the global up may raise too (a script may give its
// globals a raising __index), so it is protected with the call.
int CallGlobal(lua_State* state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, lua_tostring(state, 1));
    // The looked-up function takes the name's place, so lua_call sees the function followed by
    // only the caller's arguments. With a name and two arguments, gettop is 3 and lua_call gets 2.
    lua_replace(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

// Reads the fields of the value table at position into values; false for a
// value that is not a table. A field that is not a number is a script error
// naming the field.
bool CheckFields(lua_State* state, int position, const ValueKind& kind, double* values)
{
    // Made absolute first because each lua_getfield pushes a value, which would shift a negative
    // position such as -1 on to the field just read.
    position = AbsolutePosition(state, position);
    if (!lua_istable(state, position))
        return false;
    luaL_checkstack(state, 1, "reading a script value");
    for (int i = 0; i < kind.fieldCount; ++i) {
        // lua_getfield is not raw, so a table's __index may supply a missing field.
        lua_getfield(state, position, kind.fields[i]);
        if (!lua_isnumber(state, -1)) {
            // luaL_error does not return, so values[i] is never set from a non-number.
            luaL_error(state, "%s field '%s' must be a number, got %s", kind.className, kind.fields[i],
                       luaL_typename(state, -1));
        }
        values[i] = lua_tonumber(state, -1);
        lua_pop(state, 1);
    }
    return true;
}

} // namespace

float ToFloat(double value)
{
    // Out-of-range values become infinities before the cast; NaN fails both comparisons and is
    // cast unchanged. For example, 1e39 gives +infinity.
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value > kLargest)
        return std::numeric_limits<float>::infinity();
    if (value < -kLargest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

bool IsFiniteFloat(double value)
{
    // isfinite already excludes infinities and NaN; the range test also rejects finite doubles too
    // large for a float, such as 1e39.
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

const ValueKind* FindValueKind(const char* className)
{
    // Only the point, vector and colour kinds are found; the other constructor class names give
    // null.
    for (const ValueKind* kind : {&kPointKind, &kVectorKind, &kColorKind}) {
        if (std::strcmp(kind->className, className) == 0)
            return kind;
    }
    return nullptr;
}

std::span<const TableConstructor> GetTableConstructors()
{
    return kTableConstructors;
}

int AbsolutePosition(lua_State* state, int position)
{
    // Pseudo-indices at or below LUA_REGISTRYINDEX and positive positions pass unchanged. With 5
    // values, -2 becomes 4.
    return position < 0 && position > LUA_REGISTRYINDEX ? lua_gettop(state) + position + 1 : position;
}

int CallTableConstructor(lua_State* state, const char* globalName, int nargs)
{
    // On failure the arguments are popped so the caller's stack is left as if they were consumed.
    if (!lua_checkstack(state, 4)) {
        lua_pop(state, nargs);
        return 0;
    }
    // The function and the name go below the arguments. With nargs 2 and top 7: first is 6, giving
    // 6 CallGlobal, 7 name, 8 and 9 the arguments, hence nargs + 1 for lua_pcall.
    const int first = lua_gettop(state) - nargs + 1;
    lua_pushcfunction(state, &CallGlobal);
    lua_insert(state, first);
    lua_pushstring(state, globalName);
    lua_insert(state, first + 1);
    // With one result requested, lua_pcall leaves one value, the error message or the result, so a
    // single pop clears it in either failure case.
    if (lua_pcall(state, nargs + 1, 1, 0) != 0 || !lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_createtable(state, 0, 4);
        if (const char* className = ConstructorClassName(globalName)) {
            lua_pushliteral(state, "className");
            lua_pushstring(state, className);
            lua_rawset(state, -3);
        }
    }
    // Exactly one value is left where the arguments started, so the top is its position.
    return lua_gettop(state);
}

int PushScriptValue(lua_State* state, const ValueKind& kind, const double* values)
{
    // The constructor gets no arguments; the fields it may have set are then overwritten by the
    // raw sets below.
    const int position = CallTableConstructor(state, kind.constructor, 0);
    if (position == 0)
        return 0;
    for (int i = 0; i < kind.fieldCount; ++i) {
        lua_pushstring(state, kind.fields[i]);
        lua_pushnumber(state, values[i]);
        // position is absolute, so the key and value pushed above do not move it.
        lua_rawset(state, position);
    }
    return position;
}

int PushScriptPoint(lua_State* state, float x, float y)
{
    const double values[] = {x, y};
    return PushScriptValue(state, kPointKind, values);
}

int PushScriptVector(lua_State* state, float x, float y)
{
    const double values[] = {x, y};
    return PushScriptValue(state, kVectorKind, values);
}

int PushScriptColor(lua_State* state, float r, float g, float b, float a)
{
    const double values[] = {r, g, b, a};
    return PushScriptValue(state, kColorKind, values);
}

Point ScriptToPoint(lua_State* state, int position)
{
    double values[2];
    // A non-table gives a default Point, (0, 0).
    if (!CheckFields(state, position, kPointKind, values))
        return {};
    return {ToFloat(values[0]), ToFloat(values[1])};
}

Point ScriptToVector(lua_State* state, int position)
{
    // A vector uses the point kind's X and Y fields; CheckFields never looks at className, so
    // either table type reads the same.
    return ScriptToPoint(state, position);
}

Color ScriptToColor(lua_State* state, int position)
{
    double values[4];
    // A non-table gives the default Color, whose alpha is 1.
    if (!CheckFields(state, position, kColorKind, values))
        return {};
    return {ToFloat(values[0]), ToFloat(values[1]), ToFloat(values[2]), ToFloat(values[3])};
}

bool CopyValueTable(lua_State* from, int position, lua_State* to)
{
    position = AbsolutePosition(from, position);
    if (!lua_istable(from, position) || !lua_checkstack(from, 2))
        return false;
    lua_pushliteral(from, "className");
    lua_rawget(from, position);
    // The type check comes first, so a number className is refused rather than converted by
    // lua_tostring.
    const ValueKind* kind = lua_type(from, -1) == LUA_TSTRING ? FindValueKind(lua_tostring(from, -1)) : nullptr;
    lua_pop(from, 1);
    if (!kind)
        return false;
    // Four is the largest fieldCount of the three kinds.
    double values[4];
    for (int i = 0; i < kind->fieldCount; ++i) {
        lua_pushstring(from, kind->fields[i]);
        lua_rawget(from, position);
        // Taken before the pop; a numeric string counts as a number here, as lua_isnumber accepts
        // strings that convert.
        const bool isNumber = lua_isnumber(from, -1) != 0;
        values[i] = lua_tonumber(from, -1);
        lua_pop(from, 1);
        if (!isNumber)
            return false;
    }
    // Only from's stack is read; the new value is made on to, and false also comes back when to's
    // stack cannot grow.
    return PushScriptValue(to, *kind, values) != 0;
}

int GetFloatField(lua_State* state, const float* field)
{
    lua_pushnumber(state, *field);
    return 1;
}

int SetFloatField(lua_State* state, float* field)
{
    // Raises for a non-number; a number that is not a finite float, e.g. 1e39 or NaN, is ignored
    // without error.
    const double value = luaL_checknumber(state, 3);
    if (IsFiniteFloat(value))
        *field = static_cast<float>(value);
    return 0;
}

int GetBoolField(lua_State* state, const bool* field)
{
    lua_pushboolean(state, *field);
    return 1;
}

int SetBoolField(lua_State* state, bool* field)
{
    *field = lua_toboolean(state, 3) != 0;
    return 0;
}

int GetBoolField(lua_State* state, const std::uint8_t* field)
{
    lua_pushboolean(state, *field != 0);
    return 1;
}

int SetBoolField(lua_State* state, std::uint8_t* field)
{
    *field = lua_toboolean(state, 3) ? 1 : 0;
    return 0;
}

int GetIntField(lua_State* state, const std::int32_t* field)
{
    lua_pushinteger(state, *field);
    return 1;
}

int SetIntField(lua_State* state, std::int32_t* field)
{
    *field = static_cast<std::int32_t>(luaL_checkinteger(state, 3));
    return 0;
}

} // namespace Core::Script
