/*
 * Converts between Lua script arguments and players of a group: finding one by id or by name,
 * removing it, or pushing it to the script.
 */
#include "framework/PlayerScriptArgument.h"

namespace Kelvane::PlayerScriptArgument {

KelPlayer* Find(lua_State* state, int position, const KelGroup& group)
{
    // Only a real number value is taken as an id; a numeric string such as "7" is looked up as a
    // name.
    if (lua_type(state, position) == LUA_TNUMBER) {
        const std::optional<int> id = Core::Script::CheckedInt(state, position);
        return id ? group.FindPlayer(*id) : nullptr;
    }
    return group.FindPlayer(std::string(Core::Script::StringArgument(state, position)));
}

bool Remove(lua_State* state, int position, KelGroup& group)
{
    const KelPlayer* player = Find(state, position, group);
    // False both when no player matches and when the group refuses the removal.
    return player != nullptr && group.RemovePlayer(player->GetID());
}

int Push(lua_State* state, KelPlayer* player)
{
    if (player == nullptr)
        lua_pushnil(state);
    else
        player->PushToScript(state);
    return 1;
}

} // namespace Kelvane::PlayerScriptArgument
