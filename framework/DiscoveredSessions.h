#pragma once

#include "framework/GameMessages.h"
#include "framework/KelBroadcast.h"

#include <memory>
#include <vector>

namespace Kelvane {

// The sessions a client heard announced, one per server address, each
// dropped when not announced again in time.
class DiscoveredSessions
{
public:
    // A session not announced again for this long is dropped.
    static constexpr float kTimeOut = 0.5f;
    // Announcements from more servers than this are ignored until some age
    // out, so a flood of them cannot grow the list.
    static constexpr std::size_t kMaxSessions = 64;

    // The server address is the announcement's source with the port it
    // announces: the address inside the payload is the sender's word, and a
    // join sends the password there.
    void Merge(const GameMessages::SessionDescription& description, const Network::SocketAddress& source);
    void Age(float dt);
    void Clear() { sessions_.clear(); }

    const std::vector<std::unique_ptr<KelBroadcast>>& GetSessions() const { return sessions_; }

private:
    std::vector<std::unique_ptr<KelBroadcast>> sessions_;
};

} // namespace Kelvane
