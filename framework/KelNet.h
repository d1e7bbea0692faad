#pragma once

#include "core/Base.h"
#include "core/File.h"
#include "core/ScriptBinding.h"
#include "core/SmartPointer.h"
#include "framework/DiscoveredSessions.h"
#include "framework/GameMessages.h"
#include "framework/GameObject.h"
#include "framework/KelGroup.h"
#include "framework/KelPlayer.h"
#include "framework/NetMessage.h"
#include "framework/NetworkFile.h"
#include "network/Kel_Network_Manager.h"
#include "network/Kel_Session.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kelvane {

// The game's network layer: a server hosts a session, announces it and
// relays between its players; a client discovers sessions, joins one and
// sends its input. Only one is active per process. Every operation that
// needs a running network does nothing, or answers false or null, while this
// one is not active. Every message from a peer is checked against the
// connection it came on before it has any effect.
class KelNet : public Core::Base
{
public:
    using Callback = std::function<bool(NetMessage*)>;

    // Longest a join may take by default, connect and answer together: a
    // host may stall for up to 10 s (a level loading) and answer after it.
    static constexpr double kDefaultJoinLimitMs = 15000.0;
    // Groups one player may own on the server, so that a client cannot grow
    // the host's memory through them.
    static constexpr int kDefaultMaxGroupsPerPlayer = 64;

    KelNet();
    KelNet(const KelNet&) = delete;
    KelNet& operator=(const KelNet&) = delete;
    ~KelNet() override;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    bool Start(bool server, Callback callback, const std::string& sessionName, const std::string& password,
               unsigned budgetMs, unsigned idleLimitMs, unsigned syncRate, std::uint16_t discoveryPort,
               std::uint16_t listenPort);
    bool Host(const std::string& playerName, int maxPlayers, int broadcastScope, float broadcastPeriod);
    // Sends the request before the local player's joined hook runs, so that
    // a slow hook does not hold the connection silent.
    bool Join(const std::string& playerName, const Network::SocketAddress& server, const std::string& password);
    // False, changing nothing, unless positive.
    bool SetJoinLimitMs(double limitMs);
    double GetJoinLimitMs() const { return joinLimitMs_; }
    bool Shutdown();
    bool IsActive() const;

    bool IsNetworkGame() const;
    bool IsServer() const { return server_; }
    virtual void Update(float dt);
    void UpdateRemoteInput();

    bool Send(std::int32_t messageId, const GameMessages::Bytes& payload, KelGroup* group, bool reliable);
    bool SendToPlayer(std::int32_t messageId, const GameMessages::Bytes& payload, KelPlayer* player, bool reliable);

    // A client may own at most the groups' limit: the server refuses more,
    // and a client asks for no more than it would get.
    bool CreateGroup(KelGroup* group);
    bool DestroyGroup(KelGroup* group);
    // False, changing nothing, for a negative count.
    bool SetMaxGroupsPerPlayer(int count);
    int GetMaxGroupsPerPlayer() const { return maxGroupsPerPlayer_; }
    bool SendTextMessage(bool reliable, const std::string& text, bool echo);
    bool SendTextMessageToGroup(bool reliable, const std::string& text, KelGroup* group, bool echo);
    bool SendTextMessageToPlayer(bool reliable, const std::string& text, KelPlayer* player, bool echo);

    KelPlayer* FindPlayer(std::int32_t playerId) const;
    KelPlayer* FindPlayerByName(const std::string& name) const;
    // A group of that id or name that the owner given made (the local player
    // when none is given), or the default group, which is everyone's.
    KelGroup* FindGroup(std::int32_t groupId, const KelPlayer* owner = nullptr) const;
    KelGroup* FindGroupByName(const std::string& name, const KelPlayer* owner = nullptr) const;
    std::vector<KelPlayer*> GetPlayers() const;
    KelGroup* GetDefaultGroup() const { return defaultGroup_.Get(); }
    KelPlayer* GetLocalPlayer() const { return localPlayer_.Get(); }
    const DiscoveredSessions& GetDiscoveredSessions() const { return discovered_; }
    const Network::SocketAddress& GetServerAddress() const { return serverAddress_; }
    int GetMeasuredRate() const { return measuredRate_; }
    float GetSyncAccumulator() const { return syncAccumulator_; }
    const std::string& GetNetworkGameName() const { return networkGameName_; }
    void SetNetworkGameName(const std::string& name) { networkGameName_ = name; }
    Network::Kel_Session* GetSession() const { return session_; }

    // A client asks the server for a snapshot after joining and after each
    // level change.
    bool SendLevelChanged();

    // Networked objects. Each needs a local player in a hosted or joined
    // session. The server networks object in the layer of that index for
    // owner (the local player when none) under the next object number of the
    // run and tells every player; false, the object staying local, on a
    // client or for an object already listed.
    bool AddNetworkObject(GameObject* object, std::int32_t layerIndex, KelPlayer* owner);
    // Lists a copy made from a peer's message without telling anyone.
    bool AddNetworkObjectLocal(GameObject* object);
    // Tells every player that the object goes; the server forgets it (true).
    bool RemoveNetworkObject(GameObject* object);
    bool ForgetNetworkObject(GameObject* object);
    // Every listed object leaves its layer without a message; the list ends
    // empty.
    void RemoveAllNetworkObjects();
    // Removes, through their layers, the listed objects the player owns.
    void RemoveNetObjectsControlledBy(const KelPlayer* player);
    // Registers templ under typeName, which becomes its network type name;
    // false when that name is taken.
    bool AddBaseNetObject(GameObject* templ, const std::string& typeName);
    GameObject* FindNetworkTemplate(const std::string& typeName) const;
    void ClearNetworkTemplates();
    // The first listed object not being destroyed with that id, or null.
    GameObject* FindNetworkObject(std::int32_t owner, std::int32_t number) const;
    // Message 13 with every listed object to player (server).
    bool SendSnapshot(KelPlayer* player);
    const std::vector<Core::SmartPointer<GameObject>>& GetNetworkObjects() const { return networkObjects_; }
    // The templates' classes: the only ones a network file may make.
    Core::File::ClassNameSet GetNetworkClasses() const;

    // Reopens the discovery socket after a lost session (client).
    bool ReopenDiscovery();

    // Connects the stream socket to server from a free port and opens the
    // datagram socket at the same address, since a peer is known by one
    // address for both. Another program may hold that port for datagrams, so
    // a few free ports are tried. False, with neither socket left, when the
    // server cannot be reached or no port serves. local: the address to
    // connect from (any when 0.0.0.0), then the one the stream is bound to.
    static bool ConnectStreamAndDatagrams(Network::Kel_Session& session, int stream, int datagrams,
                                          const Network::SocketAddress& server, Network::SocketAddress& local);

private:
    // Socket ids of the two roles; 0 to 2 are the transport's own.
    static constexpr int kDiscoverySocket = Network::kUdpSocketId;
    static constexpr int kServerStreams = Network::kListeningSocketId;
    static constexpr int kClientStream = 3;
    static constexpr int kServerDatagrams = 4;
    static constexpr int kClientDatagrams = 5;
    // Connections the kernel holds for the host before it accepts them, many
    // more than players: under a reconnect flood a joiner's connect finds
    // room at once rather than after the client's retransmission a second
    // later. The system caps it at its own maximum.
    static constexpr int kListenBacklog = 4096;
    // Free ports tried for a stream and its datagram twin.
    static constexpr int kPortAttempts = 8;

    // Player ids count up over the whole run.
    static std::int32_t NextPlayerId();

    // The session callbacks of the two roles.
    bool OnMessage(Network::NetworkEvent* event);
    bool OnClientMessage(Network::NetworkEvent* event);
    void OnServerFrame(const Network::NetworkEvent& event);
    void OnClientFrame(const Network::NetworkEvent& event);

    // The player a frame came from: the one at the connection's (or the
    // datagram's) address, never the server's own.
    KelPlayer* Sender(const Network::NetworkEvent& event) const;
    // The sender, when the payload's id names it; else null.
    KelPlayer* BoundSender(const Network::NetworkEvent& event, std::int32_t claimedId) const;
    bool FromServerStream(const Network::NetworkEvent& event) const;
    bool FromServerDatagram(const Network::NetworkEvent& event) const;

    void OnJoinRequest(const Network::NetworkEvent& event);
    void OnCreateGroup(KelPlayer& sender, const GameMessages::CreateGroup& request);
    void OnDestroyGroup(KelPlayer& sender, const GameMessages::DestroyGroup& request);
    void RelayToGroup(const Network::NetworkEvent& event, KelPlayer& sender, std::int32_t groupId,
                      NetMessage& gameEvent);
    void OnJoinAnswer(const Network::NetworkEvent& event);
    void OnSessionDescription(const Network::NetworkEvent& event);

    // A local player in a hosted or joined session.
    bool InSession() const;
    // Object numbers count up over the whole run.
    static std::int32_t NextObjectNumber();
    // The server's list without the objects a level change released.
    void PruneNetworkObjects();
    void SendObjectSyncs();
    void OnRemoveObjectFromClient(const KelPlayer& sender, const GameMessages::RemoveObject& request);
    void OnCreateObject(const GameMessages::CreateObject& entry);
    void OnSnapshot(const GameMessages::Snapshot& snapshot);
    void OnObjectSync(const GameMessages::ObjectSync& sync);
    void OnRemoveObject(const GameMessages::RemoveObject& request);
    // A copy of the template of typeName, loaded from the state in file and
    // queued into the current level's layer of that index. False when no
    // template has that name or the state does not read: nothing after it in
    // file can be found then. An entry for a layer the level lacks is read
    // and dropped.
    bool CreateNetworkCopy(std::int32_t layerIndex, const std::string& typeName, NetworkFile& file);

    void PlayerJoined(KelPlayer* player);
    void PlayerLeft(KelPlayer* player);
    int CountGroupsOwnedBy(const KelPlayer& player) const;
    bool IsGroupOf(const KelGroup& group, const KelPlayer* owner) const;
    bool RemoveGroup(const KelGroup* group);
    // Every group but the default one.
    void DropSessionGroups();
    void EndSession();
    bool Notify(NetMessage& message) const;
    bool Notify(NetMessage&& message) const { return Notify(message); }

    GameMessages::PlayerRecord RecordOf(const KelPlayer& player) const;
    void RefreshBroadcast();
    void Ping();
    // One sync tick when the accumulator reached the period.
    bool TakeSyncTick(float dt);
    bool SendTextTo(bool reliable, const std::string& text, std::int32_t target, KelGroup* group, KelPlayer* player,
                    bool echo);

    Network::Kel_Network_Manager manager_;
    Network::Kel_Session* session_ = nullptr;
    Callback callback_;
    unsigned idleLimitMs_ = 0;
    unsigned budgetMs_ = 0;
    bool server_ = false;
    bool hosting_ = false;
    bool joined_ = false;
    // Set inside Join, where only the answer to the join may arrive.
    bool joining_ = false;
    std::uint16_t discoveryPort_ = 0;
    std::uint16_t listenPort_ = 0;
    int broadcastScope_ = 0;
    float broadcastPeriod_ = 0.0f;
    int maxPlayers_ = 0;
    unsigned syncRate_ = 1;
    int measuredRate_ = 1;
    int tickCounter_ = 0;
    float syncPeriod_ = 0.0f;
    float syncAccumulator_ = 0.0f;
    float secondAccumulator_ = 0.0f;
    DiscoveredSessions discovered_;
    Core::SmartPointer<KelGroup> defaultGroup_;
    // By id, the default group among them; found without a scan, as every
    // relayed message names one. Each peer counts its own ids, so groups of
    // several makers may share one; a group is its maker's.
    std::multimap<std::int32_t, Core::SmartPointer<KelGroup>> groups_;
    int maxGroupsPerPlayer_ = kDefaultMaxGroupsPerPlayer;
    double joinLimitMs_ = kDefaultJoinLimitMs;
    Core::SmartPointer<KelPlayer> localPlayer_;
    Network::SocketAddress serverAddress_;
    std::string networkGameName_;
    struct PingRecord
    {
        std::int32_t playerId = 0;
        double sentMs = 0.0;
    };
    std::vector<PingRecord> pings_;
    std::vector<Core::SmartPointer<GameObject>> networkObjects_;
    std::vector<Core::SmartPointer<GameObject>> networkTemplates_;
};

} // namespace Kelvane
