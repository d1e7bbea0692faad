// The manager and a session's life: open, sockets by id, close.
#include "network/Kel_Network_Manager.h"
#include "network/Kel_Session.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <thread>

namespace {

using namespace KelTest;
using Network::Kel_Session;
using Network::SocketAddress;

// Counts the entries of /proc/self/fd, which are this process's open descriptors on Linux. The
// iterator holds one descriptor of its own while it counts, so two counts compared with each other
// cancel that out.
int OpenDescriptorCount()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<int>(std::distance(entries, std::filesystem::directory_iterator()));
}

// The first Initialize on a manager answers true and every later one answers false.
TEST(NetworkManagerTest, InitializeAnswersTrueOnce)
{
    Network::Kel_Network_Manager manager;
    EXPECT_TRUE(manager.Initialize());
    EXPECT_FALSE(manager.Initialize());
}

// DestroySession refuses null, a session this manager did not create, and a session already
// closed, and a refused one stays counted. Destroying the open session "t" takes the count from 2
// back to 1.
TEST(NetworkManagerTest, DestroySessionRefusesWhatItCannotClose)
{
    Network::Kel_Network_Manager manager;
    Kel_Session* session = manager.CreateSession("s", "", false, nullptr, 0, false, 0, 0, 1);
    ASSERT_NE(session, nullptr);
    Kel_Session stranger;
    EXPECT_FALSE(manager.DestroySession(nullptr));
    EXPECT_FALSE(manager.DestroySession(&stranger));
    ASSERT_TRUE(session->Close());
    EXPECT_FALSE(manager.DestroySession(session)) << "already closed";
    EXPECT_EQ(manager.GetSessionCount(), 1);
    Kel_Session* open = manager.CreateSession("t", "", false, nullptr, 0, false, 0, 0, 1);
    EXPECT_TRUE(manager.DestroySession(open));
    EXPECT_EQ(manager.GetSessionCount(), 1);
}

TEST(SessionTest, OpenAndCloseReportOnTheCallingThread)
{
    SessionHarness harness;
    // Open reports kSessionOpened through the callback before it returns and on the calling
    // thread, which the logged thread id shows. A second Open on the open session is refused.
    ASSERT_TRUE(harness.session->Open("name", "secret", true, harness.log.Callback(), 0, false, 0, 0, 1));
    ASSERT_EQ(harness.log.Count(Network::kSessionOpened), 1);
    EXPECT_EQ(harness.log.OfKind(Network::kSessionOpened)[0].thread, std::this_thread::get_id());
    EXPECT_EQ(harness.session->GetLocalIPAddress(), "127.0.0.1");
    EXPECT_EQ(harness.session->GetName(), "name");
    EXPECT_EQ(harness.session->GetPassword(), "secret");
    EXPECT_TRUE(harness.session->IsPasswordProtected());
    EXPECT_FALSE(harness.session->Open("again", "", false, nullptr, 0, false, 0, 0, 1));

    // With no sockets the network thread stays, idle.
    EXPECT_EQ(harness.session->GetThreadManager().GetThreadCount(), 1u);
    // A pump with nothing queued leaves the network thread as it was: one before and one after.
    harness.session->ProcessEvents(20, 20, nullptr, nullptr);
    EXPECT_EQ(harness.session->GetThreadManager().GetThreadCount(), 1u);

    // Close delivers kSessionClosed on the calling thread as well, and leaves no thread behind.
    // Closing again answers false.
    ASSERT_TRUE(harness.session->Close());
    ASSERT_EQ(harness.log.Count(Network::kSessionClosed), 1);
    EXPECT_EQ(harness.log.OfKind(Network::kSessionClosed)[0].thread, std::this_thread::get_id());
    EXPECT_EQ(harness.session->GetThreadManager().GetThreadCount(), 0u);
    EXPECT_FALSE(harness.session->Close());
}

TEST(SessionTest, IdsAreLiveUntilTheirCloseIsRequested)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    Kel_Session& session = *harness.session;
    // Loopback(0) asks for any free port. kSocketCreated is logged before CreateSocket returns,
    // with no pump.
    ASSERT_NE(session.CreateSocket(5, Network::kDatagramSocket, Loopback(0), 0, 0), nullptr);
    EXPECT_EQ(harness.log.Count(Network::kSocketCreated), 1) << "delivered at once";
    // Neither the duplicate live id nor the unknown type 3 creates a socket or logs an event, so
    // the count stays at 1.
    EXPECT_EQ(session.CreateSocket(5, Network::kDatagramSocket, Loopback(0), 0, 0), nullptr) << "live id";
    EXPECT_EQ(session.CreateSocket(6, 3, Loopback(0), 0, 0), nullptr) << "unknown type";
    EXPECT_EQ(harness.log.Count(Network::kSocketCreated), 1);

    // A Receive holds the socket, so its close stays pending meanwhile.
    SocketAddress older;
    ASSERT_TRUE(session.GetSocketAddress(5, older));
    BlockedReceive receive(session, 5);
    ASSERT_TRUE(receive.IsBlocked());
    // Without a wait this only requests the close. It answers true although the Receive still
    // holds the socket, and id 5 is free again at once.
    ASSERT_TRUE(session.CloseSocket(5, false));
    ASSERT_NE(session.CreateSocket(5, Network::kDatagramSocket, Loopback(0), 0, 0), nullptr) << "close pending";
    SocketAddress newer;
    ASSERT_TRUE(session.GetSocketAddress(5, newer));
    // Different ports show that the new id 5 is a new socket, not the older one kept open.
    EXPECT_NE(newer.GetPort(), older.GetPort());

    RawDatagram peer;
    // A frame sent to the older address ends the blocked Receive and releases its hold, so the
    // pending close can run.
    ASSERT_TRUE(peer.SendTo(older, MakeFrame(1, {})));
    EXPECT_TRUE(receive.Result());
    // The pending request closes the older record, not the newer one.
    ASSERT_TRUE(harness.Pump([&] { return harness.log.Count(Network::kSocketClosed) == 1; }));
    SocketAddress still;
    // After that close, id 5 still resolves, and to the newer port.
    ASSERT_TRUE(session.GetSocketAddress(5, still));
    EXPECT_EQ(still.GetPort(), newer.GetPort());
}

TEST(SessionTest, ListenTwiceFails)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    // Only one listening socket may exist at a time. StopListening frees the slot, so the third
    // Listen succeeds.
    ASSERT_TRUE(harness.session->Listen(Loopback(0), 4));
    EXPECT_FALSE(harness.session->Listen(Loopback(0), 4));
    ASSERT_TRUE(harness.session->StopListening(true));
    EXPECT_TRUE(harness.session->Listen(Loopback(0), 4));
}

TEST(SessionTest, CloseSocketWithWaitReturnsOnceEventSixIsQueued)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    ASSERT_NE(harness.session->CreateSocket(5, Network::kDatagramSocket, Loopback(0), 0, 0), nullptr);
    // With wait=true, CloseSocket returns once the close event is queued, not delivered. Queued()
    // is 1 and the log has no kSocketClosed until ProcessEvents runs it.
    ASSERT_TRUE(harness.session->CloseSocket(5, true));
    EXPECT_EQ(harness.Queued(), 1);
    harness.session->ProcessEvents(5, 0, nullptr, nullptr);
    ASSERT_EQ(harness.log.Count(Network::kSocketClosed), 1);
    EXPECT_EQ(harness.log.OfKind(Network::kSocketClosed)[0].socketId, 5);
    // The record is gone after the event runs, so a second close of id 5 fails.
    EXPECT_FALSE(harness.session->CloseSocket(5, true)) << "gone";
}

TEST(SessionTest, CloseSocketWithWaitIsBoundedWhileAUseIsHeld)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    // The 200 ms I/O time-out bounds how long a waiting close may block.
    harness.SetLimits([](Network::SessionLimits& limits) { limits.ioTimeoutMs = 200; });
    ASSERT_NE(harness.session->CreateSocket(7, Network::kDatagramSocket, Loopback(0), 0, 0), nullptr);
    // The broadcast thread holds socket 0 for as long as it runs.
    const std::uint8_t payload[4] = {1, 2, 3, 4};
    RawDatagram listener;
    ASSERT_TRUE(harness.session->StartBroadcast(listener.GetAddress().GetPort(), 1, 20, 3, payload, 4, 0));
    const double start = Core::GetTime();
    // Socket 0 stays held while the broadcast runs, so the wait gives up and answers false. The
    // 150 ms check leaves margin under the 200 ms time-out.
    EXPECT_FALSE(harness.session->CloseSocket(0, true));
    EXPECT_GE(Core::GetTime() - start, 150.0);
    // Closing the session closes both sockets, the held 0 and the idle 7.
    ASSERT_TRUE(harness.session->Close());
    EXPECT_EQ(harness.log.Count(Network::kSocketClosed), 2) << "sockets 0 and 7";
}

TEST(SessionTest, CloseSocketWithWaitWaitsForABlockedReceive)
{
    SessionHarness harness;
    ASSERT_TRUE(harness.Open());
    const SocketAddress address = harness.OpenDatagram(7, 0, 0);
    BlockedReceive receive(*harness.session, 7);
    ASSERT_TRUE(receive.IsBlocked());
    // Holds the time the close returned; 0.0 means it has not returned yet.
    std::atomic<double> closed{0.0};
    std::thread closer([&] {
        EXPECT_TRUE(harness.session->CloseSocket(7, true));
        closed = Core::GetTime();
    });
    RawDatagram peer;
    // The close cannot finish while the Receive holds the socket; the frame
    // ends the Receive, and only then the close.
    EXPECT_FALSE(WaitUntil([&] { return closed.load() != 0.0; }, 100.0));
    // The time is taken before sending. closed >= sent then proves the close finished only after
    // the frame that ended the Receive.
    const double sent = Core::GetTime();
    ASSERT_TRUE(peer.SendTo(address, MakeFrame(1, {})));
    EXPECT_TRUE(receive.Result());
    // The closer thread is joined before closed is read, so its final value is in place.
    closer.join();
    EXPECT_GE(closed.load(), sent);
}

TEST(SessionTest, CyclesLeaveNoDescriptorBehind)
{
    Network::Kel_Network_Manager manager;
    const int before = OpenDescriptorCount();
    // Each of the 50 cycles listens, connects, starts a broadcast and destroys both sessions. Any
    // descriptor a cycle leaks shows up as a difference of at least 50 × 1.
    for (int cycle = 0; cycle < 50; ++cycle) {
        Kel_Session* server = manager.CreateSession("server", "", false, nullptr, 0, false, 0, 0, 1);
        Kel_Session* client = manager.CreateSession("client", "", false, nullptr, 0, false, 0, 0, 1);
        ASSERT_NE(server, nullptr);
        ASSERT_NE(client, nullptr);
        SocketAddress address;
        ASSERT_TRUE(server->Listen(Loopback(0), 4));
        // kListeningSocketId is the id under which Listen registers its socket.
        ASSERT_TRUE(server->GetSocketAddress(Network::kListeningSocketId, address));
        ASSERT_NE(client->CreateSocket(3, Network::kStreamSocket, Loopback(0), Network::kWatched, 0), nullptr);
        ASSERT_TRUE(client->Connect(3, address));
        const std::uint8_t payload[1] = {7};
        ASSERT_TRUE(server->StartBroadcast(address.GetPort(), 1, 1, 0, payload, 1, 0));
        ASSERT_TRUE(manager.DestroySession(client));
        ASSERT_TRUE(manager.DestroySession(server));
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
}

} // namespace
