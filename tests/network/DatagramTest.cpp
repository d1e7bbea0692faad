// Datagram sockets: what peers may send them, and what may not close them.
#include "network/Kel_Session.h"
#include "network/NetworkMessageHeader.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace KelTest;
using Network::SocketAddress;

// Four malformed datagrams are followed by one valid frame. Only the frame may reach the log, and
// no close may follow any of them.
TEST(DatagramTest, MalformedDatagramsAreDroppedAndTheSocketStaysOpen)
{
    SessionHarness server;
    ASSERT_TRUE(server.Open());
    const SocketAddress address = server.OpenDatagram(4);
    RawDatagram peer;
    // The header claims 100 bytes, but the datagram carries only 20.
    Bytes claimsMore = MakeHeader(1, 100);
    claimsMore.resize(20, 0);
    const std::pair<const char*, Bytes> dropped[] = {
        {"empty", {}},
        {"five bytes", Bytes(5, 9)},
        {"header claiming 100 in 20", claimsMore},
        {"total 7", MakeHeader(1, 7)},
    };
    // The bad datagrams are sent first, so any that were accepted would show up as a second
    // message event.
    for (const auto& [name, datagram] : dropped)
        ASSERT_TRUE(peer.SendTo(address, datagram)) << name;
    // A 20-byte frame (8 header + 12 payload) padded to 30 bytes with 0xEE. A totalLength of 20
    // shows the padding is ignored.
    Bytes longer = MakeFrame(2, MakePayload(2, 12));
    longer.resize(30, 0xEE);
    ASSERT_TRUE(peer.SendTo(address, longer));
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kMessageReceived) == 1; }));
    // Only the last, whose first 20 bytes are one frame; the socket lives.
    const SeenEvent event = server.log.OfKind(Network::kMessageReceived)[0];
    EXPECT_EQ(event.messageId, 2);
    EXPECT_EQ(event.totalLength, 20);
    EXPECT_EQ(event.payload, MakePayload(2, 12));
    EXPECT_TRUE(event.address.Equals(peer.GetAddress()));
    // The sender address is reported as the loopback text.
    EXPECT_EQ(event.address.GetText(), "127.0.0.1");
    EXPECT_EQ(server.log.Count(Network::kSocketClosed), 0);
    SocketAddress still;
    EXPECT_TRUE(server.session->GetSocketAddress(4, still));
}

// 65000 - 8 payload bytes plus the 8-byte header makes a 65000-byte datagram, under the IPv4 UDP
// limit of 65507.
TEST(DatagramTest, ALargeFrameArrivesWhole)
{
    SessionHarness server;
    ASSERT_TRUE(server.Open());
    const SocketAddress address = server.OpenDatagram(4);
    RawDatagram peer;
    const Bytes payload = MakePayload(3, 65000 - 8);
    ASSERT_TRUE(peer.SendTo(address, MakeFrame(3, payload)));
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kMessageReceived) == 1; }));
    EXPECT_EQ(server.log.OfKind(Network::kMessageReceived)[0].payload, payload);
}

// Ids 4 and 5 are watched, and 8 is not. The refusal has to be survived both on the network thread
// and in Receive.
TEST(DatagramTest, ARefusedPortDoesNotCloseTheSocket)
{
    const SocketAddress closed = Loopback(ClosedPort(false));
    // Watched with any id, as the network thread reads them, and unwatched,
    // as Receive reads them.
    for (const int id : {4, 5, 8}) {
        SCOPED_TRACE(id);
        SessionHarness session;
        ASSERT_TRUE(session.Open());
        session.SetLimits([](Network::SessionLimits& limits) { limits.ioTimeoutMs = 1000; });
        const bool watched = id != 8;
        const SocketAddress address = session.OpenDatagram(id, watched ? Network::kWatched : 0, 0);
        ASSERT_TRUE(session.session->Connect(id, closed));
        // An empty frame to a port nobody holds. For a connected datagram socket, the ICMP refusal
        // comes back as ECONNREFUSED on a later operation.
        ASSERT_TRUE(session.session->Send(id, 1, nullptr, 0, closed, nullptr));
        // A connected socket takes datagrams from its peer only: the peer
        // now answers from the port that refused.
        RawDatagram peer(closed.GetPort());
        // The peer now holds the refused port, so its frame passes the connected socket's peer
        // filter.
        ASSERT_TRUE(peer.IsOpen());
        if (watched) {
            // The refusal comes back before the frame sent after it.
            ASSERT_TRUE(peer.SendTo(address, MakeFrame(2, {})));
            ASSERT_TRUE(session.Pump([&] { return session.log.Count(Network::kMessageReceived) == 1; }));
        } else {
            std::vector<Network::NetworkEvent> events;
            // The first Receive returns the refusal as a failure and yields no events.
            EXPECT_FALSE(session.session->Receive(id, events)) << "ECONNREFUSED";
            EXPECT_TRUE(events.empty());
            ASSERT_TRUE(peer.SendTo(address, MakeFrame(2, {})));
            // The next Receive gets the frame; the socket still works.
            EXPECT_TRUE(session.session->Receive(id, events));
            // Events returned by Receive are released by the caller.
            session.session->FreeEvents(events);
        }
        // Dispatches whatever the network thread queued, including any close, before the check
        // below.
        session.session->ProcessEvents(5, 5, nullptr, nullptr);
        EXPECT_EQ(session.log.Count(Network::kSocketClosed), 0);
        SocketAddress still;
        EXPECT_TRUE(session.session->GetSocketAddress(id, still));
    }
}

// Two sessions each send 1000 frames to the other and check every payload by id.
TEST(DatagramTest, AThousandMixedFramesArriveIntactBothWays)
{
    SessionHarness server;
    SessionHarness client;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(client.Open());
    const SocketAddress serverAddress = server.OpenDatagram(4);
    const SocketAddress clientAddress = client.OpenDatagram(5);
    constexpr int kFrames = 1000;
    // In windows well inside a socket's receive buffer, so the kernel has no
    // reason to drop any of them, however late the reader.
    constexpr int kWindow = 8;
    // Windows of 8 divide 1000 exactly, so the last window ends at frame 999.
    for (int start = 0; start < kFrames; start += kWindow) {
        for (int i = start; i < start + kWindow; ++i) {
            // The length for frame i is i * 7919 % 8000: frame 0 is empty, frame 1 is 7919 bytes,
            // frame 2 is 7838. This spreads lengths over 0 to 7999.
            const Bytes payload = MakePayload(i, static_cast<std::size_t>(i * 7919 % 8000));
            const int length = static_cast<int>(payload.size());
            ASSERT_TRUE(client.session->Send(5, i, payload.data(), length, serverAddress, nullptr));
            ASSERT_TRUE(server.session->Send(4, i, payload.data(), length, clientAddress, nullptr));
        }
        // Counts are cumulative, so both sides must have everything up to the end of this window
        // before the next window is sent.
        for (SessionHarness* side : {&server, &client}) {
            ASSERT_TRUE(side->Pump(
                [&] { return side->log.Count(Network::kMessageReceived) == start + kWindow; }));
        }
    }
    for (SessionHarness* side : {&server, &client}) {
        // Keyed by message id. A size of 1000 shows every id arrived, and each payload is then
        // compared with its expected bytes.
        std::map<int, Bytes> byId;
        for (const SeenEvent& event : side->log.OfKind(Network::kMessageReceived))
            byId[event.messageId] = event.payload;
        ASSERT_EQ(byId.size(), static_cast<std::size_t>(kFrames));
        for (const auto& [id, payload] : byId)
            ASSERT_EQ(payload, MakePayload(id, static_cast<std::size_t>(id * 7919 % 8000))) << id;
    }
}

// With a limit of 100, a flood of 10000 frames fills the queue only to 99. The 100th slot stays
// free for a close event.
TEST(DatagramTest, AFloodLeavesNoMoreThanTheEventLimitQueued)
{
    SessionHarness server;
    ASSERT_TRUE(server.Open());
    server.SetLimits([](Network::SessionLimits& limits) { limits.maxQueuedEvents = 100; });
    const SocketAddress address = server.OpenDatagram(4);
    RawDatagram peer;
    const Bytes frame = MakeFrame(1, MakePayload(1, 16));
    for (int i = 0; i < 10000; ++i)
        peer.SendTo(address, frame);
    // The queue keeps room for the socket's close event.
    ASSERT_TRUE(WaitUntil([&] { return server.Queued() == 99; }));
    // More frames after the queue is full must be dropped, not queued.
    for (int i = 0; i < 1000; ++i)
        peer.SendTo(address, frame);
    EXPECT_LE(server.Queued(), 99);
    // The high-water mark never passed the limit, even for an instant.
    EXPECT_LE(server.session->GetQueueHighWater(), 100);
    int processed = 0;
    // A 1000 ms budget drains at least the 99 queued frames.
    server.session->ProcessEvents(1000, 0, &processed, nullptr);
    EXPECT_GE(processed, 99);
}

} // namespace
