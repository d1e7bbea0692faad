/*
 * Exposes KelNet to Lua scripts as the method table "KelNet". Each free function reads its
 * arguments from the Lua stack, calls the matching KelNet member on the bound object and pushes
 * the result. A call with too few arguments returns 0, so the script receives no value instead of
 * an error. kMethods maps script names to these functions through Function<Self, ...>.
 * GetScriptTable and PushToScript both hand out the one constant kTable.
 */
#include "framework/KelNet.h"

#include "framework/PlayerScriptArgument.h"
#include "framework/ScriptRows.h"

namespace Kelvane {

namespace {

using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::StringArgument;
using Core::Script::ToObject;
using Self = KelNet;

// (game object, type name)
int AddBaseNetObject(lua_State* state, Self& self)
{
    // Checks with lua_type rather than lua_isstring, so a numeric type name is refused as well as
    // a missing one.
    if (lua_gettop(state) < 2 || lua_type(state, 2) != LUA_TSTRING)
        return 0;
    lua_pushboolean(state, self.AddBaseNetObject(ToObject<GameObject>(state, 1), lua_tostring(state, 2)));
    return 1;
}

int RemoveNetObjectsControlledBy(lua_State* state, Self& self)
{
    self.RemoveNetObjectsControlledBy(ToObject<KelPlayer>(state, 1));
    return 0;
}

int Nothing(lua_State*, Self&)
{
    return 0;
}

// One wrapper serves every KelNet member that takes a group and returns bool; the table binds
// CreateGroup and DestroyGroup through it.
template <bool (KelNet::*F)(KelGroup*)>
int GroupCall(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    lua_pushboolean(state, (self.*F)(ToObject<KelGroup>(state, 1)));
    return 1;
}

// (reliable, text [, echo]) or (reliable, text, group, echo)
int SendTextMessage(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 2)
        return 0;
    const bool reliable = lua_toboolean(state, 1) != 0;
    const std::string text = StringArgument(state, 2);
    // Four or more arguments select the group form. With exactly three, the third is read only as
    // echo, so (true, "hi", group) sends to everyone with echo on, because any non-nil object is
    // true to lua_toboolean.
    if (lua_gettop(state) >= 4)
        lua_pushboolean(state,
                        self.SendTextMessageToGroup(reliable, text, ToObject<KelGroup>(state, 3), lua_toboolean(state, 4)));
    else
        lua_pushboolean(state, self.SendTextMessage(reliable, text, lua_toboolean(state, 3) != 0));
    return 1;
}

// (reliable, text, player [, echo])
int SendTextMessageToPlayer(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 3)
        return 0;
    // A missing fourth argument reads as false, since lua_toboolean gives 0 for an absent index.
    lua_pushboolean(state, self.SendTextMessageToPlayer(lua_toboolean(state, 1) != 0, StringArgument(state, 2),
                                                        ToObject<KelPlayer>(state, 3), lua_toboolean(state, 4) != 0));
    return 1;
}

int QueryPlayer(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    // The first argument is resolved among the default group's members, and Push decides what the
    // script receives.
    return PlayerScriptArgument::Push(state, PlayerScriptArgument::Find(state, 1, *self.GetDefaultGroup()));
}

// (id number or name [, owner player])
int QueryGroup(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    // The owner is optional and is read from index 2 even when the script passed only one
    // argument.
    const KelPlayer* owner = ToObject<KelPlayer>(state, 2);
    KelGroup* group = nullptr;
    if (lua_type(state, 1) == LUA_TNUMBER) {
        // A number that CheckedInt rejects leaves group null, so the script gets nil. Any argument
        // that is not a number goes to the name lookup.
        if (const std::optional<int> id = Core::Script::CheckedInt(state, 1))
            group = self.FindGroup(*id, owner);
    } else {
        group = self.FindGroupByName(StringArgument(state, 1), owner);
    }
    if (group == nullptr)
        lua_pushnil(state);
    else
        group->PushToScript(state);
    return 1;
}

int GetSessionPlayers(lua_State* state, Self& self)
{
    const std::vector<KelPlayer*> players = self.GetPlayers();
    // An empty session yields nil rather than an empty table, so scripts test for nil before
    // iterating.
    if (players.empty()) {
        lua_pushnil(state);
        return 1;
    }
    return ScriptRows::PushObjectList(state, players);
}

int GetSessionPlayersNumber(lua_State* state, Self& self)
{
    // The count comes from the default group's members, not from GetPlayers().
    lua_pushinteger(state, self.GetDefaultGroup()->GetMemberCount());
    return 1;
}

int GetLocalPlayer(lua_State* state, Self& self)
{
    return PlayerScriptArgument::Push(state, self.GetLocalPlayer());
}

int GetBroadcastTimeOut(lua_State* state, Self&)
{
    // The constant DiscoveredSessions::kTimeOut is returned; the bound instance is not consulted.
    lua_pushnumber(state, DiscoveredSessions::kTimeOut);
    return 1;
}

constexpr std::array kMethods{
    MethodRow{"AddBaseNetObject", Function<Self, &AddBaseNetObject>},
    MethodRow{"RemoveNetObjectsControlledBy", Function<Self, &RemoveNetObjectsControlledBy>},
    MethodRow{"CreateGroup", Function<Self, &GroupCall<&KelNet::CreateGroup>>},
    MethodRow{"DestroyGroup", Function<Self, &GroupCall<&KelNet::DestroyGroup>>},
    MethodRow{"SendTextMessage", Function<Self, &SendTextMessage>},
    MethodRow{"SendTextMessageToPlayer", Function<Self, &SendTextMessageToPlayer>},
    // Data messages are never sent on a script's initiative.
    MethodRow{"SendDataMessage", Function<Self, &Nothing>},
    MethodRow{"SendDataMessageToPlayer", Function<Self, &Nothing>},
    MethodRow{"QueryPlayer", Function<Self, &QueryPlayer>},
    MethodRow{"QueryGroup", Function<Self, &QueryGroup>},
    MethodRow{"GetSessionPlayers", Function<Self, &GetSessionPlayers>},
    MethodRow{"GetSessionPlayersNumber", Function<Self, &GetSessionPlayersNumber>},
    MethodRow{"GetLocalPlayer", Function<Self, &GetLocalPlayer>},
    MethodRow{"GetBroadcastTimeOut", Function<Self, &GetBroadcastTimeOut>},
};

constexpr Core::Script::BindingTable kTable{"KelNet", kMethods};

} // namespace

const Core::Script::BindingTable& KelNet::GetScriptTable()
{
    return kTable;
}

void KelNet::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
