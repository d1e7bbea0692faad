#include "network/TrafficSettings.h"

#include "network/SocketAddress.h"

#include <atomic>
#include <mutex>

namespace Network {

namespace {

constexpr std::uint32_t kLoopbackNetwork = 0x7F000000;
constexpr std::uint32_t kLoopbackMask = 0xFF000000;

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
    return !loopbackOnly.load() || (destination.GetIPv4() & kLoopbackMask) == kLoopbackNetwork;
}

} // namespace Network
