// Floods and slow peers: a session stays bounded and keeps its frames whole.
#include "network/Kel_Session.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace KelTest;
using Network::SocketAddress;

using Network::kListeningSocketId;

TEST(SlowPeerTest, StreamFramesBeyondTheLimitWaitInTheKernel)
{
    SessionHarness server;
    ASSERT_TRUE(server.Open());
    server.SetLimits([](Network::SessionLimits& limits) { limits.maxQueuedEvents = 10; });
    RawStream raw = RawStream::Connect(server.ListenOnLoopback());
    ASSERT_TRUE(raw.IsOpen());
    constexpr int kFrames = 200;
    for (int i = 0; i < kFrames; ++i)
        ASSERT_TRUE(raw.Write(MakeFrame(i, MakePayload(i, 100))));
    // Room is kept for the close events of the listening socket and the
    // client.
    ASSERT_TRUE(WaitUntil([&] { return server.Queued() == 8; }));
    EXPECT_EQ(server.session->GetQueueHighWater(), 8);
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kMessageReceived) == kFrames; }));
    const std::vector<SeenEvent> frames = server.log.OfKind(Network::kMessageReceived);
    for (int i = 0; i < kFrames; ++i)
        ASSERT_EQ(frames[i].messageId, i);
}

// A peer that sends its last frames and hangs up while the host's queue is
// full has every frame delivered, and then its close, whether or not the host
// writes to it meanwhile, which fails once the peer has gone.
TEST(SlowPeerTest, APeerThatHangsUpIntoAFullQueueHasItsLastFramesDelivered)
{
    constexpr int kFrames = 40;
    for (const bool hostWrites : {false, true}) {
        SCOPED_TRACE(hostWrites ? "the host writes to it" : "the host is silent");
        SessionHarness server;
        ASSERT_TRUE(server.Open());
        server.SetLimits([](Network::SessionLimits& limits) { limits.maxQueuedEvents = 10; });
        RawStream raw = RawStream::Connect(server.ListenOnLoopback());
        ASSERT_TRUE(raw.IsOpen());
        for (int i = 0; i < kFrames; ++i)
            ASSERT_TRUE(raw.Write(MakeFrame(i, MakePayload(i, 100))));
        ASSERT_TRUE(WaitUntil([&] { return server.Queued() == 8; }));
        const SocketAddress peer = raw.GetAddress();
        raw.Close();
        // The host busy a while longer: the hang-up is seen with the queue
        // full.
        PAL::ThreadManager::Sleep(200);
        if (hostWrites) {
            const Bytes payload = MakePayload(1, 100);
            EXPECT_TRUE(WaitUntil([&] {
                return !server.session->Send(kListeningSocketId, 1, payload.data(), static_cast<int>(payload.size()),
                                             peer, nullptr);
            }));
        }

        ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kClientClosed) == 1; }));
        std::vector<int> messages;
        for (const SeenEvent& event : server.log.Events()) {
            if (event.kind == Network::kMessageReceived)
                messages.push_back(event.messageId);
            if (event.kind == Network::kClientClosed) {
                EXPECT_EQ(messages.size(), static_cast<std::size_t>(kFrames));
            }
        }
        ASSERT_EQ(messages.size(), static_cast<std::size_t>(kFrames));
        for (int i = 0; i < kFrames; ++i)
            EXPECT_EQ(messages[i], i);
    }
}

// The limit of players holds at admission; a connection beyond it stays
// connected, not admitted, for its owner to answer.
TEST(SlowPeerTest, ConnectionsBeyondTheLimitAreNotAdmitted)
{
    SessionHarness server;
    ASSERT_TRUE(server.Open());
    server.SetLimits([](Network::SessionLimits& limits) { limits.maxAcceptedClients = 2; });
    const SocketAddress address = server.ListenOnLoopback();
    RawStream first = RawStream::Connect(address);
    RawStream second = RawStream::Connect(address);
    RawStream third = RawStream::Connect(address);
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kConnectionAccepted) == 3; }));
    for (const SeenEvent& accepted : server.log.OfKind(Network::kConnectionAccepted))
        EXPECT_EQ(accepted.flag, 0);
    EXPECT_TRUE(server.session->AdmitClient(kListeningSocketId, first.GetAddress()));
    EXPECT_TRUE(server.session->AdmitClient(kListeningSocketId, second.GetAddress()));
    EXPECT_FALSE(server.session->AdmitClient(kListeningSocketId, third.GetAddress()));
    // Admitting again is no new player.
    EXPECT_TRUE(server.session->AdmitClient(kListeningSocketId, first.GetAddress()));
    EXPECT_EQ(server.session->GetClientCount(kListeningSocketId), 3);
}

TEST(SlowPeerTest, APeerThatNeverReadsIsClosedAtTheOutputLimit)
{
    SessionHarness server;
    ASSERT_TRUE(server.Open());
    RawStream raw = RawStream::Connect(server.ListenOnLoopback(), 4096);
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kConnectionAccepted) == 1; }));
    const Bytes payload = MakePayload(1, 65536 - 8);
    bool refused = false;
    int sends = 0;
    int slow = 0;
    // 4 MiB of queue plus what the kernel holds; a thousand frames are 64 MiB.
    for (; sends < 1000 && !refused; ++sends) {
        const double start = Core::GetTime();
        refused = !server.session->Send(kListeningSocketId, sends, payload.data(), static_cast<int>(payload.size()),
                                        raw.GetAddress(), nullptr);
        const double elapsed = Core::GetTime() - start;
        // A send that waited for the peer would take the I/O time-out; one
        // the machine merely kept waiting is rare.
        ASSERT_LT(elapsed, 1000.0) << "send " << sends;
        slow += elapsed >= 100.0 ? 1 : 0;
    }
    EXPECT_TRUE(refused);
    EXPECT_LE(slow, sends / 10);
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kClientClosed) == 1; }));
    EXPECT_FALSE(server.session->Send(kListeningSocketId, 0, payload.data(), 8, raw.GetAddress(), nullptr));
}

TEST(SlowPeerTest, ASlowReaderGetsEveryByteInOrder)
{
    SessionHarness server;
    ASSERT_TRUE(server.Open());
    RawStream raw = RawStream::Connect(server.ListenOnLoopback(), 4096);
    ASSERT_TRUE(server.Pump([&] { return server.log.Count(Network::kConnectionAccepted) == 1; }));
    Bytes expected;
    for (int i = 0; i < 100; ++i) {
        const Bytes payload = MakePayload(i, 20000 + static_cast<std::size_t>(i));
        ASSERT_TRUE(server.session->Send(kListeningSocketId, i, payload.data(), static_cast<int>(payload.size()),
                                         raw.GetAddress(), nullptr));
        const Bytes frame = MakeFrame(i, payload);
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    Bytes received(expected.size());
    std::size_t done = 0;
    while (done < expected.size()) {
        const int count = raw.Read(received.data() + done, std::min<int>(999, static_cast<int>(expected.size() - done)),
                                   5000);
        ASSERT_GT(count, 0);
        done += static_cast<std::size_t>(count);
    }
    EXPECT_EQ(received, expected);
    EXPECT_EQ(server.log.Count(Network::kClientClosed), 0);
}

TEST(SlowPeerTest, SendingToAClosedPeerFailsWithoutKillingTheProcess)
{
    SessionHarness client;
    ASSERT_TRUE(client.Open());
    RawListener listener;
    ASSERT_TRUE(client.ConnectStream(3, listener.GetAddress()));
    listener.Accept(5000).Close();
    const Bytes payload = MakePayload(1, 1000);
    bool refused = false;
    // The first sends may still be taken by the kernel before the reset.
    for (int i = 0; i < 1000 && !refused; ++i) {
        refused = !client.session->Send(3, i, payload.data(), static_cast<int>(payload.size()),
                                        listener.GetAddress(), nullptr);
        if (!refused)
            client.session->ProcessEvents(1, 1, nullptr, nullptr);
    }
    EXPECT_TRUE(refused);
}

} // namespace
