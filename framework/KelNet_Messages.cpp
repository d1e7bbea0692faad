/*
 * Dispatches network events for both roles of a session and keeps the player roster and groups
 * consistent. On the server, OnMessage passes received frames to OnServerFrame. That method parses
 * each message and, for most kinds, requires through BoundSender that the player id the message
 * claims matches the player registered at the sending address. On the client, OnClientFrame
 * accepts a frame only from the server's stream socket or from the datagram socket at
 * serverAddress_, and also checks the joining_/joined_ flags and snapshot state. PlayerJoined and
 * PlayerLeft update defaultGroup_ and groups_, broadcast player records while hosting and notify
 * the callback. Losing the local player or a remote host ends the session through EndSession.
 */
#include "framework/KelNet.h"

#include "core/Clock.h"
#include "framework/Game.h"
#include "framework/Level.h"

#include <algorithm>

namespace Kelvane {

namespace {

// Returns an empty payload when the event has no buffer or a non-positive length, so parsers never
// receive a null pointer paired with a length.
GameMessages::Payload PayloadOf(const Network::NetworkEvent& event)
{
    if (event.payload == nullptr || event.payloadLength <= 0)
        return {};
    return {event.payload, static_cast<std::size_t>(event.payloadLength)};
}

} // namespace

// Server-side event entry point; it always returns true. A closed client connection drops the
// remote player registered at that address, and never the local one.
bool KelNet::OnMessage(Network::NetworkEvent* event)
{
    const Core::SmartPointer<KelPlayer> local = localPlayer_;
    if (event->kind == Network::kMessageReceived)
        OnServerFrame(*event);
    else if (event->kind == Network::kSocketClosed && event->socketId == kServerStreams && local)
        PlayerLeft(local.Get());
    else if (event->kind == Network::kClientClosed)
        if (KelPlayer* player = defaultGroup_->FindPlayer(event->address); player && !player->IsLocal())
            PlayerLeft(player);
    return true;
}

// Client-side counterpart. Closing the stream to the server drops the local player, and through
// PlayerLeft that ends the session.
bool KelNet::OnClientMessage(Network::NetworkEvent* event)
{
    if (event->kind == Network::kMessageReceived)
        OnClientFrame(*event);
    else if (event->kind == Network::kSocketClosed && event->socketId == kClientStream && localPlayer_)
        PlayerLeft(localPlayer_.Get());
    return true;
}

// Only frames on the server's stream or datagram socket count. The address must map to a remote
// player, so an unknown address or the local player's address yields null.
KelPlayer* KelNet::Sender(const Network::NetworkEvent& event) const
{
    if (event.socketId != kServerStreams && event.socketId != kServerDatagrams)
        return nullptr;
    KelPlayer* player = defaultGroup_->FindPlayer(event.address);
    return player && !player->IsLocal() ? player : nullptr;
}

// The id a message claims must equal the id of the player at the sending address. For example, a
// player with id 3 that sends a text whose sender field is 5 gets null, and the message is
// dropped.
KelPlayer* KelNet::BoundSender(const Network::NetworkEvent& event, std::int32_t claimedId) const
{
    KelPlayer* sender = Sender(event);
    return sender && sender->GetID() == claimedId ? sender : nullptr;
}

bool KelNet::FromServerStream(const Network::NetworkEvent& event) const
{
    return event.socketId == kClientStream;
}

bool KelNet::FromServerDatagram(const Network::NetworkEvent& event) const
{
    // Datagrams must also come from serverAddress_, while the stream socket is identified by the
    // socket id alone.
    return event.socketId == kClientDatagrams && event.address.Equals(serverAddress_);
}

// Every case parses the payload first and silently drops the frame if parsing fails or the sender
// check yields null.
void KelNet::OnServerFrame(const Network::NetworkEvent& event)
{
    const GameMessages::Payload payload = PayloadOf(event);
    switch (event.messageId) {
    case GameMessages::kJoinRequest:
        // A join request comes from a connection that has no player yet, so it skips the sender
        // check and OnJoinRequest makes its own.
        OnJoinRequest(event);
        break;
    case GameMessages::kCreateGroup:
        if (const auto request = GameMessages::ParseCreateGroup(payload))
            if (KelPlayer* sender = BoundSender(event, request->owner))
                OnCreateGroup(*sender, *request);
        break;
    case GameMessages::kDestroyGroup:
        if (const auto request = GameMessages::ParseDestroyGroup(payload))
            if (KelPlayer* sender = BoundSender(event, request->player))
                OnDestroyGroup(*sender, *request);
        break;
    case GameMessages::kText:
        if (const auto text = GameMessages::ParseText(payload))
            if (KelPlayer* sender = BoundSender(event, text->sender)) {
                NetTextMessage message(text->text, sender);
                // The original payload bytes are relayed unchanged; the NetTextMessage is only
                // used for the local notification.
                RelayToGroup(event, *sender, text->target, message);
            }
        break;
    case GameMessages::kData:
        if (const auto data = GameMessages::ParseData(payload))
            if (KelPlayer* sender = BoundSender(event, data->sender)) {
                NetDataMessage message(kNetData, data->kind, static_cast<std::int32_t>(data->data.size()),
                                       data->data.empty() ? nullptr : data->data.data(), sender);
                RelayToGroup(event, *sender, data->group, message);
            }
        break;
    case GameMessages::kKeyboardInput:
        if (const auto input = GameMessages::ParseKeyboardInput(payload))
            if (KelPlayer* sender = BoundSender(event, input->sender); sender && sender->GetKeyboard())
                sender->GetKeyboard()->ApplyNetworkRecords(input->records.data(),
                                                           static_cast<int>(input->records.size()));
        break;
    case GameMessages::kMouseInput:
        if (const auto input = GameMessages::ParseMouseInput(payload))
            if (KelPlayer* sender = BoundSender(event, input->sender); sender && sender->GetMouse())
                sender->GetMouse()->ApplyNetworkRecord(input->records.data(), static_cast<int>(input->records.size()));
        break;
    case GameMessages::kSnapshotRequest:
        if (const auto id = GameMessages::ParseInt32(payload))
            if (KelPlayer* sender = BoundSender(event, *id))
                SendSnapshot(sender);
        break;
    case GameMessages::kRemoveObject:
        if (const auto request = GameMessages::ParseRemoveObject(payload))
            if (KelPlayer* sender = Sender(event))
                OnRemoveObjectFromClient(*sender, *request);
        break;
    case GameMessages::kPingAnswer:
        if (const auto id = GameMessages::ParseInt32(payload))
            if (KelPlayer* sender = BoundSender(event, *id)) {
                // The stored ping is the current time minus the send time of a record for this
                // player. If several records match, the last one in pings_ wins, and if none
                // matches, 0 is stored.
                double ping = 0.0;
                for (const PingRecord& record : pings_)
                    if (record.playerId == *id)
                        ping = Core::GetTime() - record.sentMs;
                sender->SetPingTime(ping);
            }
        break;
    default:
        break;
    }
}

void KelNet::OnJoinRequest(const Network::NetworkEvent& event)
{
    // Only over an accepted connection that has no player yet.
    if (event.socketId != kServerStreams || !hosting_ || defaultGroup_->FindPlayer(event.address))
        return;
    // A request that does not parse closes the connection instead of getting an answer.
    const auto request = GameMessages::ParseJoinRequest(PayloadOf(event));
    if (!request) {
        session_->CloseClient(kServerStreams, event.address, false);
        return;
    }
    std::int32_t answer = 0;
    Core::SmartPointer<KelPlayer> player;
    // The checks run in order: capacity, password, id clash, callback veto, then transport
    // admission. The first one that fails picks the answer.
    if (defaultGroup_->GetMemberCount() >= maxPlayers_) {
        answer = GameMessages::kAnswerSessionFull;
    } else if (session_->IsPasswordProtected() && request->password != session_->GetPassword()) {
        answer = GameMessages::kAnswerWrongPassword;
    } else {
        // The address is the connection's, never the record's, and only the
        // server's own player is host.
        Network::SocketAddress address = event.address;
        address.UpdateText();
        player = new KelPlayer(request->player.name, false, false, address, NextPlayerId());
        if (defaultGroup_->FindPlayer(player->GetID()))
            answer = GameMessages::kAnswerIdPresent;
        else if (callback_ && !Notify(NetPlayerMessage(kNetJoinRequest, player.Get())))
            answer = GameMessages::kAnswerRefused;
        // A player's connection is never closed for idling; one that never
        // joins is. The transport may hold no more players.
        else if (!session_->AdmitClient(kServerStreams, event.address))
            answer = GameMessages::kAnswerSessionFull;
        else
            answer = player->GetID();
    }
    // The answer is sent on refusal too, so the client learns the reason. A negative answer stops
    // here; otherwise the answer is the new player's id.
    const GameMessages::Bytes bytes = GameMessages::BuildInt32(answer);
    session_->Send(kServerStreams, GameMessages::kJoinAnswer, bytes.data(), static_cast<int>(bytes.size()),
                   event.address, nullptr);
    if (answer < 0)
        return;
    // The newcomer gets one kPlayerJoined record for each player returned by GetPlayers before
    // PlayerJoined adds it, which gives the client its roster right after the join answer.
    for (KelPlayer* member : GetPlayers())
        SendToPlayer(GameMessages::kPlayerJoined, GameMessages::BuildPlayerRecord(RecordOf(*member)), player.Get(),
                     true);
    PlayerJoined(player.Get());
}

// Groups with the same id may coexist if their owners differ. A request is ignored if it uses the
// default group's id, repeats an id the sender already owns, or exceeds maxGroupsPerPlayer_; with
// a limit of 2, a sender that already owns 2 groups cannot create a third.
void KelNet::OnCreateGroup(KelPlayer& sender, const GameMessages::CreateGroup& request)
{
    // Groups are keyed by id and owner: each client counts its own ids.
    const auto [first, last] = groups_.equal_range(request.group);
    const bool owned =
        std::any_of(first, last, [&sender](const auto& entry) { return entry.second->GetOwner() == &sender; });
    if (request.group == defaultGroup_->GetID() || owned || CountGroupsOwnedBy(sender) >= maxGroupsPerPlayer_)
        return;
    Core::SmartPointer<KelGroup> group(new KelGroup(request.name));
    group->SetID(request.group);
    group->SetOwner(&sender);
    // Member ids are resolved against the default group, which holds every player of the session.
    for (std::int32_t id : request.members)
        group->AddPlayer(defaultGroup_->FindPlayer(id));
    groups_.emplace(group->GetID(), group);
}

void KelNet::OnDestroyGroup(KelPlayer& sender, const GameMessages::DestroyGroup& request)
{
    // The group is looked up by id together with the sender, and the default group can never be
    // destroyed.
    KelGroup* group = FindGroup(request.group, &sender);
    if (group == nullptr || group == defaultGroup_.Get())
        return;
    RemoveGroup(group);
}

// Forwards the frame's payload unchanged under the same message id to the group, then raises the
// event locally only if the server's own player is in the group. An unknown group drops the
// message.
void KelNet::RelayToGroup(const Network::NetworkEvent& event, KelPlayer& sender, std::int32_t groupId,
                          NetMessage& gameEvent)
{
    KelGroup* group = FindGroup(groupId, &sender);
    if (group == nullptr)
        return;
    const GameMessages::Payload payload = PayloadOf(event);
    Send(event.messageId, GameMessages::Bytes(payload.begin(), payload.end()), group, true);
    if (localPlayer_ && group->Contains(localPlayer_.Get()))
        Notify(gameEvent);
}

void KelNet::OnClientFrame(const Network::NetworkEvent& event)
{
    const GameMessages::Payload payload = PayloadOf(event);
    switch (event.messageId) {
    case GameMessages::kSessionDescription:
        // Session descriptions are collected only from the discovery socket and only before
        // joining, merged together with the sender's address.
        if (event.socketId == kDiscoverySocket && !joined_)
            if (const auto description = GameMessages::ParseSessionDescription(payload))
                discovered_.Merge(*description, event.address);
        break;
    case GameMessages::kJoinAnswer:
        if (FromServerStream(event) && joining_)
            OnJoinAnswer(event);
        break;
    case GameMessages::kPlayerJoined:
        // Player records are accepted while still joining, because the server sends the roster
        // right after its join answer.
        if (FromServerStream(event) && (joined_ || joining_))
            if (const auto record = GameMessages::ParsePlayerRecord(payload)) {
                Network::SocketAddress address = record->address;
                address.UpdateText();
                PlayerJoined(new KelPlayer(record->name, false, record->host, address, record->id));
            }
        break;
    case GameMessages::kPlayerLeft:
        if (FromServerStream(event) && joined_)
            if (const auto record = GameMessages::ParsePlayerRecord(payload))
                if (KelPlayer* player = FindPlayer(record->id))
                    PlayerLeft(player);
        break;
    case GameMessages::kText:
        if (FromServerStream(event) || FromServerDatagram(event))
            if (const auto text = GameMessages::ParseText(payload))
                if (KelPlayer* sender = FindPlayer(text->sender); sender && sender != localPlayer_.Get())
                    Notify(NetTextMessage(text->text, sender));
        break;
    case GameMessages::kData:
        if (FromServerStream(event) || FromServerDatagram(event))
            if (const auto data = GameMessages::ParseData(payload))
                if (KelPlayer* sender = FindPlayer(data->sender); sender && sender != localPlayer_.Get())
                    Notify(NetDataMessage(kNetData, data->kind, static_cast<std::int32_t>(data->data.size()),
                                          data->data.empty() ? nullptr : data->data.data(), sender));
        break;
    case GameMessages::kGoToLevel:
        if (FromServerDatagram(event) && joined_)
            if (const auto name = GameMessages::ParseGoToLevel(payload))
                if (Game* game = Game::GetInstance()) {
                    const Level* level = game->GetCurrentLevel();
                    // The level changes only when its name differs, so repeated messages do not
                    // reload the current level.
                    if (!level || level->GetName() != *name)
                        game->GoToLevel(*name);
                }
        break;
    case GameMessages::kCreateObject:
        // Creations and syncs are ignored until the first snapshot arrives, and the snapshot then
        // carries the full object state.
        if (FromServerStream(event) && InSession() && localPlayer_->HasSnapshot())
            if (const auto entry = GameMessages::ParseCreateObject(payload))
                OnCreateObject(*entry);
        break;
    case GameMessages::kRemoveObject:
        if (FromServerStream(event) && InSession())
            if (const auto request = GameMessages::ParseRemoveObject(payload))
                OnRemoveObject(*request);
        break;
    case GameMessages::kObjectSync:
        if (FromServerDatagram(event) && InSession() && localPlayer_->HasSnapshot())
            if (const auto sync = GameMessages::ParseObjectSync(payload))
                OnObjectSync(*sync);
        break;
    case GameMessages::kSnapshot:
        if (FromServerStream(event) && InSession())
            if (const auto snapshot = GameMessages::ParseSnapshot(payload))
                OnSnapshot(*snapshot);
        break;
    case GameMessages::kPing:
        if (FromServerDatagram(event) && localPlayer_) {
            // The reply carries the local player's id, which the server's BoundSender check
            // requires.
            const GameMessages::Bytes answer = GameMessages::BuildInt32(localPlayer_->GetID());
            session_->Send(kClientDatagrams, GameMessages::kPingAnswer, answer.data(), static_cast<int>(answer.size()),
                           serverAddress_, nullptr);
        }
        break;
    default:
        break;
    }
}

// The raw 4-byte answer goes to the callback whatever its value. Only a non-negative answer while
// a local player exists completes the join: it adopts the server-given id and re-sorts the default
// group, because the local player's id has changed.
void KelNet::OnJoinAnswer(const Network::NetworkEvent& event)
{
    const auto answer = GameMessages::ParseInt32(PayloadOf(event));
    if (!answer)
        return;
    Notify(NetDataMessage(kNetJoinAnswer, 0, 4, event.payload, nullptr));
    if (*answer < 0 || !localPlayer_)
        return;
    joined_ = true;
    session_->CloseUdpSocket(false);
    localPlayer_->SetID(*answer);
    defaultGroup_->SortById();
}

// Shared by both roles. A hosting server gives the player network input and sends its record to
// every remote member listed at that moment.
void KelNet::PlayerJoined(KelPlayer* player)
{
    const Core::SmartPointer<KelPlayer> held(player);
    if (server_ && hosting_) {
        player->CreateNetworkInput();
        const GameMessages::Bytes record = GameMessages::BuildPlayerRecord(RecordOf(*player));
        for (KelPlayer* member : GetPlayers())
            if (!member->IsLocal())
                SendToPlayer(GameMessages::kPlayerJoined, record, member, true);
    }
    // On a client, the host's address is replaced by the actual peer of the stream socket.
    if (!server_ && player->IsHost()) {
        Network::SocketAddress peer;
        if (session_->GetSocketPeerAddress(kClientStream, peer)) {
            peer.UpdateText();
            player->SetAddress(peer);
        }
    }
    // The joined notification is raised only when AddPlayer returns true.
    if (defaultGroup_->AddPlayer(player))
        Notify(NetPlayerMessage(kNetPlayerJoined, player));
}

// The player is announced as leaving while still listed, then removed from the default group, the
// groups it owned and the remaining groups, and finally broadcast while hosting. The session ends
// if the local player leaves, or if a remote host leaves.
void KelNet::PlayerLeft(KelPlayer* player)
{
    const Core::SmartPointer<KelPlayer> held(player);
    Notify(NetPlayerMessage(kNetPlayerLeft, player));
    defaultGroup_->RemovePlayer(player->GetID());
    // Nothing of the session keeps a player who left.
    std::erase_if(groups_, [player](const auto& entry) { return entry.second->GetOwner() == player; });
    for (const auto& [id, group] : groups_)
        group->RemovePlayer(player->GetID());
    if (server_ && hosting_) {
        const GameMessages::Bytes record = GameMessages::BuildPlayerRecord(RecordOf(*player));
        for (KelPlayer* member : GetPlayers())
            if (!member->IsLocal())
                SendToPlayer(GameMessages::kPlayerLeft, record, member, true);
    }
    if (player == localPlayer_.Get() || (player->IsHost() && !player->IsLocal()))
        EndSession();
}

void KelNet::EndSession()
{
    // Captured before the flags are reset, so the loss is notified only for a real session and a
    // second call raises no second notification.
    const bool wasInSession = server_ ? hosting_ : joined_;
    if (server_) {
        hosting_ = false;
        session_->CloseSocket(kServerDatagrams, false);
        session_->StopListening(false);
    } else {
        joined_ = false;
        session_->CloseSocket(kClientStream, false);
        session_->CloseSocket(kClientDatagrams, false);
    }
    if (wasInSession)
        Notify(NetSessionMessage(kNetSessionLost, serverAddress_));
    defaultGroup_->Clear();
    DropSessionGroups();
    localPlayer_ = nullptr;
}

} // namespace Kelvane
