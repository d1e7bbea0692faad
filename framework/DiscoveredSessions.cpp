/*
 * Keeps the list of game sessions heard through discovery, with one entry per server address. Each
 * entry carries an age that Merge resets whenever the server is heard again and that Age advances.
 * An entry is removed once its age reaches kTimeOut.
 */
#include "framework/DiscoveredSessions.h"

#include <algorithm>

namespace Kelvane {

void DiscoveredSessions::Merge(const GameMessages::SessionDescription& description,
                               const Network::SocketAddress& source)
{
    // The key joins the sender's IPv4 address with the port the description advertises, so any
    // host part inside the description is ignored.
    Network::SocketAddress server;
    server.SetIPv4(source.GetIPv4());
    server.SetPort(description.address.GetPort());
    server.UpdateText();

    const auto same = std::find_if(sessions_.begin(), sessions_.end(),
                                   [&server](const auto& session) { return session->serverAddress.Equals(server); });
    KelBroadcast* session = nullptr;
    if (same != sessions_.end()) {
        session = same->get();
    } else {
        // A new server is dropped when the list already holds kMaxSessions entries. Known servers
        // are still refreshed while the list is full.
        if (sessions_.size() >= kMaxSessions)
            return;
        session = sessions_.emplace_back(std::make_unique<KelBroadcast>()).get();
    }
    session->sessionName = description.sessionName;
    session->networkGameName = description.gameName;
    session->serverAddress = server;
    session->maxPlayers = description.maxPlayers;
    session->players = description.players;
    session->age = 0.0f;
    session->passwordProtected = description.passwordProtected;
}

void DiscoveredSessions::Age(float dt)
{
    for (const auto& session : sessions_)
        session->age += dt;
    // An entry goes once its accumulated age reaches kTimeOut. The reset to 0 in Merge keeps
    // servers that are still heard alive.
    std::erase_if(sessions_, [](const auto& session) { return session->age >= kTimeOut; });
}

} // namespace Kelvane
