/*
 * Checks that every session bound is positive and that a frame can hold at least its header before
 * the limits are used.
 */
#include "network/SessionLimits.h"

#include "network/NetworkMessageHeader.h"

namespace Network {

bool SessionLimits::IsValid() const
{
    return maxFrameBytes >= kHeaderBytes && maxQueuedEvents > 0 && maxQueuedBytes > 0 && maxOutputBytes > 0
           && maxAcceptedClients > 0 && maxUnadmittedClients > 0 && ioTimeoutMs > 0 && admitTimeoutMs > 0
           && maxUnadmittedPerAddress > 0;
}

} // namespace Network
