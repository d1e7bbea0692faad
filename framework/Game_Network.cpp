/*
 * Connects the game to its network layer. NetworkStart and HostNetworkGame restart the layer with
 * the fixed settings below and register NetworkEventOfGame as its callback. That callback forwards
 * each message to the game instance's OnNetworkEvent, which turns message kinds into calls to the
 * On hooks. The defaults of those hooks here accept every join and otherwise do nothing.
 * UpdateOnlineSessions filters the discovered sessions down to those that carry this game's
 * network name.
 */
#include "framework/Game.h"

#include <algorithm>
#include <optional>

namespace Kelvane {

namespace {

// The constants the game starts its network layer with.
constexpr unsigned kBudgetMs = 5;
constexpr unsigned kIdleLimitMs = 3;
constexpr unsigned kSyncRate = 60;
constexpr std::uint16_t kDiscoveryPort = 3000;
constexpr std::uint16_t kListenPort = 0;
constexpr int kBroadcastScope = 1;
// Only Host receives kBroadcastScope and kBroadcastPeriod, so they matter only to a hosting game.
constexpr float kBroadcastPeriod = 0.25f;

} // namespace

bool Game::OnJoinRequest(KelPlayer*)
{
    return true;
}

void Game::OnJoinAnswer(int) {}

void Game::OnSessionJoined() {}

void Game::OnSessionHosted() {}

void Game::OnSessionLost() {}

void Game::OnPlayerJoined(KelPlayer*) {}

void Game::OnPlayerLeft(KelPlayer*) {}

void Game::OnTextMessage(KelPlayer*, const std::string&) {}

void Game::OnDataMessage(KelPlayer*, int, int, const void*) {}

bool Game::OnNetworkEvent(NetMessage* message)
{
    switch (message->kind) {
    case kNetSessionHosted:
        OnSessionHosted();
        break;
    case kNetSessionJoined:
        OnSessionJoined();
        break;
    case kNetJoinRequest:
        return OnJoinRequest(static_cast<NetPlayerMessage*>(message)->player);
    case kNetJoinAnswer: {
        const auto* answer = static_cast<NetDataMessage*>(message);
        // A negative length is read as an empty payload. Only a negative parsed code reaches
        // OnJoinAnswer, so 5, an unparsable payload or a missing one all give 0, while -2 stays
        // -2.
        const std::optional<std::int32_t> code = GameMessages::ParseInt32(
            GameMessages::Payload(answer->data, static_cast<std::size_t>(std::max(answer->length, 0))));
        OnJoinAnswer(code && *code < 0 ? *code : 0);
        break;
    }
    case kNetPlayerJoined:
        OnPlayerJoined(static_cast<NetPlayerMessage*>(message)->player);
        break;
    case kNetPlayerLeft:
        OnPlayerLeft(static_cast<NetPlayerMessage*>(message)->player);
        break;
    case kNetText: {
        const auto* text = static_cast<NetTextMessage*>(message);
        OnTextMessage(text->sender, text->text);
        break;
    }
    case kNetData: {
        const auto* data = static_cast<NetDataMessage*>(message);
        OnDataMessage(data->sender, data->dataKind, data->length, data->data);
        break;
    }
    case kNetSessionLost:
        // A client drops its networked objects before the hook runs and reopens discovery after
        // it; a server keeps both.
        if (!network_->IsServer())
            network_->RemoveAllNetworkObjects();
        OnSessionLost();
        if (!network_->IsServer())
            network_->ReopenDiscovery();
        break;
    default:
        break;
    }
    return true;
}

bool Game::NetworkStart(const std::string& gameName)
{
    // Any running session is ended first and the result is ignored, unlike in HostNetworkGame,
    // which gives up when shutdown fails.
    network_->Shutdown();
    if (!network_->Start(false, [](NetMessage* message) { return NetworkEventOfGame(message); }, "", "", kBudgetMs,
                         kIdleLimitMs, kSyncRate, kDiscoveryPort, kListenPort))
        return false;
    // The name is set only after a successful start; UpdateOnlineSessions compares each session
    // against it.
    network_->SetNetworkGameName(gameName);
    return true;
}

bool Game::HostNetworkGame(const std::string& sessionName, const std::string& playerName,
                           const std::string& password, int maxPlayers)
{
    if (!network_->Shutdown())
        return false;
    return network_->Start(true, [](NetMessage* message) { return NetworkEventOfGame(message); }, sessionName,
                           password, kBudgetMs, kIdleLimitMs, kSyncRate, kDiscoveryPort, kListenPort)
        && network_->Host(playerName, maxPlayers, kBroadcastScope, kBroadcastPeriod);
}

void Game::UpdateOnlineSessions()
{
    // The list is rebuilt on each call, so sessions that are no longer discovered drop out.
    onlineSessions_.clear();
    for (const auto& session : network_->GetDiscoveredSessions().GetSessions())
        if (session->networkGameName == network_->GetNetworkGameName())
            onlineSessions_.push_back(*session);
}

bool NetworkEventOfGame(NetMessage* message)
{
    Game* game = Game::GetInstance();
    // Returns false when no Game instance exists, so messages that arrive then are not handled.
    return game != nullptr && game->OnNetworkEvent(message);
}

} // namespace Kelvane
