// The session broadcast, sent to loopback by the test settings.
#include "network/Kel_Session.h"
#include "network/NetworkMessageHeader.h"
#include "network/TrafficSettings.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace KelTest;
using Network::SocketAddress;

// Changes the process-wide traffic settings for one test.
class SettingsChange
{
public:
    // The settings are copied before the change is applied. The destructor then restores them even
    // when a failed ASSERT leaves the test early.
    explicit SettingsChange(const std::function<void(Network::TrafficSettings&)>& change)
        : saved_(Network::GetTrafficSettings())
    {
        // The change is made on a copy, so saved_ still holds the settings as they were before.
        Network::TrafficSettings changed = saved_;
        change(changed);
        Network::SetTrafficSettings(changed);
    }
    ~SettingsChange() { Network::SetTrafficSettings(saved_); }

private:
    // The process-wide settings as they stood before this object changed them.
    Network::TrafficSettings saved_;
};

// Reads the header from the first bytes of a received datagram.
Network::NetworkMessageHeader HeaderOf(const Bytes& datagram)
{
    return Network::NetworkMessageHeader::Read(datagram.data());
}

// Period 20 ms, so five frames take about 100 ms. The 1000 ms bound only catches a broadcast that
// stops or runs far too slowly, and still leaves room for a slow machine.
TEST(BroadcastTest, TheFrameGoesOutEveryPeriod)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    RawDatagram listener;
    const Bytes payload = MakePayload(1, 12);
    ASSERT_TRUE(harness.session->StartBroadcast(listener.GetAddress().GetPort(), 1, 20, 7, payload.data(),
                                                static_cast<int>(payload.size()), 0));
    SocketAddress destination;
    // The broadcast socket's peer is the listener, because the test settings aim the broadcast at
    // loopback on the given port.
    ASSERT_TRUE(harness.session->GetSocketPeerAddress(Network::kBroadcastSocketId, destination));
    EXPECT_TRUE(destination.Equals(listener.GetAddress()));
    const double start = Core::GetTime();
    for (int i = 0; i < 5; ++i) {
        Bytes datagram;
        ASSERT_TRUE(listener.Receive(datagram, 1000));
        // Every frame is message id 7 wrapping the same 12-byte payload.
        EXPECT_EQ(datagram, MakeFrame(7, payload));
    }
    EXPECT_LT(Core::GetTime() - start, 1000.0);
}

TEST(BroadcastTest, OneBroadcastPerSessionAndItsPayloadCanChange)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    const std::uint8_t small[2] = {1, 2};
    // The call fails before any broadcast has started.
    EXPECT_FALSE(harness.session->SetBroadcastData(small, 2)) << "no broadcast";
    RawDatagram listener;
    const int port = listener.GetAddress().GetPort();
    ASSERT_TRUE(harness.session->StartBroadcast(port, 1, 5, 7, small, 2, 0));
    // A second broadcast is refused while one runs, even with a different message id.
    EXPECT_FALSE(harness.session->StartBroadcast(port, 1, 5, 8, small, 2, 0));
    // A negative length and null data are both refused, and the old payload stays.
    EXPECT_FALSE(harness.session->SetBroadcastData(small, -1));
    EXPECT_FALSE(harness.session->SetBroadcastData(nullptr, 2));

    const Bytes longer = MakePayload(2, 40);
    // The 40-byte payload plus the 8-byte header gives a totalLength of 48.
    ASSERT_TRUE(harness.session->SetBroadcastData(longer.data(), static_cast<int>(longer.size())));
    Bytes datagram;
    // Frames still carrying the old 2-byte payload (total 10) may come first, so the wait skips
    // until a 48-byte frame arrives.
    ASSERT_TRUE(WaitUntil([&] { return listener.Receive(datagram, 100) && HeaderOf(datagram).totalLength == 48; }));
    // Changing the data keeps the message id given to StartBroadcast.
    EXPECT_EQ(HeaderOf(datagram).messageId, 7);
    EXPECT_EQ(datagram, MakeFrame(7, longer));
}

TEST(BroadcastTest, CloseEndsTheBroadcastBeforeClosingItsSocket)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    RawDatagram listener;
    const std::uint8_t payload[1] = {9};
    // A period of 0 is a period of 1 ms, not a flood.
    ASSERT_TRUE(harness.session->StartBroadcast(listener.GetAddress().GetPort(), 1, 0, 1, payload, 1, 0));
    Bytes datagram;
    ASSERT_TRUE(listener.Receive(datagram, 5000));
    // Close must stop the sender before it closes the socket, so the log ends up with exactly one
    // socket-closed event, and it belongs to the broadcast socket.
    ASSERT_TRUE(harness.session->Close());
    const std::vector<SeenEvent> closed = harness.log.OfKind(Network::kSocketClosed);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].socketId, Network::kBroadcastSocketId);
    // Drain what was sent before Close returned; nothing follows.
    while (listener.Receive(datagram, 0)) {
    }
    // After the drain, silence for 50 ms shows the broadcast really stopped.
    EXPECT_FALSE(listener.Receive(datagram, 50));
}

TEST(GuardTest, BroadcastsBeyondLoopbackAreRefusedWithoutASocket)
{
    // A destination set beyond loopback, and the scope rule's 255.255.255.255.
    const std::pair<const char*, int> cases[] = {{"192.168.1.255", 1}, {"", 0}};
    // Each case gets its own settings and its own harness.
    for (const auto& [destination, scope] : cases) {
        SCOPED_TRACE(destination);
        // Named again: clang 14 cannot capture a structured binding.
        const char* const wanted = destination;
        // Declared before the harness, so the harness is destroyed first and the settings are
        // restored only after that.
        SettingsChange change([&](Network::TrafficSettings& settings) { settings.broadcastDestination = wanted; });
        SessionHarness harness;
        ASSERT_TRUE(harness.Open());
        const std::uint8_t payload[1] = {1};
        // Refused although the port and payload are valid, only because of where the broadcast
        // would go.
        EXPECT_FALSE(harness.session->StartBroadcast(3000, scope, 20, 0, payload, 1, 0));
        SocketAddress address;
        EXPECT_FALSE(harness.session->GetSocketAddress(Network::kBroadcastSocketId, address));
        // No socket-created event shows the refusal came before any socket was made.
        EXPECT_EQ(harness.log.Count(Network::kSocketCreated), 0);
    }
}

// A send or blocking connect to a non-loopback address fails at the call. A non-blocking connect
// is accepted, then reports failure through its connect result.
TEST(GuardTest, DestinationsBeyondLoopbackAreRefused)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    const SocketAddress outside("10.0.0.1", 3000);
    harness.OpenDatagram(4);
    const std::uint8_t payload[1] = {1};
    EXPECT_FALSE(harness.session->Send(4, 1, payload, 1, outside, nullptr));
    ASSERT_NE(harness.session->CreateSocket(3, Network::kStreamSocket, Loopback(0), 0, 0), nullptr);
    EXPECT_FALSE(harness.session->Connect(3, outside)) << "blocking";
    // The call is accepted; the refusal arrives later as an event.
    ASSERT_TRUE(harness.ConnectStream(5, outside, Network::kOptionNonBlocking));
    ASSERT_TRUE(harness.Pump([&] { return harness.log.Count(Network::kConnectResult) == 1; }));
    const SeenEvent result = harness.log.OfKind(Network::kConnectResult)[0];
    // Flag 1 is the failure value, the same one a connect to a closed port reports.
    EXPECT_EQ(result.flag, 1);
    EXPECT_TRUE(result.address.Equals(outside));
}

} // namespace
