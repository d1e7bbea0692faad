#pragma once

#include "framework/NetworkString.h"
#include "network/SocketAddress.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The payloads of the networked game's messages. Builders and parsers are pure
// functions over bytes; a parser checks every field against the payload, as
// every payload comes from a peer, and gives nothing when one does not fit.
namespace Kelvane::GameMessages {

using Bytes = std::vector<std::uint8_t>;
using Payload = std::span<const std::uint8_t>;

enum MessageId : std::int32_t
{
    kSessionDescription = 0,
    kJoinRequest = 1,
    kJoinAnswer = 2,
    kPlayerJoined = 3,
    kPlayerLeft = 4,
    kCreateGroup = 5,
    kDestroyGroup = 6,
    kCreateObject = 7,
    kRemoveObject = 8,
    kObjectSync = 9,
    kText = 10,
    kData = 11,
    kGoToLevel = 12,
    kSnapshot = 13,
    kKeyboardInput = 14,
    kMouseInput = 15,
    kSnapshotRequest = 16,
    kPing = 17,
    kPingAnswer = 18,
};

// Answers of message 2 other than a new player id.
constexpr std::int32_t kAnswerSessionFull = -1;
constexpr std::int32_t kAnswerWrongPassword = -2;
constexpr std::int32_t kAnswerIdPresent = -3;
constexpr std::int32_t kAnswerRefused = -4;
// A connection closed before it joined: its address held the most
// connections not yet joined that a host keeps from one address; all places
// of connections not yet joined were taken; it did not join in time.
constexpr std::int32_t kAnswerAddressLimit = -5;
constexpr std::int32_t kAnswerJoiningLimit = -6;
constexpr std::int32_t kAnswerTooSlow = -7;

// Longest player, group or session name.
constexpr std::size_t kMaxNameBytes = 255;
// Longest type name of a networked object, as for any network string.
constexpr std::int32_t kMaxTypeNameBytes = kMaxNetworkStringBytes;
// A description shorter than this is not read at all.
constexpr std::size_t kMinSessionDescriptionBytes = 29;
// Bytes of one key record and of the mouse record of the input messages.
constexpr std::size_t kKeyRecordBytes = 12;
constexpr std::size_t kMouseRecordBytes = 28;

struct PlayerRecord
{
    std::int32_t id = 0;
    bool host = false;
    Network::SocketAddress address;
    std::string name;
};

struct SessionDescription
{
    Network::SocketAddress address;
    std::int32_t maxPlayers = 0;
    std::int32_t players = 0;
    bool passwordProtected = false;
    // Empty when the payload does not hold them whole.
    std::string sessionName;
    std::string gameName;
};

struct JoinRequest
{
    std::string password;
    PlayerRecord player;
};

struct CreateGroup
{
    std::int32_t owner = 0;
    std::int32_t group = 0;
    std::string name;
    std::vector<std::int32_t> members;
};

struct DestroyGroup
{
    std::int32_t player = 0;
    std::int32_t group = 0;
};

// Message 7: the object's network state runs to the end of the payload.
struct CreateObject
{
    std::int32_t layerIndex = 0;
    std::string typeName;
    Payload state;
};

struct RemoveObject
{
    std::int32_t owner = 0;
    std::int32_t number = 0;
};

// Message 9: the synchronisation data runs to the end of the payload.
struct ObjectSync
{
    std::int32_t serverObjectCount = 0;
    std::int32_t owner = 0;
    std::int32_t number = 0;
    Payload data;
};

struct Text
{
    std::int32_t sender = 0;
    std::int32_t target = 0;
    std::string text;
};

struct Data
{
    std::int32_t sender = 0;
    std::int32_t group = 0;
    std::int32_t kind = 0;
    Payload data;
};

// Message 13: entries have no lengths; the object layer reads them in turn.
struct Snapshot
{
    std::int32_t count = 0;
    Payload entries;
};

// Messages 14 and 15: the sender and its input records.
struct Input
{
    std::int32_t sender = 0;
    Payload records;
};

Bytes BuildSessionDescription(const SessionDescription& description);
Bytes BuildJoinRequest(const JoinRequest& request);
Bytes BuildPlayerRecord(const PlayerRecord& player);
Bytes BuildCreateGroup(const CreateGroup& group);
Bytes BuildDestroyGroup(const DestroyGroup& group);
Bytes BuildCreateObject(const CreateObject& object);
Bytes BuildRemoveObject(const RemoveObject& object);
Bytes BuildObjectSync(const ObjectSync& sync);
Bytes BuildText(const Text& text);
Bytes BuildData(const Data& data);
Bytes BuildGoToLevel(const std::string& levelName);
Bytes BuildSnapshot(const Snapshot& snapshot);
Bytes BuildInput(const Input& input);
// Messages 2, 16, 17 and 18: one int32.
Bytes BuildInt32(std::int32_t value);

std::optional<SessionDescription> ParseSessionDescription(Payload payload);
std::optional<JoinRequest> ParseJoinRequest(Payload payload);
// Messages 3 and 4. A player read from a record is never the local one.
std::optional<PlayerRecord> ParsePlayerRecord(Payload payload);
std::optional<CreateGroup> ParseCreateGroup(Payload payload);
std::optional<DestroyGroup> ParseDestroyGroup(Payload payload);
std::optional<CreateObject> ParseCreateObject(Payload payload);
std::optional<RemoveObject> ParseRemoveObject(Payload payload);
std::optional<ObjectSync> ParseObjectSync(Payload payload);
std::optional<Text> ParseText(Payload payload);
// The data length L must fit: 16 + L up to the payload's end.
std::optional<Data> ParseData(Payload payload);
std::optional<std::string> ParseGoToLevel(Payload payload);
// The count must be one that the bytes left could hold.
std::optional<Snapshot> ParseSnapshot(Payload payload);
// Whole key records only.
std::optional<Input> ParseKeyboardInput(Payload payload);
// Exactly one mouse record.
std::optional<Input> ParseMouseInput(Payload payload);
std::optional<std::int32_t> ParseInt32(Payload payload);

} // namespace Kelvane::GameMessages
