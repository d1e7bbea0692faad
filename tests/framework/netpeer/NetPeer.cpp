#include "tests/framework/netpeer/NetPeer.h"

#include "core/Clock.h"
#include "framework/KelNet.h"
#include "framework/KelPlayer.h"
#include "framework/Layer.h"
#include "framework/Sprite.h"
#include "framework/SpriteAnimation.h"
#include "tests/support/GameSkeleton.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace KelTest::NetPeer {

namespace {

using Kelvane::KelNet;

// The game name both sides use, the player names and the text sent.
constexpr const char* kGameName = "netpeer";
constexpr const char* kServerName = "server";
constexpr const char* kClientName = "client";
constexpr const char* kText = "hello, all";
// The first session and the one hosted after it ended.
constexpr const char* kFirstSession = "first";
constexpr const char* kSecondSession = "again";
// The network type name of the sprite's template.
constexpr const char* kSpriteType = "mark";

// The most frames any one wait of either side steps.
constexpr int kWaitFrames = 5000;

// Ports from here up to 32767 are below the kernel's ephemeral range, so no
// socket bound to port 0 elsewhere takes them.
constexpr int kLowestPort = 10000;
constexpr int kPortCount = 32768 - kLowestPort;
constexpr int kPortProbes = 64;

// The network layer's settings: a 5 ms budget, 1 ms idle wait, 60 syncs a
// second, announcements every 50 ms.
constexpr unsigned kBudgetMs = 5;
constexpr unsigned kIdleLimitMs = 1;
constexpr unsigned kSyncRate = 60;
constexpr int kMaxPlayers = 4;
constexpr int kBroadcastScope = 1;
constexpr float kBroadcastPeriod = 0.05f;

// Frames a side runs on after an event, to see that nothing more follows.
constexpr int kSettleFrames = 30;

// The skeleton's "layer1", where the sprite goes.
constexpr unsigned kSpriteLayer = 1;
// The template stays at the origin; the server puts its sprite at the first
// pose, and moves it to the second once the client saw the first.
const Math::Vector2D kFirstPose{100.0f, 50.0f};
const Math::Vector2D kSecondPose{200.0f, 50.0f};
// How near the client's copy comes to the second pose.
constexpr float kArrival = 0.01f;
// The data message by which the client tells that its copy snapped.
constexpr std::int32_t kSnappedKind = 7;

PeerGame& GameOf(GameHarness& harness)
{
    return static_cast<PeerGame&>(harness.Game());
}

KelNet& NetworkOf(GameHarness& harness)
{
    return *harness.Game().GetNetworkEngine();
}

// One side's run: its frames, and what went wrong.
class Run
{
public:
    explicit Run(GameHarness& harness) : harness_(harness) {}

    bool Check(bool ok, const std::string& what)
    {
        if (!ok)
            failures_.push_back(what);
        return ok;
    }

    // Steps frames until done holds, at most kWaitFrames of them.
    bool StepUntil(const std::function<bool()>& done, const std::string& what)
    {
        for (int frame = 0; frame < kWaitFrames; ++frame) {
            if (done())
                return true;
            if (!Step())
                return Check(false, "the game quit while waiting until " + what);
        }
        return Check(done(), "no " + what + " within " + std::to_string(kWaitFrames) + " frames");
    }

    void Settle()
    {
        for (int frame = 0; frame < kSettleFrames && Step(); ++frame) {
        }
    }

    // The frames stepped while timing is on are timed.
    void SetTiming(bool timing) { timing_ = timing; }
    // Median and slowest timed frame, in milliseconds.
    std::string FrameTimes()
    {
        if (frameTimes_.empty())
            return "no frames timed";
        std::sort(frameTimes_.begin(), frameTimes_.end());
        return "median " + std::to_string(frameTimes_[frameTimes_.size() / 2]) + " ms, slowest "
            + std::to_string(frameTimes_.back()) + " ms over " + std::to_string(frameTimes_.size()) + " frames";
    }

    std::vector<std::string> Failures() const { return failures_; }

private:
    bool Step()
    {
        const double start = Core::GetTime();
        if (harness_.StepWithoutDrawing() != 1)
            return false;
        if (timing_)
            frameTimes_.push_back(Core::GetTime() - start);
        return true;
    }

    GameHarness& harness_;
    std::vector<std::string> failures_;
    bool timing_ = false;
    std::vector<double> frameTimes_;
};

// Both sides register the same template.
void RegisterSpriteTemplate(GameHarness& harness)
{
    const std::string image = WriteSolidImage(harness, "mark.png", 8, {255, 255, 0});
    auto* templ = new Kelvane::Sprite({new Kelvane::SpriteAnimation(image, 1, 1, {1.0f})});
    templ->Play(true);
    NetworkOf(harness).AddBaseNetObject(templ, kSpriteType);
}

Kelvane::Layer& SpriteLayer(GameHarness& harness)
{
    return *harness.Game().GetCurrentLevel()->GetLayer(kSpriteLayer);
}

bool StartNetwork(GameHarness& harness, bool server, const std::string& sessionName, std::uint16_t discoveryPort,
                  std::uint16_t listenPort)
{
    KelNet& network = NetworkOf(harness);
    if (!network.Start(server, Kelvane::NetworkEventOfGame, sessionName, "", kBudgetMs, kIdleLimitMs, kSyncRate,
                       discoveryPort, listenPort))
        return false;
    network.SetNetworkGameName(kGameName);
    return true;
}

// Hosts sessionName on the first free low port.
bool Host(GameHarness& harness, const std::string& sessionName, std::uint16_t discoveryPort)
{
    KelNet& network = NetworkOf(harness);
    return ProbeLowPort([&](std::uint16_t port) {
               if (!StartNetwork(harness, true, sessionName, discoveryPort, port))
                   return false;
               if (network.Host(kServerName, kMaxPlayers, kBroadcastScope, kBroadcastPeriod)) {
                   RegisterSpriteTemplate(harness);
                   return true;
               }
               network.Shutdown();
               return false;
           })
        != 0;
}

const Kelvane::KelBroadcast* FindSession(GameHarness& harness, const std::string& name)
{
    for (const Kelvane::KelBroadcast& session : harness.Game().GetOnlineSessions())
        if (session.sessionName == name)
            return &session;
    return nullptr;
}

// Waits until the session is announced and joins it.
bool JoinSession(Run& run, GameHarness& harness, const std::string& name)
{
    if (!run.StepUntil([&] { return FindSession(harness, name) != nullptr; }, "announcement of " + name))
        return false;
    const Network::SocketAddress server = FindSession(harness, name)->serverAddress;
    return run.Check(NetworkOf(harness).Join(kClientName, server, ""), "joining " + name);
}

// The client's part while the sprite lives: its copy appears, snaps to the
// first pose, glides to the second; then the text goes, and the copy leaves.
bool FollowSprite(Run& run, GameHarness& harness)
{
    KelNet& network = NetworkOf(harness);
    Core::SmartPointer<Kelvane::GameObject> copy;
    // The server's first sprite, when it adds more.
    const auto appeared = [&] {
        for (const auto& object : network.GetNetworkObjects())
            if (object->GetLayer() == &SpriteLayer(harness) && object->GetNetworkTypeName() == kSpriteType
                && (!copy || object->GetNetworkId()->objectNumber < copy->GetNetworkId()->objectNumber))
                copy = object;
        return copy.Get() != nullptr;
    };
    if (!run.StepUntil(appeared, "copy of the sprite"))
        return false;
    run.Check(dynamic_cast<Kelvane::Sprite*>(copy.Get()) != nullptr, "the copy is not a sprite");
    run.Check(copy->IsRemote(), "the copy is not remote");

    // Created at the template's pose (or, from a snapshot, at the first), it
    // takes the first pose in one step.
    bool between = false;
    const auto snapped = [&] {
        const Math::Vector2D position = copy->GetPosition();
        between = between || (position != Math::Vector2D() && position != kFirstPose);
        return position == kFirstPose;
    };
    if (!run.StepUntil(snapped, "copy at the first pose"))
        return false;
    run.Check(!between, "the copy moved to its first pose through others");
    const Kelvane::KelPlayer& local = *network.GetLocalPlayer();
    run.Check(network.Send(Kelvane::GameMessages::kData,
                           Kelvane::GameMessages::BuildData(
                               {local.GetID(), network.GetDefaultGroup()->GetID(), kSnappedKind, {}}),
                           nullptr, true),
              "sending the data message");

    // Half the way each frame: the first step lands between the poses.
    if (!run.StepUntil([&] { return copy->GetPosition() != kFirstPose; }, "move of the copy"))
        return false;
    const Math::Vector2D firstStep = copy->GetPosition();
    run.Check(firstStep.x > kFirstPose.x && firstStep.x < kSecondPose.x && firstStep.y == kFirstPose.y,
              "the copy's first step went to (" + std::to_string(firstStep.x) + ", " + std::to_string(firstStep.y)
                  + ")");
    if (!run.StepUntil([&] { return (copy->GetPosition() - kSecondPose).Length() < kArrival; },
                       "copy at the second pose"))
        return false;

    run.Check(network.SendTextMessage(true, kText, false), "sending the text");
    return run.StepUntil([&] { return copy->IsDestroyed() && network.GetNetworkObjects().empty(); },
                         "removal of the copy");
}

} // namespace

void PeerGame::OnJoinAnswer(int code)
{
    joinAnswers.push_back(code);
}

void PeerGame::OnSessionJoined()
{
    ++sessionsJoined;
}

void PeerGame::OnSessionLost()
{
    ++sessionsLost;
}

void PeerGame::OnPlayerJoined(Kelvane::KelPlayer* player)
{
    if (!player->IsLocal())
        ++playersJoined;
}

void PeerGame::OnTextMessage(Kelvane::KelPlayer* sender, const std::string& text)
{
    texts.emplace_back(sender ? sender->GetName() : std::string(), text);
}

void PeerGame::OnDataMessage(Kelvane::KelPlayer*, int dataKind, int, const void*)
{
    dataMessages.push_back(dataKind);
}

std::unique_ptr<GameHarness> MakePeerHarness()
{
    auto harness = std::make_unique<GameHarness>([](const Engine::ApplicationParameters& parameters) {
        auto* factory = new TestLevelFactory({"level0"}, {[](unsigned index) { return BuildSkeleton(index).level; }});
        return Core::SmartPointer<Kelvane::Game>(new PeerGame(factory, parameters, 0));
    });
    harness->StepWithoutDrawing();
    return harness;
}

std::uint16_t ProbeLowPort(const std::function<bool(std::uint16_t)>& tryPort)
{
    const int first = static_cast<int>(getpid() % kPortCount);
    for (int probe = 0; probe < kPortProbes; ++probe) {
        const auto port = static_cast<std::uint16_t>(kLowestPort + (first + probe) % kPortCount);
        if (tryPort(port))
            return port;
    }
    return 0;
}

bool StartClient(GameHarness& harness, std::uint16_t discoveryPort)
{
    if (!StartNetwork(harness, false, "", discoveryPort, 0))
        return false;
    RegisterSpriteTemplate(harness);
    return true;
}

std::vector<std::string> RunServer(GameHarness& harness, std::uint16_t discoveryPort, int sprites)
{
    Run run(harness);
    PeerGame& game = GameOf(harness);
    KelNet& network = NetworkOf(harness);
    if (!run.Check(Host(harness, kFirstSession, discoveryPort), "hosting the first session")
        || !run.StepUntil([&] { return game.playersJoined == 1; }, "client joined"))
        return run.Failures();

    // Mostly the client's snapshot request after its join is answered by
    // now, and the sprites reach it by their creation messages; else the
    // snapshot carries them.
    run.Settle();
    std::vector<Core::SmartPointer<Kelvane::GameObject>> added;
    for (int i = 0; i < sprites; ++i) {
        added.emplace_back(SpriteLayer(harness).AddNetworkGameObject(kSpriteType, nullptr));
        if (!run.Check(added.back() && added.back()->IsNetworkObject(), "adding a networked sprite"))
            return run.Failures();
        // The others in a row below.
        added.back()->SetPosition({-300.0f + 6.0f * static_cast<float>(i), -200.0f});
    }
    Kelvane::GameObject* sprite = added.front().Get();
    sprite->SetPosition(kFirstPose);
    run.SetTiming(true);
    if (!run.StepUntil([&] { return !game.dataMessages.empty(); }, "word from the client of the snapped copy"))
        return run.Failures();
    sprite->SetPosition(kSecondPose);

    if (!run.StepUntil([&] { return !game.texts.empty(); }, "text from the client"))
        return run.Failures();
    run.Settle();
    run.Check(game.texts.size() == 1, "the text arrived " + std::to_string(game.texts.size()) + " times");
    run.Check(game.texts.front() == std::make_pair(std::string(kClientName), std::string(kText)),
              "the text came as '" + game.texts.front().second + "' from '" + game.texts.front().first + "'");
    run.Check(game.dataMessages == std::vector<int>{kSnappedKind}, "the client's data message did not come once");

    run.SetTiming(false);
    std::printf("server frames with %d networked sprites and one client, each with its %u ms wait for network events: "
                "%s\n",
                sprites, kIdleLimitMs, run.FrameTimes().c_str());
    for (const auto& each : added)
        SpriteLayer(harness).RemoveGameObject(each.Get());
    run.Settle();
    run.Check(sprite->IsDestroyed() && network.GetNetworkObjects().empty(), "the sprites were not removed");

    run.Check(network.Shutdown(), "shutting the first session down");
    if (!run.Check(Host(harness, kSecondSession, discoveryPort), "hosting the second session"))
        return run.Failures();
    run.StepUntil([&] { return game.playersJoined == 2; }, "client joined again");
    run.Check(network.Shutdown(), "shutting the second session down");
    return run.Failures();
}

std::vector<std::string> RunClient(GameHarness& harness)
{
    Run run(harness);
    PeerGame& game = GameOf(harness);
    KelNet& network = NetworkOf(harness);
    if (!JoinSession(run, harness, kFirstSession))
        return run.Failures();
    run.Check(game.joinAnswers == std::vector<int>{0}, "the join answer was not 0 alone");
    run.Check(game.sessionsJoined == 1, "OnSessionJoined ran " + std::to_string(game.sessionsJoined) + " times");
    run.Check(network.IsNetworkGame() && !network.IsServer(), "the client is not in a network game");
    // The server names its players after its answer.
    run.StepUntil([&] { return network.FindPlayerByName(kServerName) != nullptr; }, "record of the server's player");

    if (!FollowSprite(run, harness))
        return run.Failures();

    if (!run.StepUntil([&] { return game.sessionsLost == 1; }, "end of the first session"))
        return run.Failures();
    run.Check(game.texts.empty(), "the client's own text came back to it");
    run.Check(game.dataMessages.empty(), "the client's own data message came back to it");
    run.Check(!network.IsNetworkGame(), "the client is still in a network game");

    if (!JoinSession(run, harness, kSecondSession))
        return run.Failures();
    run.StepUntil([&] { return game.sessionsLost == 2; }, "end of the second session");
    return run.Failures();
}

} // namespace KelTest::NetPeer
