/*
 * Binds five read-only KelPlayer getters to Lua under the table name "KelPlayer". No setter or
 * input accessor is exposed, and GetScriptTable and PushToScript share the one kTable.
 */
#include "framework/KelPlayer.h"

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::MethodRow;
using Self = KelPlayer;

constexpr std::array kMethods{
    MethodRow{"GetName", Call<&Self::GetName>},
    MethodRow{"IsLocal", Call<&Self::IsLocal>},
    MethodRow{"IsHost", Call<&Self::IsHost>},
    MethodRow{"GetID", Call<&Self::GetID>},
    MethodRow{"GetPingTime", Call<&Self::GetPingTime>},
};

constexpr Core::Script::BindingTable kTable{"KelPlayer", kMethods};

} // namespace

const Core::Script::BindingTable& KelPlayer::GetScriptTable()
{
    return kTable;
}

void KelPlayer::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
