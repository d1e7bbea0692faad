#pragma once

#include <cstdint>

namespace Kelvane {

class GameObject;
class KelPlayer;

// The game's network layer. Every operation that needs a running network
// does nothing, or answers false or null, while none is active.
class KelNet
{
public:
    KelNet() = default;
    KelNet(const KelNet&) = delete;
    KelNet& operator=(const KelNet&) = delete;
    virtual ~KelNet() = default;

    bool IsNetworkGame() const;
    bool IsServer() const;
    virtual void Update(float dt);
    void UpdateRemoteInput();
    void ClearNetworkTemplates();
    // Networks object in the layer of that index for owner; false when the
    // object stays local.
    bool AddNetworkObject(GameObject* object, std::int32_t layerIndex, KelPlayer* owner);
    bool RemoveNetworkObject(GameObject* object);
    bool Shutdown();
    KelPlayer* FindPlayer(std::int32_t playerId) const;
};

} // namespace Kelvane
