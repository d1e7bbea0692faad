#pragma once

#include "core/Base.h"
#include "core/ScriptBinding.h"
#include "network/SocketAddress.h"

#include <cstdint>
#include <string>

namespace Kelvane {

// A session announced on the local network, as a client discovered it.
class KelBroadcast : public Core::Base
{
public:
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    std::string sessionName;
    std::string networkGameName;
    // Where the announcement came from, with the announced listening port.
    Network::SocketAddress serverAddress;
    std::int32_t maxPlayers = 0;
    std::int32_t players = 0;
    // Seconds since its last announcement.
    float age = 0.0f;
    bool passwordProtected = false;
};

} // namespace Kelvane
