// Connections that never become players cannot hold a listening socket's
// slots: they are closed when not admitted in time or when a frame they began
// stalls, and only a few per address are held; admitted ones stay.
#include "core/Clock.h"
#include "network/Kel_Session.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace KelTest;
using Network::SocketAddress;

using Network::kListeningSocketId;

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

TEST_F(AdmissionTest, EachAddressHoldsOnlyAFewConnectionsNotYetAdmitted)
{
    ASSERT_NO_FATAL_FAILURE(Listen([](Network::SessionLimits& limits) { limits.maxUnadmittedPerAddress = 2; }));
    RawStream first = RawStream::Connect(address);
    RawStream second = RawStream::Connect(address);
    ASSERT_TRUE(AwaitClients(server, 2));

    RawStream third = RawStream::Connect(address);
    ASSERT_TRUE(third.IsOpen());
    EXPECT_TRUE(third.WaitForPeerClose(5000));
    RawStream elsewhere = RawStream::Connect(address, 0, "127.0.0.2");
    ASSERT_TRUE(AwaitClients(server, 3));
    // An admitted connection leaves room for another from its address.
    ASSERT_TRUE(server.session->AdmitClient(kListeningSocketId, first.GetAddress()));
    RawStream fourth = RawStream::Connect(address);
    ASSERT_TRUE(AwaitClients(server, 4));
    EXPECT_TRUE(StillOpen(fourth));

    EXPECT_EQ(server.session->GetRefusedConnections(), 1);
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kConnectionAccepted) == 5; }));
    const std::vector<SeenEvent> accepted = server.log.OfKind(Network::kConnectionAccepted);
    ASSERT_EQ(accepted.size(), 5u);
    EXPECT_EQ(accepted[2].flag, 1);
    EXPECT_TRUE(accepted[2].address.Equals(third.GetAddress()));
}

} // namespace
