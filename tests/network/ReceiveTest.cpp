// The caller-driven Receive on sockets the network thread leaves alone.
#include "network/Kel_Session.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace KelTest;
using Network::NetworkEvent;

// This socket is created with no flags in ReceivePair, so only the caller's Receive reads it.
constexpr int kSocket = 3;

// A client session on an unwatched socket 3 connected to a raw server.
struct ReceivePair
{
    // If any step fails, ready stays false. Success needs the open, the create, the connect, and
    // an accept within 5 s.
    explicit ReceivePair(int ioTimeoutMs = 5000, int options = 0)
    {
        if (!client.Open())
            return;
        // ioTimeoutMs bounds how long Receive waits on this blocking socket, as the silent-peer
        // test measures.
        client.SetLimits([ioTimeoutMs](Network::SessionLimits& limits) { limits.ioTimeoutMs = ioTimeoutMs; });
        ready = client.session->CreateSocket(kSocket, Network::kStreamSocket, Loopback(0), 0, options) != nullptr
                && client.session->Connect(kSocket, listener.GetAddress());
        raw = listener.Accept(5000);
        ready = ready && raw.IsOpen();
    }
    // This frees whatever the last Receive left in events.
    ~ReceivePair() { client.session->FreeEvents(events); }

    bool Receive() { return client.session->Receive(kSocket, events); }

    SessionHarness client;
    RawListener listener;
    RawStream raw;
    std::vector<NetworkEvent> events;
    bool ready = false;
};

TEST(ReceiveTest, WatchedOrEmptyNonBlockingSocketsAnswerAtOnce)
{
    ReceivePair blocking;
    ASSERT_TRUE(blocking.ready);
    // Once the socket is marked kWatched, Receive refuses it without reading.
    ASSERT_TRUE(blocking.client.session->SetSocketFlags(kSocket, Network::kWatched));
    double start = Core::GetTime();
    EXPECT_FALSE(blocking.Receive());
    // Far below the I/O time-out of 5 s, even on a busy machine.
    EXPECT_LT(Core::GetTime() - start, 1000.0);

    ReceivePair nonBlocking(5000, Network::kOptionNonBlocking);
    ASSERT_TRUE(nonBlocking.client.session->CreateSocket(4, Network::kStreamSocket, Loopback(0), 0,
                                                         Network::kOptionNonBlocking)
                != nullptr);
    start = Core::GetTime();
    // Socket 4 was created but never connected.
    EXPECT_FALSE(nonBlocking.client.session->Receive(4, nonBlocking.events)) << "not connected";
    EXPECT_FALSE(nonBlocking.Receive()) << "nothing pending";
    EXPECT_LT(Core::GetTime() - start, 1000.0);
    EXPECT_TRUE(nonBlocking.events.empty());
}

TEST(ReceiveTest, ASilentPeerGivesFalseAfterTheTimeOut)
{
    // 190 rather than 200 leaves room for timer granularity. The 2000 ms ceiling catches a Receive
    // that ignores the time-out.
    ReceivePair pair(200);
    ASSERT_TRUE(pair.ready);
    const double start = Core::GetTime();
    EXPECT_FALSE(pair.Receive());
    const double elapsed = Core::GetTime() - start;
    EXPECT_GE(elapsed, 190.0);
    EXPECT_LT(elapsed, 2000.0);
}

TEST(ReceiveTest, APeerClosingMidFrameGivesFalse)
{
    ReceivePair pair;
    ASSERT_TRUE(pair.ready);
    const Bytes frame = MakeFrame(1, MakePayload(1, 50));
    // Only 20 of the frame's 58 bytes (8 + 50) arrive before the close. No partial event may come
    // out.
    ASSERT_TRUE(pair.raw.Write(Bytes(frame.begin(), frame.begin() + 20)));
    pair.raw.Close();
    EXPECT_FALSE(pair.Receive());
    EXPECT_TRUE(pair.events.empty());
}

TEST(ReceiveTest, WholeFramesComeTogetherAndAFrameBegunIsCompleted)
{
    ReceivePair pair;
    ASSERT_TRUE(pair.ready);
    // The first frame is 18 bytes, followed by 100 of the second frame's 308. The other thread
    // writes the remaining 208 while Receive waits, so Receive must finish the frame it began.
    Bytes bytes = MakeFrame(1, MakePayload(1, 10));
    const Bytes second = MakeFrame(2, MakePayload(2, 300));
    bytes.insert(bytes.end(), second.begin(), second.begin() + 100);
    ASSERT_TRUE(pair.raw.Write(bytes));
    std::thread rest([&] { pair.raw.Write(Bytes(second.begin() + 100, second.end())); });
    ASSERT_TRUE(pair.Receive());
    rest.join();
    ASSERT_EQ(pair.events.size(), 2u);
    EXPECT_EQ(pair.events[0].messageId, 1);
    EXPECT_EQ(pair.events[1].messageId, 2);
    EXPECT_EQ(Bytes(pair.events[1].payload, pair.events[1].payload + pair.events[1].payloadLength),
              MakePayload(2, 300));
    // The event carries the peer's address, here the raw listener's.
    EXPECT_TRUE(pair.events[1].address.Equals(pair.listener.GetAddress()));
}

TEST(ReceiveTest, TheNetworkThreadTakesOverWithoutLosingOrRepeatingAByte)
{
    // The 300 ms time-out lets Receive give up on the 3 header bytes quickly.
    ReceivePair pair(300);
    ASSERT_TRUE(pair.ready);
    const Bytes first = MakeFrame(1, MakePayload(1, 10));
    const Bytes second = MakeFrame(2, MakePayload(2, 20));
    const Bytes third = MakeFrame(3, MakePayload(3, 30));
    Bytes bytes = first;
    bytes.insert(bytes.end(), second.begin(), second.begin() + 3);
    ASSERT_TRUE(pair.raw.Write(bytes));
    // The partial header of the second frame does not come whole in time:
    // the first frame is the answer, and the three bytes stay with the socket.
    ASSERT_TRUE(pair.Receive());
    ASSERT_EQ(pair.events.size(), 1u);
    EXPECT_EQ(pair.events[0].messageId, 1);

    // From here the network thread reads the socket. It must start from the 3 bytes already taken,
    // or frame 2 would be misparsed.
    ASSERT_TRUE(pair.client.session->SetSocketFlags(kSocket, Network::kWatched));
    bytes.assign(second.begin() + 3, second.end());
    bytes.insert(bytes.end(), third.begin(), third.end());
    ASSERT_TRUE(pair.raw.Write(bytes));
    SessionHarness& client = pair.client;
    ASSERT_TRUE(client.Pump([&] { return client.log.Count(Network::kMessageReceived) == 2; }));
    const std::vector<SeenEvent> frames = client.log.OfKind(Network::kMessageReceived);
    EXPECT_EQ(frames[0].messageId, 2);
    EXPECT_EQ(frames[0].payload, MakePayload(2, 20));
    EXPECT_EQ(frames[1].messageId, 3);
    EXPECT_EQ(frames[1].payload, MakePayload(3, 30));
}

TEST(ReceiveTest, ABadHeaderClosesTheStream)
{
    ReceivePair pair;
    ASSERT_TRUE(pair.ready);
    // Total 3 is below the 8-byte header, so the frame cannot exist.
    ASSERT_TRUE(pair.raw.Write(MakeHeader(1, 3)));
    EXPECT_FALSE(pair.Receive());
    ASSERT_TRUE(pair.client.Pump([&] { return pair.client.log.Count(Network::kSocketClosed) == 1; }));
    EXPECT_TRUE(pair.raw.WaitForPeerClose(5000));
}

TEST(ReceiveTest, DispatchedMessagesAreFreedOnceWhoeverKeepsThem)
{
    // When keep is false, the callback stores the message pointer for the harness to free. When
    // keep is true, it stores nothing. Each pass checks that exactly one owner frees the message.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        SessionHarness client;
        // Unthreaded, with the last argument 1, which SessionHarness::Open passes as
        // selectTimeoutMs.
        ASSERT_TRUE(client.session->Open("c", "", false, client.log.Callback(keep), 0, false, 0, 0, 1));
        RawListener listener;
        ASSERT_NE(client.session->CreateSocket(kSocket, Network::kStreamSocket, Loopback(0), 0, 0), nullptr);
        ASSERT_TRUE(client.session->Connect(kSocket, listener.GetAddress()));
        RawStream raw = listener.Accept(5000);
        ASSERT_TRUE(raw.Write(MakeFrame(1, MakePayload(1, 5))));
        std::vector<NetworkEvent> events;
        ASSERT_TRUE(client.session->Receive(kSocket, events));
        client.session->DispatchEvents(events);
        ASSERT_EQ(events.size(), 1u);
        // With message null after dispatch, FreeEvents cannot free it a second time.
        EXPECT_EQ(events[0].message, nullptr) << "freed, or handed to the callback";
        client.session->FreeEvents(events);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(client.log.Count(Network::kMessageReceived), 1);
        // The harness frees what the callback kept; LeakSanitizer and
        // AddressSanitizer check there is exactly one free.
    }
}

} // namespace
