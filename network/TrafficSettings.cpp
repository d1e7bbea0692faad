#include "network/TrafficSettings.h"

#include "network/SocketAddress.h"

#include <atomic>
#include <mutex>

namespace Network {

namespace {

std::mutex settingsLock;
TrafficSettings currentSettings; // guarded by settingsLock
// Read on every send, so kept apart from the lock.
std::atomic<bool> loopbackOnly{false};

} // namespace

void SetTrafficSettings(const TrafficSettings& settings)
{
    std::lock_guard guard(settingsLock);
    currentSettings = settings;
    loopbackOnly = settings.loopbackOnly;
}

TrafficSettings GetTrafficSettings()
{
    std::lock_guard guard(settingsLock);
    return currentSettings;
}

bool IsDestinationAllowed(const SocketAddress& destination)
{
    return !loopbackOnly.load() || destination.IsLoopback();
}

} // namespace Network
