// The raw peers bound every wait of their own, so that a test against a
// server that does not answer fails instead of hanging.
#include "tests/network/RawPeer.h"
#include "tests/network/SessionHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace KelTest;

TEST(RawPeerTest, AConnectThatIsNotAnsweredGivesUpInTime)
{
    // A backlog of one holds two connections nobody accepts; the system
    // drops every further attempt unanswered.
    RawListener listener(1);
    ASSERT_TRUE(listener.IsOpen());
    const Network::SocketAddress address = listener.GetAddress();
    std::vector<RawStream> waiting;
    for (int i = 0; i < 2; ++i)
        waiting.push_back(RawStream::Connect(address));
    std::atomic<bool> done{false};
    bool open = true;
    std::thread attempt([&] {
        open = RawStream::Connect(address, 0, "127.0.0.1", 300).IsOpen();
        done = true;
    });
    const bool ended = WaitUntil([&] { return done.load(); });
    // Without a bound the attempt ends only once the listener is gone.
    listener.Close();
    attempt.join();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(open);
}

} // namespace
