// Event dispatch in its three modes, and the network thread's jobs.
#include "network/Kel_Session.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

using namespace KelTest;
using Network::Kel_Session;
using Network::SocketAddress;

// Sends count frames from a raw datagram peer to a watched socket 4 of the
// session; its address.
SocketAddress SendDatagrams(SessionHarness& harness, RawDatagram& peer, int count)
{
    // The socket is opened first so its bound address is known before sending.
    const SocketAddress address = harness.OpenDatagram(4);
    for (int i = 0; i < count; ++i)
        peer.SendTo(address, MakeFrame(i, MakePayload(i, 8)));
    return address;
}

// Queued events wait for ProcessEvents. Close then delivers what is still queued, in order, and
// ends with the session-closed event.
TEST(DispatcherTest, QueuedEventsWaitForTheCallerAndCloseDeliversThemInOrder)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    RawDatagram peer;
    SendDatagrams(harness, peer, 5);
    // Five are queued while none are logged: nothing is delivered without the caller.
    ASSERT_TRUE(WaitUntil([&] { return harness.Queued() == 5; }));
    EXPECT_EQ(harness.log.Count(Network::kMessageReceived), 0);
    int processed = 0;
    int remaining = 0;
    // Budget 50 ms and no idle wait: all 5 are delivered and none remain.
    harness.session->ProcessEvents(50, 0, &processed, &remaining);
    EXPECT_EQ(processed, 5);
    EXPECT_EQ(remaining, 0);

    // For i = 5 to 7, opens sockets 9 to 11 and sends one empty frame to each, so ids 5 to 7
    // follow 0 to 4.
    for (int i = 5; i < 8; ++i)
        peer.SendTo(harness.OpenDatagram(4 + i), MakeFrame(i, {}));
    ASSERT_TRUE(WaitUntil([&] { return harness.Queued() == 3; }));
    // Close delivers the three queued frames before it returns.
    ASSERT_TRUE(harness.session->Close());
    const std::vector<SeenEvent> frames = harness.log.OfKind(Network::kMessageReceived);
    ASSERT_EQ(frames.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(frames[i].messageId, i);
    // Session-closed is the last event logged.
    EXPECT_EQ(harness.log.Events().back().kind, Network::kSessionClosed);
}

TEST(DispatcherTest, ProcessEventsKeepsToItsBudgetAndIdleLimit)
{
    SessionHarness harness;
    // Each message costs a millisecond of the caller's time.
    const Network::EventCallback log = harness.log.Callback();
    // A callback that spends 1 ms on each message, so the number of messages delivered shows how
    // much of the budget was used.
    ASSERT_TRUE(harness.session->Open(
        "slow", "", false,
        [&log](Network::NetworkEvent* event) {
            const double start = Core::GetTime();
            // Busy-waits instead of sleeping, so the millisecond is spent on the caller's own
            // thread.
            while (event->kind == Network::kMessageReceived && Core::GetTime() - start < 1.0) {
            }
            return log(event);
        },
        0, false, 0, 0, 1));
    // A busy machine may stop the caller for a while inside a call: the
    // fastest of a few calls is what the call itself takes. The bound only
    // tells a call that stops from one that waits on; that the budget cut
    // the work short shows in what remains queued.
    const auto fastest = [&](int* processed, int* remaining) {
        // Starts far above any real time, so the first call replaces it.
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const double start = Core::GetTime();
            // Budget 5 ms, idle limit 3 ms.
            harness.session->ProcessEvents(5, 3, processed, remaining);
            const double elapsed = Core::GetTime() - start;
            // The null pointers are passed only while the queue is empty, where the call should
            // wait out the 3 ms idle limit. With 100 queued, it should work through the 5 ms
            // budget.
            EXPECT_GE(elapsed, processed == nullptr ? 3.0 : 5.0);
            best = std::min(best, elapsed);
        }
        return best;
    };
    // With nothing queued, the call returns after its idle limit instead of blocking.
    EXPECT_LT(fastest(nullptr, nullptr), 500.0);

    RawDatagram peer;
    SendDatagrams(harness, peer, 100);
    ASSERT_TRUE(WaitUntil([&] { return harness.Queued() == 100; }));
    int processed = 0;
    int remaining = 0;
    // At 1 ms per message, a 5 ms budget handles about 5 of the 100. Events left queued show the
    // budget stopped the work.
    EXPECT_LT(fastest(&processed, &remaining), 500.0);
    EXPECT_GT(processed, 0);
    EXPECT_GT(remaining, 0);
    // The remaining count matches what a separate query reports.
    EXPECT_EQ(remaining, harness.Queued());
}

TEST(DispatcherTest, ThreadedModesDeliverEveryEvent)
{
    // Runs once with no limit on handler threads and once with a limit of 2.
    for (const unsigned limit : {0u, 2u}) {
        SCOPED_TRACE(limit);
        SessionHarness harness;
        ASSERT_TRUE(harness.Open(true, limit));
        RawDatagram peer;
        const SocketAddress address = harness.OpenDatagram(4);
        for (int i = 0; i < 200; ++i) {
            peer.SendTo(address, MakeFrame(i, {}));
            // Paced, so the kernel drops none.
            if (i % 50 == 49) {
                ASSERT_TRUE(WaitUntil([&] { return harness.log.Count(Network::kMessageReceived) == i + 1; }));
            }
        }
        ASSERT_TRUE(WaitUntil([&] { return harness.log.Count(Network::kMessageReceived) == 200; }));
        ASSERT_TRUE(harness.session->Close());
        // Close leaves no dispatch threads behind in either mode.
        EXPECT_EQ(harness.session->GetThreadManager().GetThreadCount(), 0u);
    }
}

// Handlers spin 5 ms, so 20 frames overlap on worker threads. The peak count checks the limit of
// 2, and Close must wait for handlers still running.
TEST(DispatcherTest, PerEventThreadsKeepToTheirLimitAndCloseWaitsForThem)
{
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> ended{0};
    Kel_Session session;
    ASSERT_TRUE(session.Open(
        "many", "", false,
        [&](Network::NetworkEvent* event) {
            if (event->kind != Network::kMessageReceived)
                return true;
            // Records the highest number of handlers ever running together.
            const int now = ++running;
            int seen = most.load();
            // On failure, compare_exchange_weak reloads seen. The loop ends once most is at least
            // now.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            // Long enough for handlers to overlap.
            const double start = Core::GetTime();
            // Spins 5 ms so that handlers overlap.
            while (Core::GetTime() - start < 5.0) {
            }
            --running;
            ++ended;
            return true;
        },
        0, true, 2, 0, 1));
    SocketAddress address;
    ASSERT_NE(session.CreateSocket(4, Network::kDatagramSocket, Loopback(0), Network::kWatched,
                                   Network::kOptionNonBlocking),
              nullptr);
    ASSERT_TRUE(session.GetSocketAddress(4, address));
    RawDatagram peer;
    for (int i = 0; i < 20; ++i)
        peer.SendTo(address, MakeFrame(i, {}));
    // Every frame has left the kernel, some handlers still run.
    ASSERT_TRUE(WaitUntil([&] {
        int queued = 0;
        // A zero budget and zero idle time, called only to read the queued count.
        session.ProcessEvents(0, 0, nullptr, &queued);
        // Every frame is running, ended or queued, and at least one handler is still running when
        // Close is called.
        return running.load() > 0 && ended.load() + running.load() + queued == 20;
    }));
    ASSERT_TRUE(session.Close());
    // Every handler that started has ended; the rest ran on the closer.
    EXPECT_EQ(running.load(), 0);
    EXPECT_EQ(ended.load(), 20);
    // No more than 2 handlers ever ran at once.
    EXPECT_LE(most.load(), 2);
    EXPECT_EQ(session.GetThreadManager().GetThreadCount(), 0u);
}

// Close called from a handler on a worker thread returns false. The session stays open and closes
// normally from the test thread.
TEST(DispatcherTest, CloseFromAWorkerHandlerIsRefused)
{
    std::atomic<int> answer{-1};
    Kel_Session session;
    ASSERT_TRUE(session.Open(
        "self", "", false,
        [&](Network::NetworkEvent* event) {
            if (event->kind == Network::kMessageReceived)
                answer = event->session->Close() ? 1 : 0;
            return true;
        },
        0, true, 0, 0, 1));
    SocketAddress address;
    ASSERT_NE(session.CreateSocket(4, Network::kDatagramSocket, Loopback(0), Network::kWatched, 0), nullptr);
    ASSERT_TRUE(session.GetSocketAddress(4, address));
    RawDatagram peer;
    peer.SendTo(address, MakeFrame(1, {}));
    // Waits until the handler has tried Close.
    ASSERT_TRUE(WaitUntil([&] { return answer.load() != -1; }));
    EXPECT_EQ(answer.load(), 0);
    EXPECT_TRUE(session.IsOpen());
    EXPECT_TRUE(session.Close());
}

TEST(DispatcherTest, NonBlockingConnectsReportTheirResult)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    Kel_Session& session = *harness.session;
    RawListener listener;
    const int nonBlocking = Network::kOptionNonBlocking;
    ASSERT_TRUE(harness.ConnectStream(3, listener.GetAddress(), nonBlocking));
    // A stream port with no listener, so this connect fails.
    ASSERT_TRUE(harness.ConnectStream(4, Loopback(ClosedPort(true)), nonBlocking));
    ASSERT_TRUE(harness.Pump([&] { return harness.log.Count(Network::kConnectResult) == 2; }));
    for (const SeenEvent& result : harness.log.OfKind(Network::kConnectResult)) {
        // Flag 0 for the connect that succeeded and 1 for the refused one. The word is non-zero
        // only on success.
        EXPECT_EQ(result.flag, result.socketId == 3 ? 0 : 1) << result.socketId;
        EXPECT_EQ(result.word != 0, result.socketId == 3);
    }
    SocketAddress peer;
    // The connected socket's peer is the listener.
    ASSERT_TRUE(session.GetSocketPeerAddress(3, peer));
    EXPECT_TRUE(peer.Equals(listener.GetAddress()));
    // Refused, because no socket 9 exists.
    EXPECT_FALSE(session.Connect(9, listener.GetAddress())) << "no such socket";
}

TEST(DispatcherTest, AConnectStillQueuedRefusesAnotherAndFailsWhenItsSocketGoes)
{
    // A full accept queue leaves further connects hanging in the kernel.
    RawListener full(0);
    // Three non-blocking connects go to a listener whose accept queue fills. At least one is left
    // hanging in the kernel with its connect job still queued.
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    for (int id = 10; id < 13; ++id)
        ASSERT_TRUE(harness.ConnectStream(id, full.GetAddress(), Network::kOptionNonBlocking));
    ASSERT_TRUE(harness.Pump([&] { return harness.log.Count(Network::kConnectResult) >= 1; }));
    // The sockets whose connect still hangs have their job queued.
    int hanging = -1;
    // Finds an id with no connect result yet; the last such id is kept.
    for (int id = 10; id < 13; ++id) {
        const auto results = harness.log.OfKind(Network::kConnectResult);
        if (std::none_of(results.begin(), results.end(), [id](const SeenEvent& e) { return e.socketId == id; }))
            hanging = id;
    }
    ASSERT_NE(hanging, -1);
    // A second connect on a socket whose connect job is still queued is refused.
    EXPECT_FALSE(harness.session->Connect(hanging, full.GetAddress()));
    // A blocking connect to the same queue gives up after the I/O time-out.
    harness.SetLimits([](Network::SessionLimits& limits) { limits.ioTimeoutMs = 200; });
    ASSERT_NE(harness.session->CreateSocket(20, Network::kStreamSocket, Loopback(0), 0, 0), nullptr);
    const double start = Core::GetTime();
    EXPECT_FALSE(harness.session->Connect(20, full.GetAddress()));
    // 190 rather than 200 leaves slack for timer granularity.
    EXPECT_GE(Core::GetTime() - start, 190.0);
    const int before = harness.log.Count(Network::kConnectResult);
    // Closing the socket ends its queued job with a failed result that carries the address it was
    // connecting to.
    ASSERT_TRUE(harness.session->CloseSocket(hanging, false));
    ASSERT_TRUE(harness.Pump([&] { return harness.log.Count(Network::kConnectResult) == before + 1; }));
    const SeenEvent failed = harness.log.OfKind(Network::kConnectResult).back();
    EXPECT_EQ(failed.socketId, hanging);
    EXPECT_EQ(failed.flag, 1);
    EXPECT_TRUE(failed.address.Equals(full.GetAddress()));
}

// 1500 is longer than the 1000 ms bound below. A queued send must wake the network thread instead
// of waiting out its select.
TEST(DispatcherTest, AQueuedSendIsCarriedOutAtOnceWhateverTheSelectTimeOut)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open(false, 0, 1500));
    harness.OpenDatagram(4, Network::kQueuedSends);
    RawDatagram peer;
    // Let the network thread settle into its long wait first.
    harness.session->ProcessEvents(20, 20, nullptr, nullptr);
    const double start = Core::GetTime();
    const std::uint8_t payload[3] = {1, 2, 3};
    ASSERT_TRUE(harness.session->Send(4, 5, payload, 3, peer.GetAddress(), nullptr));
    ASSERT_TRUE(harness.Pump([&] { return harness.log.Count(Network::kSendDone) == 1; }));
    // Done well under the 1500 ms wait, so the thread was woken.
    EXPECT_LT(Core::GetTime() - start, 1000.0);
    // Flag 0 means the send succeeded.
    EXPECT_EQ(harness.log.OfKind(Network::kSendDone)[0].flag, 0);
    Bytes datagram;
    ASSERT_TRUE(peer.Receive(datagram, 5000));
    // The frame carries message id 5 and the 3 payload bytes.
    EXPECT_EQ(datagram, MakeFrame(5, {1, 2, 3}));
    // A queued send to a socket that is gone fails.
    harness.OpenDatagram(6, Network::kQueuedSends);
    ASSERT_TRUE(harness.session->Send(6, 5, payload, 3, peer.GetAddress(), nullptr));
    // The socket is closed before its queued send runs, yet a send-done event still follows for
    // it.
    ASSERT_TRUE(harness.session->CloseSocket(6, true));
    ASSERT_TRUE(harness.Pump([&] { return harness.log.Count(Network::kSendDone) == 2; }));
}

} // namespace
