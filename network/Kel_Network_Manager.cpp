/*
 * Owns the sessions through unique_ptr. A session is listed only after it has opened, and leaves
 * the list only after it has closed, or when every session is destroyed at once. Removing a
 * session from the list deletes it.
 */
#include "network/Kel_Network_Manager.h"

#include "network/Kel_Session.h"

#include <algorithm>
#include <utility>

namespace Network {

Kel_Network_Manager::~Kel_Network_Manager()
{
    DestroyAllSessions();
}

bool Kel_Network_Manager::Initialize()
{
    // A second call only returns false; no state other than the flag exists to set up.
    if (initialized_)
        return false;
    initialized_ = true;
    return true;
}

Kel_Session* Kel_Network_Manager::CreateSession(const std::string& name, const std::string& password,
                                                bool passwordProtected, EventCallback callback, int threadPriority,
                                                bool threadedDispatch, unsigned perEventThreadLimit,
                                                unsigned idleSleepMs, unsigned selectTimeoutMs)
{
    auto session = std::make_unique<Kel_Session>();
    // A session that fails to open is never listed; the unique_ptr deletes it on return.
    if (!session->Open(name, password, passwordProtected, std::move(callback), threadPriority, threadedDispatch,
                       perEventThreadLimit, idleSleepMs, selectTimeoutMs))
        return nullptr;
    sessions_.push_back(std::move(session));
    return sessions_.back().get();
}

bool Kel_Network_Manager::DestroySession(Kel_Session* session)
{
    auto found = std::find_if(sessions_.begin(), sessions_.end(),
                              [session](const std::unique_ptr<Kel_Session>& listed) { return listed.get() == session; });
    // Close fails, for instance, when called on one of the session's own dispatcher threads. The
    // session then stays listed so its owner can retry.
    if (session == nullptr || found == sessions_.end() || !session->Close())
        return false;
    sessions_.erase(found);
    return true;
}

void Kel_Network_Manager::DestroyAllSessions()
{
    // Close results are ignored: clear deletes every session regardless. Each destructor calls
    // Close again, and that call returns false at once for a session already closed.
    for (std::unique_ptr<Kel_Session>& session : sessions_)
        session->Close();
    sessions_.clear();
}

} // namespace Network
