// Many loopback peers against a host that drains its events slowly: the
// event queue never holds more than its limit, whatever the peers send or
// however often they connect, and a peer that leaves still frees its slot.
#include "core/ThreadManager.h"
#include "network/Kel_Session.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace KelTest;
using Network::SocketAddress;

using Network::kListeningSocketId;
constexpr int kQueueLimit = 1000;

// Resident memory of this process in KiB, from /proc.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// A listening session that only counts what it is handed, so that the test
// itself keeps nothing per event.
class CountingServer
{
public:
    CountingServer()
    {
        session.Open("flood", "", false,
                     [this](Network::NetworkEvent* event) {
                         if (event->kind == Network::kMessageReceived)
                             ++messages;
                         return true;
                     },
                     0, false, 0, 0, 1);
        Network::SessionLimits limits = session.GetLimits();
        limits.maxQueuedEvents = kQueueLimit;
        session.SetLimits(limits);
        session.Listen(Loopback(0), 64);
        session.GetSocketAddress(kListeningSocketId, address);
    }
    ~CountingServer() { session.Close(); }

    int Queued()
    {
        int remaining = 0;
        session.ProcessEvents(0, 0, nullptr, &remaining);
        return remaining;
    }
    // A slow drain: what a millisecond handles, then a pause.
    void DrainALittle()
    {
        session.ProcessEvents(1, 0, nullptr, nullptr);
        PAL::ThreadManager::Sleep(2);
    }

    Network::Kel_Session session;
    SocketAddress address;
    std::atomic<int> messages{0};
};

TEST(FloodTest, PeersFloodingFramesNeverOverfillTheQueue)
{
    constexpr int kPeers = 64;
    constexpr int kFrames = 8192;
    CountingServer server;
    std::vector<RawStream> peers;
    // Each admitted as soon as it is accepted: players, as far as the
    // transport knows, whom no limit of connections that have not joined
    // touches.
    for (int i = 0; i < kPeers; ++i) {
        peers.push_back(RawStream::Connect(server.address));
        ASSERT_TRUE(peers.back().IsOpen());
        ASSERT_TRUE(WaitUntil(
            [&] { return server.session.AdmitClient(kListeningSocketId, peers.back().GetAddress()); }));
    }
    ASSERT_EQ(server.session.GetClientCount(kListeningSocketId), kPeers);
    const long residentBefore = ResidentKiB();

    // Empty frames: the most events for the bytes. The writer blocks while
    // the host leaves the peers' data in the kernel, then the first peer
    // leaves in the middle of the flood.
    Bytes flood;
    for (int i = 0; i < kFrames; ++i) {
        const Bytes frame = MakeFrame(i, {});
        flood.insert(flood.end(), frame.begin(), frame.end());
    }
    std::atomic<bool> written{false};
    std::thread writer([&] {
        for (RawStream& peer : peers)
            peer.Write(flood);
        peers.front().Close();
        written = true;
    });
    // The kernel may take the whole flood before the host reads any of it,
    // and the first peer's leaving may be seen while the queue is full, so
    // the wait also lasts until the host has taken more than a queue's worth.
    long residentPeak = residentBefore;
    const bool freed = WaitUntil(
        [&] {
            server.DrainALittle();
            EXPECT_LE(server.Queued(), kQueueLimit);
            residentPeak = std::max(residentPeak, ResidentKiB());
            return written && server.session.GetClientCount(kListeningSocketId) == kPeers - 1 &&
                   server.messages.load() > kQueueLimit;
        },
        60000.0);
    writer.join();
    EXPECT_TRUE(freed);
    EXPECT_LE(server.session.GetQueueHighWater(), kQueueLimit);
    // The host went on taking frames as it drained.
    EXPECT_GT(server.messages.load(), kQueueLimit);
    // Measured, not asserted: the growth of this process during the flood.
    RecordProperty("resident_growth_kib", std::to_string(residentPeak - residentBefore));
}

TEST(FloodTest, AConnectFloodLeavesAtMostTheLimitQueued)
{
    constexpr int kAttempts = 5000;
    // More than a listening socket takes, so that some are refused.
    constexpr std::size_t kHeld = 100;
    CountingServer server;
    std::deque<RawStream> held;
    for (int i = 0; i < kAttempts; ++i) {
        if (held.size() == kHeld) {
            held.front().Abort();
            held.pop_front();
        }
        held.push_back(RawStream::StartConnect(server.address));
        if (i % 500 == 0) {
            EXPECT_LE(server.Queued(), kQueueLimit);
        }
    }
    EXPECT_LE(server.Queued(), kQueueLimit);
    // The flood did fill the queue, and the connections still held, as
    // the host drains, are more than their address may hold.
    EXPECT_GT(server.session.GetQueueHighWater(), kQueueLimit / 2);
    ASSERT_TRUE(WaitUntil(
        [&] {
            server.DrainALittle();
            return server.session.GetRefusedConnections() > 0;
        },
        30000.0));
    for (RawStream& stream : held)
        stream.Abort();
    held.clear();
    // Drained, the host takes a new connection again.
    ASSERT_TRUE(WaitUntil(
        [&] {
            server.DrainALittle();
            return server.Queued() == 0 && server.session.GetClientCount(kListeningSocketId) == 0;
        },
        30000.0));
    RawStream late = RawStream::Connect(server.address);
    ASSERT_TRUE(late.IsOpen());
    EXPECT_TRUE(WaitUntil([&] {
        server.DrainALittle();
        return server.session.GetClientCount(kListeningSocketId) == 1;
    }));
    EXPECT_LE(server.session.GetQueueHighWater(), kQueueLimit);
}

} // namespace
