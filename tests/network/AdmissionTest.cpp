// Connections that never become players cannot hold a listening socket's
// slots: they are closed when not admitted in time or when a frame they began
// stalls, and only a few are held, in all and per address, a newcomer taking
// the place of the oldest of the address that holds most; admitted ones stay.
#include "core/Clock.h"
#include "network/Kel_Session.h"
#include "network/NetworkMessageHeader.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace KelTest;
using Network::SocketAddress;

using Network::kListeningSocketId;

using Network::kHeaderBytes;
using Refusal = Network::Kel_Session::Refusal;

bool AwaitClients(SessionHarness& server, int count)
{
    return server.Pump([&] { return server.session->GetClientCount(kListeningSocketId) == count; });
}

// Nothing to read and no end of stream: the server has not closed it.
bool StillOpen(RawStream& stream)
{
    std::uint8_t byte = 0;
    return stream.Read(&byte, 1, 0) < 0;
}

// Pumps the server for a while: several of the short time-outs set here.
void PumpFor(SessionHarness& server, double ms)
{
    const double start = Core::GetTime();
    server.Pump([&] { return Core::GetTime() - start >= ms; }, ms + kWaitLimitMs);
}

// A server to connect to, listening on loopback at address.
class AdmissionTest : public ::testing::Test
{
protected:
    // Opens the server with its limits as change leaves them and listens.
    void Listen(const std::function<void(Network::SessionLimits&)>& change)
    {
        ASSERT_TRUE(server.Open());
        server.SetLimits(change);
        address = server.ListenOnLoopback();
        ASSERT_NE(address.GetPort(), 0);
    }

    void ListenWithTimeOuts(int admitTimeoutMs, int ioTimeoutMs)
    {
        Listen([=](Network::SessionLimits& limits) {
            limits.admitTimeoutMs = admitTimeoutMs;
            limits.ioTimeoutMs = ioTimeoutMs;
        });
    }

    SessionHarness server;
    SocketAddress address;
};

TEST_F(AdmissionTest, ConnectionsNotAdmittedInTimeAreClosedAndPlayersAreNot)
{
    ASSERT_NO_FATAL_FAILURE(ListenWithTimeOuts(300, 300));
    RawStream idle = RawStream::Connect(address);
    RawStream player = RawStream::Connect(address);
    RawStream busyPlayer = RawStream::Connect(address);
    ASSERT_TRUE(AwaitClients(server, 3));
    ASSERT_TRUE(server.session->AdmitClient(kListeningSocketId, player.GetAddress()));
    ASSERT_TRUE(server.session->AdmitClient(kListeningSocketId, busyPlayer.GetAddress()));
    // A player in the middle of a frame is a player still.
    ASSERT_TRUE(busyPlayer.Write(MakeHeader(1, 100)));

    EXPECT_TRUE(idle.WaitForPeerClose(5000));
    ASSERT_TRUE(AwaitClients(server, 2));
    EXPECT_FALSE(server.session->AdmitClient(kListeningSocketId, idle.GetAddress()));
    PumpFor(server, 1000.0);
    EXPECT_EQ(server.session->GetClientCount(kListeningSocketId), 2);
    EXPECT_TRUE(StillOpen(player));
    EXPECT_TRUE(StillOpen(busyPlayer));
    EXPECT_EQ(server.log.Count(Network::kClientClosed), 1);
}

TEST_F(AdmissionTest, AFrameThatStallsClosesAConnectionNotYetAdmitted)
{
    ASSERT_NO_FATAL_FAILURE(ListenWithTimeOuts(60000, 300));
    RawStream stalled = RawStream::Connect(address);
    RawStream trickling = RawStream::Connect(address);
    RawStream silent = RawStream::Connect(address);
    ASSERT_TRUE(AwaitClients(server, 3));
    Bytes begun = MakeHeader(1, 100);
    begun.resize(begun.size() + 10, 7);
    ASSERT_TRUE(stalled.Write(begun));
    // A byte every 50 ms is progress, for longer than the time-out.
    const Bytes frame = MakeFrame(2, MakePayload(2, 16));
    for (std::uint8_t byte : frame) {
        ASSERT_TRUE(trickling.Write({byte}));
        PumpFor(server, 50.0);
    }
    EXPECT_TRUE(stalled.WaitForPeerClose(5000));
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kMessageReceived) == 1; }));
    EXPECT_EQ(server.log.OfKind(Network::kMessageReceived)[0].messageId, 2);
    EXPECT_TRUE(StillOpen(trickling));
    EXPECT_TRUE(StillOpen(silent));
    EXPECT_EQ(server.session->GetClientCount(kListeningSocketId), 2);
}

// A newcomer that finds the connections not yet admitted at a limit takes the
// place of the oldest one of its own address when that is at its limit, else
// of the address that holds most; the one replaced is told it was refused
// before its end; admitted connections are never taken.
TEST(AdmissionLimitTest, ANewcomerReplacesTheOldestConnectionOfTheAddressThatHoldsMost)
{
    struct Case
    {
        const char* name;
        int perAddress;
        int total;
        const char* newcomer;
        std::size_t replaced; // of the connections not admitted, oldest first
        Refusal reason;
    };
    const Case cases[] = {
        {"its address is at its limit", 2, 16, "127.0.0.1", 1, Refusal::kAddressLimit},
        {"all are at their limit", 16, 3, "127.0.0.3", 1, Refusal::kJoiningLimit},
    };
    // Each reason its own frame.
    const auto refusal = [](Refusal reason) { return MakeFrame(9, MakePayload(static_cast<int>(reason), 4)); };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SessionHarness server;
        ASSERT_TRUE(server.Open());
        server.SetLimits([&](Network::SessionLimits& limits) {
            limits.maxUnadmittedPerAddress = row.perAddress;
            limits.maxUnadmittedClients = row.total;
        });
        for (const Refusal reason : {Refusal::kAddressLimit, Refusal::kJoiningLimit, Refusal::kTimedOut})
            ASSERT_TRUE(server.session->SetRefusal(reason, 9, refusal(reason).data() + kHeaderBytes, 4));
        const Bytes large(Network::Kel_Session::kMaxRefusalBytes + 1);
        EXPECT_FALSE(server.session->SetRefusal(Refusal::kTimedOut, 9, large.data(), static_cast<int>(large.size())));
        const SocketAddress address = server.ListenOnLoopback();
        RawStream player = RawStream::Connect(address);
        ASSERT_TRUE(AwaitClients(server, 1));
        ASSERT_TRUE(server.session->AdmitClient(kListeningSocketId, player.GetAddress()));
        std::vector<RawStream> waiting;
        for (const char* host : {"127.0.0.2", "127.0.0.1", "127.0.0.1"}) {
            waiting.push_back(RawStream::Connect(address, 0, host));
            ASSERT_TRUE(AwaitClients(server, static_cast<int>(waiting.size()) + 1));
        }

        RawStream newcomer = RawStream::Connect(address, 0, row.newcomer);
        Bytes told;
        EXPECT_TRUE(waiting[row.replaced].ReadExactly(told, refusal(row.reason).size(), 5000));
        EXPECT_EQ(told, refusal(row.reason));
        EXPECT_TRUE(waiting[row.replaced].WaitForPeerClose(5000));
        ASSERT_TRUE(AwaitClients(server, 4));
        for (std::size_t i = 0; i < waiting.size(); ++i)
            EXPECT_TRUE(i == row.replaced || StillOpen(waiting[i])) << i;
        EXPECT_TRUE(StillOpen(player));
        EXPECT_TRUE(StillOpen(newcomer));
        EXPECT_EQ(server.session->GetRefusedConnections(), 1);
    }
}

// A frame that has arrived waits for its owner however long the owner is
// busy: its connection is neither closed by the join time-out nor counted
// against its address meanwhile. Once handled without an admission, the
// connection is subject to the time-out again.
TEST_F(AdmissionTest, AConnectionWhoseFrameWaitsForTheOwnerStays)
{
    constexpr int kJoiners = 3;
    constexpr int kTimeOutMs = 300;
    ASSERT_NO_FATAL_FAILURE(Listen([](Network::SessionLimits& limits) {
        limits.admitTimeoutMs = kTimeOutMs;
        limits.ioTimeoutMs = kTimeOutMs;
        limits.maxUnadmittedPerAddress = 1;
    }));
    std::vector<RawStream> joiners;
    for (int i = 0; i < kJoiners; ++i) {
        joiners.push_back(RawStream::Connect(address));
        ASSERT_TRUE(joiners.back().Write(MakeFrame(1, MakePayload(i, 32))));
        ASSERT_TRUE(WaitUntil([&] { return server.Queued() == 2 * (i + 1); }));
    }
    // The owner busy for several time-outs: nothing is handled.
    PAL::ThreadManager::Sleep(4 * kTimeOutMs);
    for (RawStream& joiner : joiners)
        EXPECT_TRUE(StillOpen(joiner));
    EXPECT_EQ(server.log.Count(Network::kMessageReceived), 0);

    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kMessageReceived) == kJoiners; }));
    for (RawStream& joiner : joiners)
        EXPECT_TRUE(joiner.WaitForPeerClose(5000));
}

} // namespace
