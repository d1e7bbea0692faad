// The session broadcast: one frame sent from socket 0 every period.
#include "network/Kel_Broadcast_Data.h"
#include "network/Kel_Session.h"
#include "network/NetworkMessageHeader.h"
#include "network/SocketCalls.h"
#include "network/TrafficSettings.h"

#include <algorithm>
#include <chrono>

namespace Network {

// Starts the periodic send. It checks the session and payload, resolves and vets the destination,
// and claims the single broadcast slot. It then opens socket 0, holds a use on it and hands the
// frame to a thread. A failure after the slot is claimed undoes these steps and returns false.
bool Kel_Session::StartBroadcast(int port, int scope, unsigned periodMs, int messageId, const void* data, int length,
                                 int threadPriority)
{
    if (!open_.load() || !IsPayloadValid(data, length, GetLimits().maxFrameBytes))
        return false;
    const TrafficSettings settings = GetTrafficSettings();
    SocketAddress destination = BroadcastDestination(localAddress_, scope, port);
    // A non-empty destination in the traffic settings replaces the address built from the local
    // address and scope, keeping the port.
    if (!settings.broadcastDestination.empty()) {
        destination.Set(settings.broadcastDestination.c_str(), port);
        destination.UpdateText();
    }
    if (!IsDestinationAllowed(destination))
        return false;
    {
        std::lock_guard guard(broadcastLock_);
        // The slot is claimed under the lock before socket 0 is created, so a concurrent second
        // call returns false.
        if (broadcastActive_)
            return false;
        broadcastActive_ = true;
    }
    SocketRecord* record = nullptr;
    if (CreateSocket(kBroadcastSocketId, kDatagramSocket, SocketAddress(), 0,
                     kOptionBroadcast | kOptionReuseAddress | kOptionNonBlocking)
        != nullptr) {
        // The thread holds a use on socket 0 for as long as it sends.
        std::unique_lock lock(listLock_);
        record = FindLiveLocked(kBroadcastSocketId);
        if (record != nullptr) {
            record->peer = destination;
            // StopBroadcast drops this use, or the failure path below drops it if the thread
            // cannot start.
            record->AddUse();
        }
    }
    std::unique_lock lock(broadcastLock_);
    if (record != nullptr) {
        // std::max turns a period of 0 into 1 ms, so the routine's wait always has a timeout above
        // zero.
        broadcast_ = std::make_unique<Kel_Broadcast_Data>(record, BuildFrame(messageId, data, length),
                                                          std::max(periodMs, 1u), destination);
        broadcastStopping_ = false;
        // Set while the lock is held and before the thread exists, so StopBroadcast waits for the
        // routine to clear it.
        broadcastThreadRunning_ = true;
        if (dispatcher_.GetThreadManager().CreateThread(BroadcastRoutine, nullptr, this, threadPriority, false)
            != nullptr)
            return true;
        broadcastThreadRunning_ = false;
        broadcast_.reset();
    }
    broadcastActive_ = false;
    lock.unlock();
    if (record != nullptr) {
        ReleaseUse(*record);
        CloseSocket(kBroadcastSocketId, false);
    }
    return false;
}

bool Kel_Session::SetBroadcastData(const void* data, int length)
{
    if (!IsPayloadValid(data, length, GetLimits().maxFrameBytes))
        return false;
    std::lock_guard guard(broadcastLock_);
    if (!broadcast_)
        return false;
    // The routine holds broadcastLock_ while it sends, so a payload is never replaced in the
    // middle of a send.
    broadcast_->SetPayload(static_cast<const std::uint8_t*>(data), length);
    return true;
}

void Kel_Session::BroadcastRoutine(PAL::Thread* thread)
{
    auto* self = static_cast<Kel_Session*>(thread->GetUserData());
    std::unique_lock lock(self->broadcastLock_);
    // The reference stays valid because StopBroadcast resets broadcast_ only after this routine
    // has cleared broadcastThreadRunning_.
    const Kel_Broadcast_Data& broadcast = *self->broadcast_;
    while (!self->broadcastStopping_) {
        // Failures are left to the next period.
        if (IsDestinationAllowed(broadcast.destination))
            SocketCalls::SendTo(broadcast.record->descriptor, broadcast.frame.data(), broadcast.frame.size(),
                                broadcast.destination);
        // The lock is released for the period, which lets SetBroadcastData and StopBroadcast in.
        // The predicate ends the wait as soon as stopping is set.
        self->broadcastChanged_.wait_for(lock, std::chrono::milliseconds(broadcast.periodMs),
                                         [self] { return self->broadcastStopping_; });
    }
    self->broadcastThreadRunning_ = false;
    self->broadcastChanged_.notify_all();
}

void Kel_Session::StopBroadcast()
{
    SocketRecord* record = nullptr;
    {
        std::unique_lock lock(broadcastLock_);
        if (!broadcast_)
            return;
        broadcastStopping_ = true;
        broadcastChanged_.notify_all();
        // broadcastActive_ stays true until the thread has finished, so no new broadcast can start
        // meanwhile.
        broadcastChanged_.wait(lock, [this] { return !broadcastThreadRunning_; });
        record = broadcast_->record;
        broadcast_.reset();
        broadcastActive_ = false;
    }
    ReleaseUse(*record);
}

} // namespace Network
