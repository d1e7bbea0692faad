#pragma once

#include "tests/support/GameFixture.h"
#include "tests/support/GameHarness.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The two sides of a network game on loopback, each in a headless game of its
// own process. The server hosts and the client discovers and joins it. The
// server adds a networked sprite, which the client copies from the template
// both registered; the copy snaps to the server's pose, the client says so
// with a data message, and follows the server's next move smoothly. The
// client then texts all players, the server removes the sprite, which leaves
// the client, ends the session and hosts once more; the client, listening
// again, finds that session and joins it too. Each side checks what its own
// game saw and answers what went wrong (nothing when all went right). Every
// wait is a bounded number of frames.
namespace KelTest::NetPeer {

// What a side's game saw of the network.
class PeerGame : public TestGame
{
public:
    using TestGame::TestGame;

    void OnJoinAnswer(int code) override;
    void OnSessionJoined() override;
    void OnSessionLost() override;
    void OnPlayerJoined(Kelvane::KelPlayer* player) override;
    void OnTextMessage(Kelvane::KelPlayer* sender, const std::string& text) override;
    void OnDataMessage(Kelvane::KelPlayer* sender, int dataKind, int length, const void* data) override;

    std::vector<int> joinAnswers;
    int sessionsJoined = 0;
    int sessionsLost = 0;
    // Remote players only.
    int playersJoined = 0;
    // Sender name and text of each.
    std::vector<std::pair<std::string, std::string>> texts;
    // Kind of each.
    std::vector<int> dataMessages;
};

// A headless PeerGame on the one skeleton level "level0", its first frame
// run.
std::unique_ptr<GameHarness> MakePeerHarness();

// The first port below 32768 for which tryPort holds, probing a bounded
// number of ports from one derived from the process id; 0 when none did.
std::uint16_t ProbeLowPort(const std::function<bool(std::uint16_t)>& tryPort);

// Starts the client side's network layer listening for sessions on
// discoveryPort, and registers the sprite's template.
bool StartClient(GameHarness& harness, std::uint16_t discoveryPort);

// The two sides, run to their end; what went wrong. The server adds sprites
// networked sprites (the first one moved) and prints how long its frames took
// while they were synchronised.
std::vector<std::string> RunServer(GameHarness& harness, std::uint16_t discoveryPort, int sprites = 1);
std::vector<std::string> RunClient(GameHarness& harness);

} // namespace KelTest::NetPeer
