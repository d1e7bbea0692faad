#pragma once

// A session under test with a log of every event its callback saw.
#include "core/Clock.h"
#include "core/ThreadManager.h"
#include "network/Kel_Session.h"
#include "tests/network/RawPeer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace KelTest {

// Longest any test waits for something that should come at once.
constexpr double kWaitLimitMs = 5000.0;

// Polls until done() holds; false when the limit passes first.
bool WaitUntil(const std::function<bool()>& done, double limitMs = kWaitLimitMs);

// An event as the callback saw it, with a copy of its payload.
struct SeenEvent
{
    int kind = 0;
    int socketId = 0;
    std::uint32_t word = 0;
    Network::SocketAddress address;
    std::int32_t messageId = -1;
    std::int32_t totalLength = 0;
    Bytes payload;
    int flag = 0;
    std::thread::id thread;
};

class EventLog
{
public:
    // The callback to give a session; keep answers what it returns for
    // kind 3 (false keeps the message, whose buffer is then Kept()).
    Network::EventCallback Callback(bool keep = true);
    std::vector<SeenEvent> Events() const;
    std::vector<SeenEvent> OfKind(int kind) const;
    int Count(int kind) const;
    std::vector<std::uint8_t*> TakeKept();

private:
    mutable std::mutex lock_;
    std::vector<SeenEvent> events_;
    std::vector<std::uint8_t*> kept_;
};

struct SessionHarness
{
    SessionHarness();
    ~SessionHarness();

    // Opens with the log's callback, mode 0 unless threaded.
    bool Open(bool threaded = false, unsigned perEventThreadLimit = 0, unsigned selectTimeoutMs = 1);
    // Mode 0: runs queued events until done() holds, within the limit.
    bool Pump(const std::function<bool()>& done, double limitMs = kWaitLimitMs);
    // Events still queued, without running any.
    int Queued();
    // A listening socket 2 on 127.0.0.1, any port; its address.
    Network::SocketAddress ListenOnLoopback();
    // Socket id, stream, connected to server (blocking connect), watched.
    bool ConnectStream(int id, const Network::SocketAddress& server, int options = 0);
    // Socket id, datagram on 127.0.0.1, any port; its address.
    Network::SocketAddress OpenDatagram(int id, int flags = Network::kWatched,
                                        int options = Network::kOptionNonBlocking);
    void SetLimits(const std::function<void(Network::SessionLimits&)>& change);

    EventLog log;
    std::unique_ptr<Network::Kel_Session> session;
};

// Runs a Receive on its own thread and waits until it is blocked in the
// kernel, so that it surely holds its use of the socket.
class BlockedReceive
{
public:
    BlockedReceive(Network::Kel_Session& session, int socketId);
    ~BlockedReceive();
    bool IsBlocked() const { return blocked_; }
    // Waits for the Receive to end; its answer.
    bool Result();

private:
    std::thread thread_;
    std::vector<Network::NetworkEvent> events_;
    Network::Kel_Session& session_;
    std::atomic<long> threadId_{0};
    bool blocked_ = false;
    bool result_ = false;
};

} // namespace KelTest
