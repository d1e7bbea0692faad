// Frames over loopback streams, between sessions and from raw peers.
#include "network/Kel_Session.h"
#include "network/NetworkMessageHeader.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

using namespace KelTest;
using Network::Kel_Session;
using Network::SocketAddress;

// The id every client-side session in this file gives its stream socket.
constexpr int kClientSocket = 3;

// Frame i of a mixed run: sizes from 0 up, with a large one now and then.
Bytes MixedPayload(int i)
{
    // Deterministic, so a receiver can rebuild the expected payload from i alone. Sizes are i ×
    // 7919 mod 3000, in [0, 2999]. For example, i = 0 gives 0 and i = 1 gives 1919, while i = 99,
    // 199 and so on give 100000. Even i = 999 keeps i × 7919 well inside int.
    return MakePayload(i, i % 100 == 99 ? 100000 : static_cast<std::size_t>(i * 7919 % 3000));
}

// A listening server session and a client session on socket 3.
struct SessionPair
{
    SessionPair()
    {
        // Each step is folded into ready with &&, so a failing step stops the steps that follow.
        ready = server.Open() && client.Open();
        address = server.ListenOnLoopback();
        // A failed listen shows as port 0. Pumping the server until the accept means every test
        // starts with the connection already reported.
        ready = ready && address.GetPort() != 0 && client.ConnectStream(kClientSocket, address)
                && client.session->GetSocketAddress(kClientSocket, clientAddress)
                && server.Pump([this] { return server.log.Count(Network::kConnectionAccepted) == 1; });
    }

    SessionHarness server;
    SessionHarness client;
    SocketAddress address;
    SocketAddress clientAddress;
    bool ready = false;
};

TEST(StreamTest, ConnectionsAreReportedWithTheClientAddress)
{
    SessionPair pair;
    ASSERT_TRUE(pair.ready);
    // The accept is logged on the listening socket's id, with flag 0, a nonzero word and the
    // client's own local address. The client sees the listening address as its peer.
    const SeenEvent accepted = pair.server.log.OfKind(Network::kConnectionAccepted)[0];
    EXPECT_EQ(accepted.flag, 0);
    EXPECT_NE(accepted.word, 0u);
    EXPECT_EQ(accepted.socketId, Network::kListeningSocketId);
    EXPECT_TRUE(accepted.address.Equals(pair.clientAddress));
    SocketAddress peer;
    ASSERT_TRUE(pair.client.session->GetSocketPeerAddress(kClientSocket, peer));
    EXPECT_TRUE(peer.Equals(pair.address));
}

TEST(StreamTest, TwoFramesInOneWriteGiveTwoEventsInOrder)
{
    SessionHarness server;
    ASSERT_TRUE(server.Open());
    RawStream raw = RawStream::Connect(server.ListenOnLoopback());
    ASSERT_TRUE(raw.IsOpen());
    Bytes both = MakeFrame(1, MakePayload(1, 10));
    const Bytes second = MakeFrame(2, MakePayload(2, 3));
    // Both frames go out in one write, so the parser must split one read into two messages.
    both.insert(both.end(), second.begin(), second.end());
    ASSERT_TRUE(raw.Write(both));
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kMessageReceived) == 2; }));
    const std::vector<SeenEvent> frames = server.log.OfKind(Network::kMessageReceived);
    EXPECT_EQ(frames[0].messageId, 1);
    EXPECT_EQ(frames[0].payload, MakePayload(1, 10));
    EXPECT_EQ(frames[1].messageId, 2);
    EXPECT_EQ(frames[1].payload, MakePayload(2, 3));
    EXPECT_TRUE(frames[0].address.Equals(raw.GetAddress()));
}

TEST(StreamTest, AFrameInThreePiecesGivesOneEventAfterTheThird)
{
    SessionHarness server;
    ASSERT_TRUE(server.Open());
    RawStream raw = RawStream::Connect(server.ListenOnLoopback());
    ASSERT_TRUE(raw.IsOpen());
    const Bytes frame = MakeFrame(4, MakePayload(4, 40));
    // The cuts make pieces of 5, 15 and 28 bytes out of 48 (8 header + 40 payload). The first
    // piece ends inside the header and the second inside the payload.
    const std::size_t cuts[] = {0, 5, 20, frame.size()};
    for (int piece = 0; piece < 3; ++piece) {
        ASSERT_TRUE(raw.Write(Bytes(frame.begin() + cuts[piece], frame.begin() + cuts[piece + 1])));
        if (piece < 2) {
            // A pause in which the server has every chance to read.
            server.session->ProcessEvents(30, 30, nullptr, nullptr);
            EXPECT_EQ(server.log.Count(Network::kMessageReceived), 0);
        }
    }
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kMessageReceived) == 1; }));
    EXPECT_EQ(server.log.OfKind(Network::kMessageReceived)[0].payload, MakePayload(4, 40));
}

TEST(StreamTest, AnEmptyPayloadIsAHeaderAlone)
{
    SessionPair pair;
    ASSERT_TRUE(pair.ready);
    int sent = 0;
    // Null data with length 0 is accepted. The 8 bytes sent are the header alone, and the receiver
    // reports that header size as the total length.
    ASSERT_TRUE(pair.client.session->Send(kClientSocket, 9, nullptr, 0, pair.address, &sent));
    EXPECT_EQ(sent, 8);
    ASSERT_TRUE(pair.server.Pump([&] { return pair.server.log.Count(Network::kMessageReceived) == 1; }));
    const SeenEvent event = pair.server.log.OfKind(Network::kMessageReceived)[0];
    EXPECT_EQ(event.messageId, 9);
    EXPECT_EQ(event.totalLength, 8);
    EXPECT_TRUE(event.payload.empty());
}

TEST(StreamTest, AThousandMixedFramesArriveIntactAndInOrderBothWays)
{
    SessionPair pair;
    ASSERT_TRUE(pair.ready);
    constexpr int kFrames = 1000;
    // Both sides send all their frames before either is pumped, so each direction's traffic queues
    // up while the other is being sent.
    for (int i = 0; i < kFrames; ++i) {
        const Bytes payload = MixedPayload(i);
        ASSERT_TRUE(pair.client.session->Send(kClientSocket, i, payload.data(), static_cast<int>(payload.size()),
                                              pair.address, nullptr));
        ASSERT_TRUE(pair.server.session->Send(Network::kListeningSocketId, i, payload.data(),
                                              static_cast<int>(payload.size()), pair.clientAddress, nullptr));
    }
    for (SessionHarness* side : {&pair.server, &pair.client}) {
        // The 20 s limit allows for 1000 frames that include ten of 100000 bytes.
        ASSERT_TRUE(side->Pump([&] { return side->log.Count(Network::kMessageReceived) == kFrames; }, 20000.0));
        const std::vector<SeenEvent> frames = side->log.OfKind(Network::kMessageReceived);
        for (int i = 0; i < kFrames; ++i) {
            ASSERT_EQ(frames[i].messageId, i);
            ASSERT_EQ(frames[i].payload, MixedPayload(i)) << i;
        }
    }
}

TEST(StreamTest, AMessageKeptByTheCallbackIsTheCallersToFree)
{
    SessionHarness server;
    // Callback(false) answers false for message events, so the session leaves each buffer to the
    // caller instead of freeing it.
    ASSERT_TRUE(server.session->Open("keep", "", false, server.log.Callback(false), 0, false, 0, 0, 1));
    RawStream raw = RawStream::Connect(server.ListenOnLoopback());
    ASSERT_TRUE(raw.Write(MakeFrame(1, MakePayload(1, 12))));
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kMessageReceived) == 1; }));
    const std::vector<std::uint8_t*> kept = server.log.TakeKept();
    ASSERT_EQ(kept.size(), 1u);
    // The kept buffer starts with its header: a total of 20 is 8 header bytes plus the 12-byte
    // payload.
    EXPECT_EQ(Network::NetworkMessageHeader::Read(kept[0]).totalLength, 20);
    Network::FreeMessageBuffer(kept[0]);
}

TEST(StreamTest, WithoutACallbackMessagesAreFreed)
{
    Kel_Session server;
    ASSERT_TRUE(server.Open("plain", "", false, nullptr, 0, false, 0, 0, 1));
    SocketAddress address;
    ASSERT_TRUE(server.Listen(Loopback(0), 4));
    ASSERT_TRUE(server.GetSocketAddress(Network::kListeningSocketId, address));
    RawStream raw = RawStream::Connect(address);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(raw.Write(MakeFrame(i, MakePayload(i, 100))));
    // The accept and the ten frames; LeakSanitizer checks the buffers.
    int total = 0;
    EXPECT_TRUE(WaitUntil([&] {
        int processed = 0;
        // ProcessEvents reports through processed how many events it ran, with no callback set.
        // The total of 11 is the accept plus the ten frames.
        server.ProcessEvents(5, 1, &processed, nullptr);
        total += processed;
        return total == 11;
    }));
}

TEST(StreamTest, RefusedPayloadsSendNothing)
{
    SessionHarness client;
    ASSERT_TRUE(client.Open());
    RawListener listener;
    ASSERT_TRUE(client.ConnectStream(kClientSocket, listener.GetAddress()));
    RawStream raw = listener.Accept(5000);
    ASSERT_TRUE(raw.IsOpen());
    Kel_Session& session = *client.session;
    const SocketAddress server = listener.GetAddress();
    // A payload of maxFrameBytes − 7 plus the 8-byte header makes a frame one byte over the limit.
    // accepted, one byte shorter, is exactly maxFrameBytes.
    const Bytes big(static_cast<std::size_t>(session.GetLimits().maxFrameBytes) - 7, 1);
    const std::uint8_t small[4] = {1, 2, 3, 4};
    EXPECT_FALSE(session.Send(kClientSocket, 1, small, -1, server, nullptr)) << "negative length";
    EXPECT_FALSE(session.Send(kClientSocket, 1, nullptr, 4, server, nullptr)) << "no data";
    EXPECT_FALSE(session.Send(kClientSocket, 1, big.data(), static_cast<int>(big.size()), server, nullptr))
        << "above the limit";
    // A stream only sends to its connected peer; any other destination is refused.
    EXPECT_FALSE(session.Send(kClientSocket, 1, small, 4, Loopback(1), nullptr)) << "not the peer";
    EXPECT_FALSE(session.Send(99, 1, small, 4, server, nullptr)) << "no such socket";
    const Bytes accepted(big.begin(), big.end() - 1);
    ASSERT_TRUE(session.Send(kClientSocket, 2, accepted.data(), static_cast<int>(accepted.size()), server, nullptr));
    // The first bytes on the wire are those of the frame that was accepted.
    Bytes received;
    // The first bytes read are exactly the one accepted frame, so none of the refused sends put
    // anything on the wire.
    ASSERT_TRUE(raw.ReadExactly(received, accepted.size() + 8, 5000));
    EXPECT_EQ(received, MakeFrame(2, accepted));
}

// A session side facing a raw peer: the server with a raw client, or the
// client on socket 3 with a raw server.
struct HostileCase
{
    const char* name;
    bool sessionIsServer;
};

struct HostileSide
{
    // If Open fails the constructor returns with ready still false. closeKind is the event that
    // marks the raw peer's end: kClientClosed on the server side and kSocketClosed on the client
    // side.
    explicit HostileSide(bool sessionIsServer)
    {
        if (!side.Open())
            return;
        if (sessionIsServer) {
            raw = RawStream::Connect(side.ListenOnLoopback());
            ready = raw.IsOpen() && side.Pump([this] { return side.log.Count(Network::kConnectionAccepted) == 1; });
            closeKind = Network::kClientClosed;
        } else {
            // The listener only lives for the constructor; the accepted stream outlives it.
            RawListener listener;
            ready = side.ConnectStream(kClientSocket, listener.GetAddress());
            raw = listener.Accept(5000);
            ready = ready && raw.IsOpen();
            closeKind = Network::kSocketClosed;
        }
    }

    bool PumpUntilClosed()
    {
        return side.Pump([this] { return side.log.Count(closeKind) == 1; });
    }

    SessionHarness side;
    RawStream raw;
    int closeKind = 0;
    bool ready = false;
};

class HostileStreamTest : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileStreamTest, ImpossibleTotalsCloseTheConnectionAtOnce)
{
    const std::int32_t limit = Network::SessionLimits().maxFrameBytes;
    // 0 and 7 are below the 8-byte header, −1 is negative, and limit + 1 is over the frame limit.
    // Each must close the connection without a message event, and the raw peer must see the close.
    for (const std::int32_t total : {0, 7, -1, limit + 1}) {
        SCOPED_TRACE(total);
        // A fresh connection for each total, since each bad header ends the one it arrived on.
        HostileSide hostile(GetParam().sessionIsServer);
        ASSERT_TRUE(hostile.ready);
        ASSERT_TRUE(hostile.raw.Write(MakeHeader(1, total)));
        ASSERT_TRUE(hostile.PumpUntilClosed());
        EXPECT_EQ(hostile.side.log.Count(Network::kMessageReceived), 0);
        EXPECT_TRUE(hostile.raw.WaitForPeerClose(5000));
    }
}

TEST_P(HostileStreamTest, AFrameInSingleBytesIsOneEvent)
{
    HostileSide hostile(GetParam().sessionIsServer);
    ASSERT_TRUE(hostile.ready);
    const Bytes frame = MakeFrame(6, MakePayload(6, 25));
    for (std::uint8_t byte : frame)
        ASSERT_TRUE(hostile.raw.Write({byte}));
    SessionHarness& side = hostile.side;
    ASSERT_TRUE(side.Pump([&] { return side.log.Count(Network::kMessageReceived) == 1; }));
    EXPECT_EQ(side.log.OfKind(Network::kMessageReceived)[0].payload, MakePayload(6, 25));
}

TEST_P(HostileStreamTest, AFrameThenHalfAFrameThenCloseGiveTheFrameThenTheClose)
{
    HostileSide hostile(GetParam().sessionIsServer);
    ASSERT_TRUE(hostile.ready);
    Bytes bytes = MakeFrame(1, MakePayload(1, 10));
    const Bytes half = MakeFrame(2, MakePayload(2, 10));
    // The 9 bytes are the second frame's whole header and one payload byte. Only the first frame
    // may be delivered, the partial one is dropped, and the close is the last event logged.
    bytes.insert(bytes.end(), half.begin(), half.begin() + 9);
    ASSERT_TRUE(hostile.raw.Write(bytes));
    hostile.raw.Close();
    ASSERT_TRUE(hostile.PumpUntilClosed());
    const std::vector<SeenEvent> events = hostile.side.log.Events();
    EXPECT_EQ(hostile.side.log.Count(Network::kMessageReceived), 1);
    const auto frame = std::find_if(events.begin(), events.end(),
                                    [](const SeenEvent& e) { return e.kind == Network::kMessageReceived; });
    ASSERT_NE(frame, events.end());
    EXPECT_EQ(frame->messageId, 1);
    EXPECT_EQ(events.back().kind, hostile.closeKind);
}

// Each instance is named RawClient or RawServer from its case, which names the raw side.
INSTANTIATE_TEST_SUITE_P(BothSides, HostileStreamTest,
                         ::testing::Values(HostileCase{"RawClient", true}, HostileCase{"RawServer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
