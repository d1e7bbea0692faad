#pragma once

#include "core/Object.h"
#include "core/ScriptBinding.h"
#include "core/SmartPointer.h"
#include "network/SocketAddress.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

#include <cstdint>
#include <string>

namespace Kelvane {

// A player of the network session, on every peer.
class KelPlayer : public Core::Object
{
    KEL_UNREGISTERED_CLASS(KelPlayer)

public:
    KelPlayer() = default;
    KelPlayer(std::string name, bool local, bool host, const Network::SocketAddress& address, std::int32_t id = 0);

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // The game's own keyboard and mouse for the server's own player; the
    // network ones, fed by the player's input messages, otherwise (none on
    // clients).
    Input::Keyboard* GetKeyboard() const;
    Input::Mouse* GetMouse() const;
    // The server gives every player it accepts a network keyboard and mouse.
    void CreateNetworkInput();

    const std::string& GetName() const { return name_; }
    std::int32_t GetID() const { return id_; }
    void SetID(std::int32_t id) { id_ = id; }
    bool IsLocal() const { return local_; }
    bool IsHost() const { return host_; }
    const Network::SocketAddress& GetAddress() const { return address_; }
    void SetAddress(const Network::SocketAddress& address) { address_ = address; }
    bool HasSnapshot() const { return snapshotReceived_; }
    void SetSnapshotReceived(bool received) { snapshotReceived_ = received; }
    double GetPingTime() const { return pingTime_; }
    void SetPingTime(double milliseconds) { pingTime_ = milliseconds; }

private:
    Core::SmartPointer<Input::Keyboard> networkKeyboard_;
    Core::SmartPointer<Input::Mouse> networkMouse_;
    std::string name_;
    std::int32_t id_ = 0;
    bool local_ = false;
    bool host_ = false;
    Network::SocketAddress address_;
    bool snapshotReceived_ = false;
    double pingTime_ = 0.0;
};

} // namespace Kelvane
