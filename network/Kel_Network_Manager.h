#pragma once

#include "core/Object.h"
#include "network/NetworkEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Network {

class Kel_Session;

// Owns the sessions of the transport.
class Kel_Network_Manager : public Core::Object
{
public:
    Kel_Network_Manager() = default;
    // Closes and deletes every session.
    ~Kel_Network_Manager() override;

    // True the first time, false afterwards. Sockets need no start-up here.
    bool Initialize();
    // An open session, listed; null when it cannot open.
    Kel_Session* CreateSession(const std::string& name, const std::string& password, bool passwordProtected,
                               EventCallback callback, int threadPriority, bool threadedDispatch,
                               unsigned perEventThreadLimit, unsigned idleSleepMs, unsigned selectTimeoutMs);
    // Closes and deletes a listed session; false for null, for a session not
    // listed, or when it cannot be closed (it then stays listed).
    bool DestroySession(Kel_Session* session);
    void DestroyAllSessions();
    int GetSessionCount() const { return static_cast<int>(sessions_.size()); }

private:
    bool initialized_ = false;
    std::vector<std::unique_ptr<Kel_Session>> sessions_;
};

} // namespace Network
