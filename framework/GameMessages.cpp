/*
 * Encodes and decodes the payloads of the game's network messages. Each Build function appends
 * fields to a byte vector: int32 values in little-endian order, single flag bytes, NUL-terminated
 * texts, and raw byte runs. The matching Parse function reads the same fields in the same order
 * through Reader. Reader latches a failure, so a parser reads every field and checks once at the
 * end. WholeOrNothing also demands that no byte is left over. ReadOrNothing serves messages whose
 * last field takes the remaining bytes or whose length is checked separately.
 */
#include "framework/GameMessages.h"

#include <algorithm>
#include <limits>

namespace Kelvane::GameMessages {

namespace {

// Bytes of the smallest snapshot entry: layer index and type name length.
constexpr std::size_t kMinSnapshotEntryBytes = 8;

void PutInt32(Bytes& bytes, std::int32_t value)
{
    // The value is written as its two's-complement bits, lowest byte first: -2 becomes FE FF FF
    // FF, and 0x01020304 becomes 04 03 02 01.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void PutBytes(Bytes& bytes, Payload data)
{
    bytes.insert(bytes.end(), data.begin(), data.end());
}

void PutText(Bytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    // The terminating NUL is what Reader::Text searches for to find the end of the text.
    bytes.push_back(0);
}

// A builder's length field; lengths come from memory, far below the frame cap.
std::int32_t LengthField(std::size_t length)
{
    // Lengths above INT32_MAX are capped, so the value always fits the signed field.
    return static_cast<std::int32_t>(std::min<std::size_t>(length, std::numeric_limits<std::int32_t>::max()));
}

void PutPlayer(Bytes& bytes, const PlayerRecord& player)
{
    // The field order here must match Reader::Player: id, host byte, address bytes, then name.
    PutInt32(bytes, player.id);
    bytes.push_back(player.host ? 1 : 0);
    PutBytes(bytes, player.address.ToBytes());
    PutText(bytes, player.name);
}

// A cursor over a payload; every read checks what remains and a failed read
// leaves the cursor failed, so a parser checks once at its end.
class Reader
{
public:
    explicit Reader(Payload payload)
        : payload_(payload)
    {
    }

    std::int32_t Int32()
    {
        // A failed read returns 0 and leaves the reader failed, so the caller's field is 0 but the
        // whole parse is rejected.
        if (!Need(4))
            return 0;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(payload_[offset_ + i]) << (8 * i);
        offset_ += 4;
        return static_cast<std::int32_t>(bits);
    }

    std::uint8_t Byte()
    {
        if (!Need(1))
            return 0;
        return payload_[offset_++];
    }

    Payload Take(std::size_t count)
    {
        // A failed take returns an empty span and does not move the cursor.
        if (!Need(count))
            return {};
        const Payload taken = payload_.subspan(offset_, count);
        offset_ += count;
        return taken;
    }

    // A text up to its NUL, which must lie inside the payload.
    std::string Text(std::size_t maxBytes = std::numeric_limits<std::size_t>::max())
    {
        // Text does not go through Need, so it checks the latched failure itself.
        if (failed_)
            return {};
        const auto rest = payload_.subspan(offset_);
        const auto nul = std::find(rest.begin(), rest.end(), std::uint8_t{0});
        const auto length = static_cast<std::size_t>(nul - rest.begin());
        // Fails when no NUL lies in the remaining bytes or the text is longer than maxBytes. For
        // bytes 'a' 'b' 0, the length is 2, the result is "ab" and the cursor moves 3 bytes.
        if (nul == rest.end() || length > maxBytes) {
            failed_ = true;
            return {};
        }
        offset_ += length + 1;
        return std::string(reinterpret_cast<const char*>(rest.data()), length);
    }

    // A type name: int32 length from 0 up to the cap and the bytes left.
    std::string LengthText()
    {
        const std::int32_t length = Int32();
        // A negative length or one above kMaxTypeNameBytes fails before any bytes are taken. Take
        // then fails if fewer bytes remain than the length claims.
        if (length < 0 || length > kMaxTypeNameBytes) {
            failed_ = true;
            return {};
        }
        const Payload bytes = Take(static_cast<std::size_t>(length));
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    bool Address(Network::SocketAddress& address)
    {
        const Payload bytes = Take(Network::SocketAddress::kByteCount);
        // FromBytes runs only when the take succeeded, so it never sees the empty span of a failed
        // take.
        if (!failed_ && !address.FromBytes(bytes.data(), bytes.size()))
            failed_ = true;
        return !failed_;
    }

    PlayerRecord Player()
    {
        PlayerRecord player;
        // Each field reads in PutPlayer's order. After a failure the remaining fields come back as
        // 0, false or empty, and the caller rejects the whole record.
        player.id = Int32();
        player.host = Byte() != 0;
        Address(player.address);
        player.name = Text(kMaxNameBytes);
        return player;
    }

    Payload Rest()
    {
        // Takes every remaining byte; once failed, Left is 0 and the result is empty.
        return Take(Left());
    }

    // Returns 0 once failed, which ends loops that run while bytes remain.
    std::size_t Left() const { return failed_ ? 0 : payload_.size() - offset_; }
    bool Failed() const { return failed_; }
    // Every field read and nothing after them.
    bool Whole() const { return !failed_ && offset_ == payload_.size(); }

    void Fail() { failed_ = true; }

private:
    bool Need(std::size_t count)
    {
        // The subtraction cannot wrap, because every read advances the offset only by a count
        // already checked against the remaining bytes.
        if (failed_ || payload_.size() - offset_ < count)
            failed_ = true;
        return !failed_;
    }

    Payload payload_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

template <typename Record>
std::optional<Record> WholeOrNothing(const Reader& reader, Record record)
{
    if (!reader.Whole())
        return std::nullopt;
    return record;
}

template <typename Record>
std::optional<Record> ReadOrNothing(const Reader& reader, Record record)
{
    if (reader.Failed())
        return std::nullopt;
    return record;
}

} // namespace

Bytes BuildSessionDescription(const SessionDescription& description)
{
    Bytes bytes;
    PutBytes(bytes, description.address.ToBytes());
    PutInt32(bytes, description.maxPlayers);
    PutInt32(bytes, description.players);
    bytes.push_back(description.passwordProtected ? 1 : 0);
    // The length field counts the session name's NUL: "Arena" is written as 6.
    PutInt32(bytes, LengthField(description.sessionName.size() + 1));
    PutText(bytes, description.sessionName);
    PutText(bytes, description.gameName);
    return bytes;
}

Bytes BuildJoinRequest(const JoinRequest& request)
{
    Bytes bytes;
    PutText(bytes, request.password);
    PutPlayer(bytes, request.player);
    return bytes;
}

Bytes BuildPlayerRecord(const PlayerRecord& player)
{
    Bytes bytes;
    PutPlayer(bytes, player);
    return bytes;
}

Bytes BuildCreateGroup(const CreateGroup& group)
{
    Bytes bytes;
    PutInt32(bytes, group.owner);
    PutInt32(bytes, group.group);
    PutText(bytes, group.name);
    for (std::int32_t member : group.members)
        PutInt32(bytes, member);
    return bytes;
}

Bytes BuildDestroyGroup(const DestroyGroup& group)
{
    Bytes bytes;
    PutInt32(bytes, group.player);
    PutInt32(bytes, group.group);
    return bytes;
}

Bytes BuildCreateObject(const CreateObject& object)
{
    Bytes bytes;
    PutInt32(bytes, object.layerIndex);
    // Unlike the texts, the type name has a length prefix and no NUL, so the state bytes can
    // follow directly.
    PutInt32(bytes, LengthField(object.typeName.size()));
    bytes.insert(bytes.end(), object.typeName.begin(), object.typeName.end());
    PutBytes(bytes, object.state);
    return bytes;
}

Bytes BuildRemoveObject(const RemoveObject& object)
{
    Bytes bytes;
    PutInt32(bytes, object.owner);
    PutInt32(bytes, object.number);
    return bytes;
}

Bytes BuildObjectSync(const ObjectSync& sync)
{
    Bytes bytes;
    PutInt32(bytes, sync.serverObjectCount);
    PutInt32(bytes, sync.owner);
    PutInt32(bytes, sync.number);
    PutBytes(bytes, sync.data);
    return bytes;
}

Bytes BuildText(const Text& text)
{
    Bytes bytes;
    PutInt32(bytes, text.sender);
    PutInt32(bytes, text.target);
    PutText(bytes, text.text);
    return bytes;
}

Bytes BuildData(const Data& data)
{
    Bytes bytes;
    PutInt32(bytes, data.sender);
    PutInt32(bytes, data.group);
    PutInt32(bytes, data.kind);
    // The length prefix lets ParseData find where the data ends.
    PutInt32(bytes, LengthField(data.data.size()));
    PutBytes(bytes, data.data);
    return bytes;
}

Bytes BuildGoToLevel(const std::string& levelName)
{
    Bytes bytes;
    PutText(bytes, levelName);
    return bytes;
}

Bytes BuildSnapshot(const Snapshot& snapshot)
{
    Bytes bytes;
    PutInt32(bytes, snapshot.count);
    PutBytes(bytes, snapshot.entries);
    return bytes;
}

Bytes BuildInput(const Input& input)
{
    Bytes bytes;
    PutInt32(bytes, input.sender);
    PutBytes(bytes, input.records);
    return bytes;
}

Bytes BuildInt32(std::int32_t value)
{
    Bytes bytes;
    PutInt32(bytes, value);
    return bytes;
}

std::optional<SessionDescription> ParseSessionDescription(Payload payload)
{
    // A payload shorter than kMinSessionDescriptionBytes is rejected before any field is read.
    if (payload.size() < kMinSessionDescriptionBytes)
        return std::nullopt;
    Reader reader(payload);
    SessionDescription description;
    reader.Address(description.address);
    description.maxPlayers = reader.Int32();
    description.players = reader.Int32();
    description.passwordProtected = reader.Byte() != 0;
    const std::int32_t nameField = reader.Int32();
    // Only the fixed fields must be whole; a failure in the names below does not reject the
    // description.
    if (reader.Failed())
        return std::nullopt;
    // The names are optional: taken only when the payload holds them whole.
    if (nameField >= 1 && static_cast<std::size_t>(nameField) <= reader.Left()) {
        Reader names(reader.Rest());
        const std::string sessionName = names.Text(kMaxNameBytes);
        const std::string gameName = names.Text(kMaxNameBytes);
        if (!names.Failed() && sessionName.size() + 1 == static_cast<std::size_t>(nameField)) {
            description.sessionName = sessionName;
            description.gameName = gameName;
        }
    }
    return description;
}

std::optional<JoinRequest> ParseJoinRequest(Payload payload)
{
    Reader reader(payload);
    JoinRequest request;
    // The password is read with no length cap, only up to its NUL.
    request.password = reader.Text();
    request.player = reader.Player();
    return WholeOrNothing(reader, std::move(request));
}

std::optional<PlayerRecord> ParsePlayerRecord(Payload payload)
{
    Reader reader(payload);
    PlayerRecord player = reader.Player();
    return WholeOrNothing(reader, std::move(player));
}

std::optional<CreateGroup> ParseCreateGroup(Payload payload)
{
    Reader reader(payload);
    CreateGroup group;
    group.owner = reader.Int32();
    group.group = reader.Int32();
    group.name = reader.Text(kMaxNameBytes);
    // Each member is 4 bytes, so 8 bytes left give 2 members, while 10 bytes fail.
    if (reader.Left() % 4 != 0)
        reader.Fail();
    // The loop ends after a failed read too, because Left then returns 0.
    while (reader.Left() > 0)
        group.members.push_back(reader.Int32());
    return WholeOrNothing(reader, std::move(group));
}

std::optional<DestroyGroup> ParseDestroyGroup(Payload payload)
{
    Reader reader(payload);
    DestroyGroup group;
    group.player = reader.Int32();
    group.group = reader.Int32();
    return WholeOrNothing(reader, group);
}

std::optional<CreateObject> ParseCreateObject(Payload payload)
{
    Reader reader(payload);
    CreateObject object;
    object.layerIndex = reader.Int32();
    object.typeName = reader.LengthText();
    // Rest consumes all remaining bytes, so a successful read always leaves nothing over and
    // ReadOrNothing is enough.
    object.state = reader.Rest();
    return ReadOrNothing(reader, std::move(object));
}

std::optional<RemoveObject> ParseRemoveObject(Payload payload)
{
    Reader reader(payload);
    RemoveObject object;
    object.owner = reader.Int32();
    object.number = reader.Int32();
    return WholeOrNothing(reader, object);
}

std::optional<ObjectSync> ParseObjectSync(Payload payload)
{
    Reader reader(payload);
    ObjectSync sync;
    sync.serverObjectCount = reader.Int32();
    sync.owner = reader.Int32();
    sync.number = reader.Int32();
    sync.data = reader.Rest();
    return ReadOrNothing(reader, sync);
}

std::optional<Text> ParseText(Payload payload)
{
    Reader reader(payload);
    Text text;
    text.sender = reader.Int32();
    text.target = reader.Int32();
    text.text = reader.Text();
    return WholeOrNothing(reader, std::move(text));
}

std::optional<Data> ParseData(Payload payload)
{
    Reader reader(payload);
    Data data;
    data.sender = reader.Int32();
    data.group = reader.Int32();
    data.kind = reader.Int32();
    const std::int32_t length = reader.Int32();
    // A negative length fails. std::max keeps the cast below from turning it into a huge unsigned
    // count. Any bytes after the data are accepted.
    if (length < 0)
        reader.Fail();
    data.data = reader.Take(static_cast<std::size_t>(std::max(length, 0)));
    return ReadOrNothing(reader, data);
}

std::optional<std::string> ParseGoToLevel(Payload payload)
{
    Reader reader(payload);
    std::string name = reader.Text();
    return WholeOrNothing(reader, std::move(name));
}

std::optional<Snapshot> ParseSnapshot(Payload payload)
{
    Reader reader(payload);
    Snapshot snapshot;
    snapshot.count = reader.Int32();
    snapshot.entries = reader.Rest();
    // Every entry is at least kMinSnapshotEntryBytes long, so the count is bounded by the bytes
    // present. For example, 20 entry bytes allow at most 2 entries.
    if (snapshot.count < 0
        || static_cast<std::size_t>(snapshot.count) > snapshot.entries.size() / kMinSnapshotEntryBytes)
        reader.Fail();
    return ReadOrNothing(reader, snapshot);
}

std::optional<Input> ParseKeyboardInput(Payload payload)
{
    Reader reader(payload);
    Input input;
    input.sender = reader.Int32();
    input.records = reader.Rest();
    // The keyboard payload must hold whole records: any leftover part of a record fails the parse.
    if (input.records.size() % kKeyRecordBytes != 0)
        reader.Fail();
    return ReadOrNothing(reader, input);
}

std::optional<Input> ParseMouseInput(Payload payload)
{
    Reader reader(payload);
    Input input;
    input.sender = reader.Int32();
    // Exactly one mouse record must follow the sender; Whole rejects both fewer and more bytes.
    input.records = reader.Take(kMouseRecordBytes);
    return WholeOrNothing(reader, input);
}

std::optional<std::int32_t> ParseInt32(Payload payload)
{
    Reader reader(payload);
    const std::int32_t value = reader.Int32();
    // Four bytes exactly; a longer or shorter payload yields nothing.
    return WholeOrNothing(reader, value);
}

} // namespace Kelvane::GameMessages
