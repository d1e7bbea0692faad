// Every game message's payload comes from a peer. The first byte picks the
// message id (0 to 18); the rest is the payload, given to that message's
// parser. What a parser accepts must build back to bytes it accepts again,
// and what it hands on (state, data, records) must lie inside the payload.
#include "framework/GameMessages.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

using namespace Kelvane::GameMessages;

// An empty part passes whatever its pointer; any other part must start and end within the
// payload's bytes, so a parser can only hand on views into what it was given.
void Inside(Payload part, Payload payload)
{
    if (part.empty())
        return;
    if (part.data() < payload.data() || part.data() + part.size() > payload.data() + payload.size())
        __builtin_trap();
}

// Builds the accepted record back to bytes and requires the same parser to accept them; only
// acceptance is checked, not that the fields come back equal.
template <typename Record, typename Build>
void Again(std::optional<Record> (*parse)(Payload), const Record& record, Build build)
{
    const Bytes bytes = build(record);
    if (!parse(bytes))
        __builtin_trap();
}

// Picks the parser for the message id; each parser only sees the payload, never the id byte.
void Parse(std::int32_t id, Payload payload)
{
    switch (id) {
    case kSessionDescription:
        if (const auto record = ParseSessionDescription(payload))
            Again(ParseSessionDescription, *record, BuildSessionDescription);
        break;
    case kJoinRequest:
        if (const auto record = ParseJoinRequest(payload))
            Again(ParseJoinRequest, *record, BuildJoinRequest);
        break;
    // Joined and left share one player-record format, parser and builder.
    case kPlayerJoined:
    case kPlayerLeft:
        if (const auto record = ParsePlayerRecord(payload))
            Again(ParsePlayerRecord, *record, BuildPlayerRecord);
        break;
    case kCreateGroup:
        if (const auto record = ParseCreateGroup(payload))
            Again(ParseCreateGroup, *record, BuildCreateGroup);
        break;
    case kDestroyGroup:
        if (const auto record = ParseDestroyGroup(payload))
            Again(ParseDestroyGroup, *record, BuildDestroyGroup);
        break;
    case kCreateObject:
        // The object's state is a view the parser cut from the payload, so it is bounded before
        // the rebuild.
        if (const auto record = ParseCreateObject(payload)) {
            Inside(record->state, payload);
            Again(ParseCreateObject, *record, BuildCreateObject);
        }
        break;
    case kRemoveObject:
        if (const auto record = ParseRemoveObject(payload))
            Again(ParseRemoveObject, *record, BuildRemoveObject);
        break;
    case kObjectSync:
        if (const auto record = ParseObjectSync(payload)) {
            Inside(record->data, payload);
            Again(ParseObjectSync, *record, BuildObjectSync);
        }
        break;
    case kText:
        if (const auto record = ParseText(payload))
            Again(ParseText, *record, BuildText);
        break;
    case kData:
        if (const auto record = ParseData(payload)) {
            Inside(record->data, payload);
            Again(ParseData, *record, BuildData);
        }
        break;
    case kGoToLevel:
        if (const auto record = ParseGoToLevel(payload))
            Again(ParseGoToLevel, *record, BuildGoToLevel);
        break;
    // Snapshot entries, like the input records below, are views into the payload and checked the
    // same way.
    case kSnapshot:
        if (const auto record = ParseSnapshot(payload)) {
            Inside(record->entries, payload);
            Again(ParseSnapshot, *record, BuildSnapshot);
        }
        break;
    case kKeyboardInput:
        if (const auto record = ParseKeyboardInput(payload)) {
            Inside(record->records, payload);
            // Keyboard and mouse records both rebuild through one builder, each read back by its
            // own parser.
            Again(ParseKeyboardInput, *record, BuildInput);
        }
        break;
    case kMouseInput:
        if (const auto record = ParseMouseInput(payload)) {
            Inside(record->records, payload);
            Again(ParseMouseInput, *record, BuildInput);
        }
        break;
    // Any id in 0 to 18 not listed above is taken as a payload of one 32-bit integer.
    default:
        if (const auto value = ParseInt32(payload))
            Again(ParseInt32, *value, BuildInt32);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // With no bytes there is no id byte to pick a parser.
    if (size == 0)
        return 0;
    // The id byte wraps into 0 to 18, so 200 gives 10; a one-byte input gives an empty payload,
    // which each parser must handle.
    Parse(static_cast<std::int32_t>(data[0] % 19), Payload(data + 1, size - 1));
    return 0;
}
