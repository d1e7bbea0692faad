/*
 * Converts between the scripts' size tables and two floats, reading and writing the fields raw so
 * that no metamethod runs.
 */
#include "gui/ScriptSize.h"

#include "core/ScriptValues.h"

#include <lua.hpp>

#include <utility>

namespace GUI {

namespace {

float NumberField(lua_State* state, int table, const char* name)
{
    lua_pushstring(state, name);
    // A raw read, so a table's __index is never consulted.
    lua_rawget(state, table);
    // A missing or non-numeric field reads as 0.
    const auto value = static_cast<float>(lua_tonumber(state, -1));
    lua_pop(state, 1);
    return value;
}

} // namespace

ScriptSize ScriptToSize(lua_State* state, int position)
{
    // Room for the key and value that NumberField pushes; without it the size is 0 by 0.
    if (!lua_istable(state, position) || !lua_checkstack(state, 2))
        return {};
    // Made absolute because NumberField's pushes would shift a relative (negative) position.
    const int table = Core::Script::AbsolutePosition(state, position);
    return {NumberField(state, table, "Width"), NumberField(state, table, "Height")};
}

int PushScriptSize(lua_State* state, float width, float height)
{
    if (!lua_checkstack(state, 3))
        return 0;
    const int table = Core::Script::CallTableConstructor(state, "CreateSize", 0);
    if (table == 0)
        return 0;
    // Raw sets: a script's __newindex never runs.
    for (const auto& [name, value] : {std::pair{"Width", width}, std::pair{"Height", height}}) {
        lua_pushstring(state, name);
        lua_pushnumber(state, value);
        lua_rawset(state, table);
    }
    return 1;
}

} // namespace GUI
