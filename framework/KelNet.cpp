/*
 * Runs one network session in either the server or the client role. Start claims the single
 * process-wide active slot and creates the session. Host then listens, opens the datagram twin and
 * starts announcing; Join instead connects and waits, within a time bound, for the server's
 * answer. Update, called once per frame, ages discovered sessions, pings and refreshes the
 * announcement on the server, sends local input on the client, pumps session events and counts
 * sync ticks over a one-second window. Players live in the default group, which all whole-session
 * sends and player lookups use. Other groups sit in a multimap keyed by id and are dropped on
 * Shutdown.
 */
#include "framework/KelNet.h"

#include "core/Clock.h"
#include "framework/Game.h"
#include "framework/Level.h"

#include <algorithm>
#include <atomic>

namespace Kelvane {

namespace {

// Only one KelNet can hold this slot. IsActive compares against it, which is how every guarded
// method turns into a no-op on any other instance.
KelNet* activeNetwork = nullptr;
// Player ids count up over the whole run.
std::atomic<std::int32_t> lastPlayerId{0};

} // namespace

// Pre-incremented from 0, so the first player id is 1, and no id repeats within a run.
std::int32_t KelNet::NextPlayerId()
{
    return ++lastPlayerId;
}

// The default group takes the fixed id 1 rather than the next value from the group counter, so
// every peer names it the same way.
KelNet::KelNet()
    : defaultGroup_(new KelGroup("All_Players", KelGroup::kDefaultGroupId))
{
    manager_.Initialize();
    // Registering the default group in groups_ lets FindGroup reach it by id like any other group.
    groups_.emplace(defaultGroup_->GetID(), defaultGroup_);
}

KelNet::~KelNet()
{
    Shutdown();
}

bool KelNet::IsActive() const
{
    return activeNetwork == this;
}

bool KelNet::Start(bool server, Callback callback, const std::string& sessionName, const std::string& password,
                   unsigned budgetMs, unsigned idleLimitMs, unsigned syncRate, std::uint16_t discoveryPort,
                   std::uint16_t listenPort)
{
    // A second Start, on this instance or another, fails while any layer is active.
    if (activeNetwork != nullptr)
        return false;
    // The slot is claimed before the session exists and released on every failure path below, so a
    // failed Start leaves no layer active.
    activeNetwork = this;
    if (server) {
        // Password protection is switched on only when the password is non-empty.
        session_ = manager_.CreateSession(sessionName, password, !password.empty(),
                                          [this](Network::NetworkEvent* event) { return OnMessage(event); }, 0, false,
                                          0, 0, 1);
    } else {
        session_ = manager_.CreateSession(sessionName, "", false,
                                          [this](Network::NetworkEvent* event) { return OnClientMessage(event); }, 0,
                                          false, 0, 0, 1);
        // A client needs the discovery socket to hear announcements. If that socket cannot open,
        // the new session is destroyed and Start fails.
        if (session_ && !session_->OpenUdpSocket(discoveryPort)) {
            manager_.DestroySession(session_);
            session_ = nullptr;
        }
    }
    if (session_ == nullptr) {
        activeNetwork = nullptr;
        return false;
    }
    // Settings are stored only once the session exists, so a failed Start changes none of them.
    callback_ = std::move(callback);
    idleLimitMs_ = idleLimitMs;
    budgetMs_ = budgetMs;
    server_ = server;
    joined_ = false;
    discoveryPort_ = discoveryPort;
    listenPort_ = listenPort;
    // A sync rate of 0 is raised to 1. A rate of 20, for example, gives a period of 0.05 s.
    syncRate_ = std::max(syncRate, 1u);
    syncPeriod_ = 1.0f / static_cast<float>(syncRate_);
    syncAccumulator_ = 0.0f;
    return true;
}

bool KelNet::Host(const std::string& playerName, int maxPlayers, int broadcastScope, float broadcastPeriod)
{
    // Hosting is allowed once per session, and only in the server role.
    if (!IsActive() || !server_ || hosting_)
        return false;
    // Datagrams share the stream's port. A free port (listenPort_ 0) whose
    // datagram twin another program holds is traded for another.
    for (int attempt = 1;; ++attempt) {
        if (!session_->Listen(Network::SocketAddress(session_->GetLocalIPAddress().c_str(), listenPort_),
                              kListenBacklog))
            return false;
        // The port actually bound is read back, which matters when 0 was asked for, so the
        // datagram socket can bind to the very same address.
        session_->GetSocketAddress(kServerStreams, serverAddress_);
        if (session_->CreateSocket(kServerDatagrams, Network::kDatagramSocket, serverAddress_, Network::kWatched,
                                   Network::kOptionNonBlocking))
            break;
        // Listening stops and the stream port is released before the next try picks a fresh one.
        session_->StopListening(true);
        if (listenPort_ != 0 || attempt == kPortAttempts)
            return false;
    }
    serverAddress_.UpdateText();
    // A connection closed before it has joined is told why, as a refused
    // join is, rather than hung up on.
    using Refusal = Network::Kel_Session::Refusal;
    // Each transport refusal reason is paired with the join-answer code that the refused
    // connection receives.
    const std::pair<Refusal, std::int32_t> refusals[] = {
        {Refusal::kAddressLimit, GameMessages::kAnswerAddressLimit},
        {Refusal::kJoiningLimit, GameMessages::kAnswerJoiningLimit},
        {Refusal::kTimedOut, GameMessages::kAnswerTooSlow},
    };
    for (const auto& [reason, answer] : refusals) {
        const GameMessages::Bytes bytes = GameMessages::BuildInt32(answer);
        session_->SetRefusal(reason, GameMessages::kJoinAnswer, bytes.data(), static_cast<int>(bytes.size()));
    }
    maxPlayers_ = maxPlayers;
    broadcastScope_ = broadcastScope;
    broadcastPeriod_ = broadcastPeriod;
    GameMessages::SessionDescription description;
    description.address = serverAddress_;
    description.maxPlayers = maxPlayers;
    // Only the host is in the session at this point. RefreshBroadcast later replaces this count
    // with the real member count.
    description.players = 1;
    description.passwordProtected = session_->IsPasswordProtected();
    description.sessionName = session_->GetName();
    description.gameName = networkGameName_;
    const GameMessages::Bytes payload = GameMessages::BuildSessionDescription(description);
    // The period is given in seconds and passed on in milliseconds: 0.5 becomes 500.
    if (!session_->StartBroadcast(discoveryPort_, broadcastScope, static_cast<unsigned>(broadcastPeriod * 1000.0f),
                                  GameMessages::kSessionDescription, payload.data(),
                                  static_cast<int>(payload.size()), 0)) {
        session_->StopListening(true);
        return false;
    }
    // This notice goes out before hosting_ is set and before the local player exists, so
    // IsNetworkGame is still false while the callback runs.
    Notify(NetSessionMessage(kNetSessionHosted, serverAddress_));
    hosting_ = true;
    // The host's own player takes the next player id and uses the server's address.
    localPlayer_ = new KelPlayer(playerName, true, true, serverAddress_, NextPlayerId());
    PlayerJoined(localPlayer_.Get());
    return true;
}

bool KelNet::ConnectStreamAndDatagrams(Network::Kel_Session& session, int stream, int datagrams,
                                       const Network::SocketAddress& server, Network::SocketAddress& local)
{
    // Only the IPv4 part of local is carried over to the address the stream connects from.
    Network::SocketAddress from;
    from.SetIPv4(local.GetIPv4());
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        // Failing to create the stream ends the whole attempt at once. Retries happen only when
        // the datagram twin cannot bind.
        if (session.CreateSocket(stream, Network::kStreamSocket, from, 0, 0) == nullptr)
            return false;
        if (!session.Connect(stream, server)) {
            session.CloseSocket(stream, false);
            return false;
        }
        // The stream's bound address is read back so the datagram socket binds to the same port.
        session.GetSocketAddress(stream, local);
        if (session.CreateSocket(datagrams, Network::kDatagramSocket, local, Network::kWatched,
                                 Network::kOptionNonBlocking))
            return true;
        // The stream is closed before the next try. After kPortAttempts failures the method
        // returns false with neither socket left open.
        session.CloseSocket(stream, false);
    }
    return false;
}

bool KelNet::Join(const std::string& playerName, const Network::SocketAddress& server, const std::string& password)
{
    if (!IsActive() || server_ || joined_)
        return false;
    // Connect and the answer share one bound, so a dead or silent server
    // cannot hold the game.
    const double deadline = Core::GetTime() + joinLimitMs_;
    // The session's own limits are saved here and restored on every exit path.
    const Network::SessionLimits saved = session_->GetLimits();
    const auto limitTo = [&](double remaining) {
        Network::SessionLimits limits = saved;
        // The remaining time is floored at 1, so a spent deadline still yields a positive timeout:
        // 0.4 truncates to 0 and is raised to 1.
        limits.ioTimeoutMs = std::max(1, static_cast<std::int32_t>(remaining));
        session_->SetLimits(limits);
    };
    limitTo(joinLimitMs_);
    // Both callers pass true, so the local player is taken back out of the default group whenever
    // it was created. The sockets close within whatever time is left.
    const auto fail = [&](bool dropPlayer) {
        if (dropPlayer && localPlayer_) {
            defaultGroup_->RemovePlayer(localPlayer_->GetID());
            localPlayer_ = nullptr;
        }
        // Closing waits only for what is left of the join's time.
        limitTo(deadline - Core::GetTime());
        session_->CloseSocket(kClientStream, true);
        session_->CloseSocket(kClientDatagrams, true);
        session_->SetLimits(saved);
        return false;
    };
    Network::SocketAddress local;
    // No player exists yet at this point, so only the limits need restoring.
    if (!ConnectStreamAndDatagrams(*session_, kClientStream, kClientDatagrams, server, local)) {
        session_->SetLimits(saved);
        return false;
    }
    local.UpdateText();
    // The player starts with id 0. As the KelGroup header notes, a joining client learns its own
    // id last, which is why SortById runs after the wait.
    localPlayer_ = new KelPlayer(playerName, true, false, local, 0);
    const GameMessages::Bytes request = GameMessages::BuildJoinRequest({password, RecordOf(*localPlayer_)});
    if (!session_->Send(kClientStream, GameMessages::kJoinRequest, request.data(), static_cast<int>(request.size()),
                        server, nullptr))
        return fail(true);
    PlayerJoined(localPlayer_.Get());
    serverAddress_ = server;
    // joining_ marks the window during which only the join answer may arrive.
    joining_ = true;
    bool answered = false;
    // The wait ends when the client has joined, when any join answer has arrived, when the
    // deadline passes, or when a receive fails. A refusing answer leaves joined_ false, and the
    // join then fails.
    while (!joined_ && !answered) {
        const double remaining = deadline - Core::GetTime();
        if (remaining <= 0.0)
            break;
        limitTo(remaining);
        std::vector<Network::NetworkEvent> events;
        const bool received = session_->Receive(kClientStream, events);
        // Answers are spotted before the events are dispatched, so a refusal also ends the wait.
        for (const Network::NetworkEvent& event : events)
            answered = answered || event.messageId == GameMessages::kJoinAnswer;
        session_->DispatchEvents(events);
        session_->FreeEvents(events);
        if (!received)
            break;
    }
    joining_ = false;
    if (!joined_)
        return fail(true);
    session_->SetLimits(saved);
    // The stream becomes watched only after a successful join.
    session_->SetSocketFlags(kClientStream, Network::kWatched);
    // Ids learned while joining may have broken the group's sorted order.
    defaultGroup_->SortById();
    Notify(NetSessionMessage(kNetSessionJoined, serverAddress_));
    // The server's objects reach a client only after its first snapshot.
    SendLevelChanged();
    return true;
}

bool KelNet::SetJoinLimitMs(double limitMs)
{
    // The negated comparison rejects NaN as well as zero and negative values.
    if (!(limitMs > 0.0))
        return false;
    joinLimitMs_ = limitMs;
    return true;
}

bool KelNet::Shutdown()
{
    // On an inactive instance Shutdown returns false and touches nothing; the destructor relies on
    // this.
    if (!IsActive())
        return false;
    // Templates and networked objects are cleared before the session is destroyed.
    ClearNetworkTemplates();
    networkObjects_.clear();
    manager_.DestroySession(session_);
    session_ = nullptr;
    hosting_ = false;
    joined_ = false;
    localPlayer_ = nullptr;
    // The default group is emptied but kept, and every other group is dropped.
    defaultGroup_->Clear();
    DropSessionGroups();
    discovered_.Clear();
    activeNetwork = nullptr;
    return true;
}

bool KelNet::IsNetworkGame() const
{
    // An active session is not enough on its own: the server must also be hosting, and a client
    // must have joined.
    return IsActive() && session_ != nullptr && (server_ ? hosting_ : joined_);
}

bool KelNet::TakeSyncTick(float dt)
{
    // Take a period of 0.05 s, an accumulator of 0.12 and dt of 0.016: one tick leaves 0.07, which
    // is clamped to 0.016. Each Update therefore yields at most one tick, and any backlog is
    // dropped.
    if (syncAccumulator_ < syncPeriod_)
        return false;
    ++tickCounter_;
    syncAccumulator_ -= syncPeriod_;
    syncAccumulator_ = std::min(syncAccumulator_, dt);
    return true;
}

void KelNet::Update(float dt)
{
    if (!IsActive())
        return;
    // Both accumulators advance before any tick test in this frame.
    syncAccumulator_ += dt;
    secondAccumulator_ += dt;
    discovered_.Age(dt);
    if (server_) {
        // While hosting, the server pings every remote player and refreshes the announcement on
        // every frame, not only on sync ticks.
        if (hosting_ && localPlayer_) {
            Ping();
            RefreshBroadcast();
        }
        session_->ProcessEvents(budgetMs_, idleLimitMs_, nullptr, nullptr);
        if (TakeSyncTick(dt) && hosting_) {
            // On each sync tick the server sends the current level's name unreliably, followed by
            // the object syncs.
            const Level* level = Game::GetInstance() ? Game::GetInstance()->GetCurrentLevel() : nullptr;
            if (level)
                Send(GameMessages::kGoToLevel, GameMessages::BuildGoToLevel(level->GetName()), nullptr, false);
            SendObjectSyncs();
        }
    } else {
        if (TakeSyncTick(dt) && localPlayer_ && joined_) {
            // Keyboard records are sent only while some key is down; a mouse record is sent on
            // every tick.
            if (Input::Keyboard* keyboard = Input::GetKeyboard(); keyboard && keyboard->AnyKey()) {
                const std::uint8_t* records = nullptr;
                int count = 0;
                keyboard->CollectNetworkRecords(&records, &count);
                if (records != nullptr && count > 0)
                    Send(GameMessages::kKeyboardInput,
                         GameMessages::BuildInput({localPlayer_->GetID(), {records, static_cast<std::size_t>(count)}}),
                         nullptr, false);
            }
            if (Input::Mouse* mouse = Input::GetMouse()) {
                const std::uint8_t* record = nullptr;
                int count = 0;
                mouse->MakeNetworkRecord(&record, &count);
                if (record != nullptr && count > 0)
                    Send(GameMessages::kMouseInput,
                         GameMessages::BuildInput({localPlayer_->GetID(), {record, static_cast<std::size_t>(count)}}),
                         nullptr, false);
            }
        }
        session_->ProcessEvents(budgetMs_, idleLimitMs_, nullptr, nullptr);
    }
    // measuredRate_ is the number of ticks in the last second, with 0 reported as 1. With 1.03
    // accumulated and dt 0.016, the remainder 0.03 is clamped to 0.016.
    if (secondAccumulator_ >= 1.0f) {
        measuredRate_ = tickCounter_ == 0 ? 1 : tickCounter_;
        tickCounter_ = 0;
        secondAccumulator_ = std::min(secondAccumulator_ - 1.0f, dt);
    }
}

void KelNet::UpdateRemoteInput()
{
    if (!IsActive())
        return;
    // The server skips its own local player, but a client resets every player's keyboard, its own
    // local player's included.
    for (KelPlayer* player : GetPlayers()) {
        if (server_ && player->IsLocal())
            continue;
        if (Input::Keyboard* keyboard = player->GetKeyboard())
            keyboard->Reset();
    }
}

void KelNet::Ping()
{
    // The list is rebuilt on every call, so only the latest send time per player is kept.
    pings_.clear();
    const GameMessages::Bytes payload = GameMessages::BuildInt32(localPlayer_->GetID());
    for (KelPlayer* player : GetPlayers()) {
        if (player->IsLocal())
            continue;
        pings_.push_back({player->GetID(), Core::GetTime()});
        session_->Send(kServerDatagrams, GameMessages::kPing, payload.data(), static_cast<int>(payload.size()),
                       player->GetAddress(), nullptr);
    }
}

void KelNet::RefreshBroadcast()
{
    GameMessages::SessionDescription description;
    description.address = serverAddress_;
    description.maxPlayers = maxPlayers_;
    // The member count includes the host itself.
    description.players = defaultGroup_->GetMemberCount();
    description.passwordProtected = session_->IsPasswordProtected();
    description.sessionName = session_->GetName();
    description.gameName = networkGameName_;
    const GameMessages::Bytes payload = GameMessages::BuildSessionDescription(description);
    session_->SetBroadcastData(payload.data(), static_cast<int>(payload.size()));
}

bool KelNet::Send(std::int32_t messageId, const GameMessages::Bytes& payload, KelGroup* group, bool reliable)
{
    if (!IsActive())
        return false;
    const int length = static_cast<int>(payload.size());
    if (server_) {
        if (!hosting_)
            return false;
        // A null group means everyone. Local members are skipped.
        const KelGroup& target = group ? *group : *defaultGroup_;
        bool sent = true;
        for (const auto& member : target.GetMembers()) {
            if (!member->IsLocal())
                sent = session_->Send(reliable ? kServerStreams : kServerDatagrams, messageId, payload.data(), length,
                                      member->GetAddress(), nullptr)
                    && sent;
        }
        return sent;
    }
    // A client ignores the group argument and sends everything to the server.
    return joined_
        && session_->Send(reliable ? kClientStream : kClientDatagrams, messageId, payload.data(), length,
                          serverAddress_, nullptr);
}

bool KelNet::SendToPlayer(std::int32_t messageId, const GameMessages::Bytes& payload, KelPlayer* player,
                          bool reliable)
{
    if (!IsActive())
        return false;
    // On a client the player argument is ignored and the message goes to the server.
    if (!server_)
        return Send(messageId, payload, nullptr, reliable);
    if (!hosting_ || player == nullptr)
        return false;
    return session_->Send(reliable ? kServerStreams : kServerDatagrams, messageId, payload.data(),
                          static_cast<int>(payload.size()), player->GetAddress(), nullptr);
}

bool KelNet::CreateGroup(KelGroup* group)
{
    if (!IsActive() || group == nullptr || !localPlayer_)
        return false;
    // Every peer counts its own group ids: a group is known by its id and
    // its maker, the host's as a client's.
    if (server_) {
        // A server registers its group without sending any message, under the id the group already
        // has.
        if (!hosting_)
            return false;
        group->SetOwner(localPlayer_.Get());
        groups_.emplace(group->GetID(), group);
        return true;
    }
    // A client's group must have members and stay under the ownership limit; a limit of 0 blocks
    // group creation on a client altogether.
    if (!joined_ || group->GetMemberCount() == 0 || CountGroupsOwnedBy(*localPlayer_) >= maxGroupsPerPlayer_)
        return false;
    group->SetOwner(localPlayer_.Get());
    GameMessages::CreateGroup request{localPlayer_->GetID(), group->GetID(), group->GetName(), {}};
    for (const auto& member : group->GetMembers())
        request.members.push_back(member->GetID());
    if (!Send(GameMessages::kCreateGroup, GameMessages::BuildCreateGroup(request), nullptr, true))
        return false;
    // The client registers the group locally only after the create message was sent.
    groups_.emplace(group->GetID(), group);
    return true;
}

bool KelNet::DestroyGroup(KelGroup* group)
{
    // The default group lives as long as the layer.
    if (!IsActive() || group == nullptr || group == defaultGroup_.Get() || !localPlayer_)
        return false;
    // A server simply removes the group, while a client must first send the destroy message
    // successfully.
    if (server_ ? !hosting_
                : !(joined_
                    && Send(GameMessages::kDestroyGroup,
                            GameMessages::BuildDestroyGroup({localPlayer_->GetID(), group->GetID()}), nullptr, true)))
        return false;
    return RemoveGroup(group);
}

bool KelNet::RemoveGroup(const KelGroup* group)
{
    // Groups are matched first by id and then by pointer, so another maker's group with the same
    // id is left alone.
    const auto [first, last] = groups_.equal_range(group->GetID());
    const auto found = std::find_if(first, last, [group](const auto& entry) { return entry.second.Get() == group; });
    if (found == last)
        return false;
    groups_.erase(found);
    return true;
}

bool KelNet::SetMaxGroupsPerPlayer(int count)
{
    if (count < 0)
        return false;
    maxGroupsPerPlayer_ = count;
    return true;
}

int KelNet::CountGroupsOwnedBy(const KelPlayer& player) const
{
    // Ownership is decided by comparing the owner's pointer.
    const auto owned = [&player](const auto& entry) { return entry.second->GetOwner() == &player; };
    return static_cast<int>(std::count_if(groups_.begin(), groups_.end(), owned));
}

void KelNet::DropSessionGroups()
{
    std::erase_if(groups_, [this](const auto& entry) { return entry.second.Get() != defaultGroup_.Get(); });
}

bool KelNet::SendTextTo(bool reliable, const std::string& text, std::int32_t target, KelGroup* group,
                        KelPlayer* player, bool echo)
{
    if (!IsActive() || !localPlayer_)
        return false;
    const GameMessages::Bytes payload = GameMessages::BuildText({localPlayer_->GetID(), target, text});
    const bool sent = player ? SendToPlayer(GameMessages::kText, payload, player, reliable)
                             : Send(GameMessages::kText, payload, group, reliable);
    // The local echo fires only after a successful send.
    if (sent && echo)
        Notify(NetTextMessage(text, localPlayer_.Get()));
    return sent;
}

bool KelNet::SendTextMessage(bool reliable, const std::string& text, bool echo)
{
    return SendTextTo(reliable, text, defaultGroup_->GetID(), nullptr, nullptr, echo);
}

bool KelNet::SendTextMessageToGroup(bool reliable, const std::string& text, KelGroup* group, bool echo)
{
    return group != nullptr && SendTextTo(reliable, text, group->GetID(), group, nullptr, echo);
}

bool KelNet::SendTextMessageToPlayer(bool reliable, const std::string& text, KelPlayer* player, bool echo)
{
    return player != nullptr && SendTextTo(reliable, text, player->GetID(), nullptr, player, echo);
}

KelPlayer* KelNet::FindPlayer(std::int32_t playerId) const
{
    return defaultGroup_->FindPlayer(playerId);
}

KelPlayer* KelNet::FindPlayerByName(const std::string& name) const
{
    return defaultGroup_->FindPlayer(name);
}

bool KelNet::IsGroupOf(const KelGroup& group, const KelPlayer* owner) const
{
    // A null owner means the local player's groups. The default group matches every owner.
    return &group == defaultGroup_.Get() || group.GetOwner() == (owner ? owner : localPlayer_.Get());
}

KelGroup* KelNet::FindGroup(std::int32_t groupId, const KelPlayer* owner) const
{
    const auto [first, last] = groups_.equal_range(groupId);
    for (auto entry = first; entry != last; ++entry)
        if (IsGroupOf(*entry->second, owner))
            return entry->second.Get();
    return nullptr;
}

KelGroup* KelNet::FindGroupByName(const std::string& name, const KelPlayer* owner) const
{
    // The default group's name matches whatever owner is given.
    if (defaultGroup_->GetName() == name)
        return defaultGroup_.Get();
    // The scan runs in id order and returns the first group that matches both name and owner.
    for (const auto& [id, group] : groups_)
        if (group->GetName() == name && IsGroupOf(*group, owner))
            return group.Get();
    return nullptr;
}

std::vector<KelPlayer*> KelNet::GetPlayers() const
{
    std::vector<KelPlayer*> players;
    for (const auto& member : defaultGroup_->GetMembers())
        players.push_back(member.Get());
    return players;
}

bool KelNet::ReopenDiscovery()
{
    // Only a client reopens discovery.
    return IsActive() && !server_ && session_->OpenUdpSocket(discoveryPort_);
}

bool KelNet::Notify(NetMessage& message) const
{
    // Without a callback the notice is dropped and the call returns false.
    return callback_ ? callback_(&message) : false;
}

GameMessages::PlayerRecord KelNet::RecordOf(const KelPlayer& player) const
{
    return {player.GetID(), player.IsHost(), player.GetAddress(), player.GetName()};
}

} // namespace Kelvane
