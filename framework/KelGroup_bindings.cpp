/*
 * Binds a group to Lua. Plain getters go straight through Call, while adding, removing and
 * querying players use wrappers that read the first script argument. Each wrapper returns no value
 * at all, rather than false, when the stack is empty.
 */
#include "framework/KelGroup.h"

#include "framework/PlayerScriptArgument.h"

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Self = KelGroup;

int AddPlayer(lua_State* state, Self& self)
{
    // An empty stack pushes nothing, so the script receives no result instead of false.
    if (lua_gettop(state) < 1)
        return 0;
    // The converted object is handed straight to AddPlayer. A null player or a duplicate id
    // therefore reaches the script as false.
    lua_pushboolean(state, self.AddPlayer(Core::Script::ToObject<KelPlayer>(state, 1)));
    return 1;
}

int RemovePlayer(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    // How the argument selects a member is left to PlayerScriptArgument, which QueryPlayer below
    // also relies on.
    lua_pushboolean(state, PlayerScriptArgument::Remove(state, 1, self));
    return 1;
}

int QueryPlayer(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    return PlayerScriptArgument::Push(state, PlayerScriptArgument::Find(state, 1, self));
}

// The script method GetSize reports the member count.
constexpr std::array kMethods{
    MethodRow{"GetName", Call<&Self::GetName>},
    MethodRow{"GetID", Call<&Self::GetID>},
    MethodRow{"GetOwner", Call<&Self::GetOwner>},
    MethodRow{"GetSize", Call<&Self::GetMemberCount>},
    MethodRow{"AddPlayer", Function<Self, &AddPlayer>},
    MethodRow{"RemovePlayer", Function<Self, &RemovePlayer>},
    MethodRow{"QueryPlayer", Function<Self, &QueryPlayer>},
};

constexpr Core::Script::BindingTable kTable{"KelGroup", kMethods};

} // namespace

const Core::Script::BindingTable& KelGroup::GetScriptTable()
{
    return kTable;
}

void KelGroup::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
