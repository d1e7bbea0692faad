/*
 * Exposes a session found on the local network to Lua as read-only getter methods. One template
 * getter pushes a chosen member according to its type, a constant table names each script method,
 * and GetScriptTable and PushToScript both hand out that same table.
 */
#include "framework/KelBroadcast.h"

namespace Kelvane {

namespace {

using Core::Script::Function;
using Core::Script::MethodRow;
using Self = KelBroadcast;

// The type test is made at compile time. Strings are pushed with their length, so embedded zero
// bytes survive. Any field that is neither a string nor a bool must convert to a Lua integer. The
// getter pushes exactly one value, which is why it returns 1.
template <auto Field>
int Get(lua_State* state, Self& self)
{
    using Value = std::remove_cvref_t<decltype(self.*Field)>;
    if constexpr (std::is_same_v<Value, std::string>)
        lua_pushlstring(state, (self.*Field).data(), (self.*Field).size());
    else if constexpr (std::is_same_v<Value, bool>)
        lua_pushboolean(state, self.*Field);
    else
        lua_pushinteger(state, self.*Field);
    return 1;
}

// The script names differ from the field names: GetNetworkID reads networkGameName and GetHostName
// reads sessionName. The address and age fields have no getter here.
constexpr std::array kMethods{
    MethodRow{"GetNetworkID", Function<Self, &Get<&Self::networkGameName>>},
    MethodRow{"GetHostName", Function<Self, &Get<&Self::sessionName>>},
    MethodRow{"GetSessionMaxPlayers", Function<Self, &Get<&Self::maxPlayers>>},
    MethodRow{"GetSessionPlayersNumber", Function<Self, &Get<&Self::players>>},
    MethodRow{"IsPasswordProtected", Function<Self, &Get<&Self::passwordProtected>>},
};

constexpr Core::Script::BindingTable kTable{"KelBroadcast", kMethods};

} // namespace

const Core::Script::BindingTable& KelBroadcast::GetScriptTable()
{
    return kTable;
}

void KelBroadcast::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
