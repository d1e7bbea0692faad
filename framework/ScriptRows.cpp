/*
 * Builds Lua array tables from object and string lists, and pushes a clone of a game object, for
 * the binding tables to share.
 */
#include "framework/ScriptRows.h"

#include "framework/GameObject.h"

namespace Kelvane::ScriptRows {

int PushObjectList(lua_State* state, const std::vector<Core::Base*>& objects)
{
    if (!lua_checkstack(state, 3))
        return 0;
    lua_createtable(state, static_cast<int>(objects.size()), 0);
    const int table = lua_gettop(state);
    int key = 0;
    for (Core::Base* object : objects) {
        // Only an object pushed as exactly one value takes the next key, so keys stay 1..n without
        // holes. If the second of three objects fails, the third gets key 2.
        if (Core::Script::PushOwnClass(state, object) == 1)
            lua_rawseti(state, table, ++key);
        // Drops whatever the push left above the table, so each pass starts with the table on top.
        lua_settop(state, table);
    }
    return 1;
}

int PushStringList(lua_State* state, const std::vector<std::string>& strings)
{
    if (!lua_checkstack(state, 3))
        return 0;
    lua_createtable(state, static_cast<int>(strings.size()), 0);
    int key = 0;
    for (const std::string& text : strings) {
        lua_pushlstring(state, text.data(), text.size());
        lua_rawseti(state, -2, ++key);
    }
    return 1;
}

int Clone(lua_State* state, GameObject& self)
{
    auto* clone = dynamic_cast<GameObject*>(self.Clone());
    // A clone that is not a game object gives no result.
    if (!clone)
        return 0;
    if (clone->GetScript())
        clone->LoadSharedChunk();
    return Core::Script::PushOwnClass(state, clone);
}

} // namespace Kelvane::ScriptRows
