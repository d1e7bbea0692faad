#include "framework/KelNet.h"

namespace Kelvane {

bool KelNet::IsNetworkGame() const
{
    return false;
}

bool KelNet::IsServer() const
{
    return false;
}

void KelNet::Update(float) {}

void KelNet::UpdateRemoteInput() {}

void KelNet::ClearNetworkTemplates() {}

bool KelNet::AddNetworkObject(GameObject*, std::int32_t, KelPlayer*)
{
    return false;
}

bool KelNet::RemoveNetworkObject(GameObject*)
{
    return false;
}

bool KelNet::Shutdown()
{
    return false;
}

KelPlayer* KelNet::FindPlayer(std::int32_t) const
{
    return nullptr;
}

} // namespace Kelvane
