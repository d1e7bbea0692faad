/*
 * Checks the encoders and parsers of the game's network messages against fixed hex bytes.
 * EveryMessage builds one sample of each message, with its expected bytes and a parser wrapped by
 * Through, which rebuilds the parsed record so a round trip can be compared byte for byte. Further
 * tests cut each message at every shorter length, with kTails naming the messages whose last field
 * may stop early, and feed the parsers hand-damaged fields that they must refuse.
 */
#include "framework/GameMessages.h"

#include "tests/support/HexBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Kelvane::GameMessages;
using KelTest::HexBytes;

// 127.0.0.1 port 0x1234, as every record carries it.
const std::string kAddressHex = "0200 1234 7f000001 0000000000000000";

// Every address in these samples is this one, so each record's bytes contain kAddressHex.
Network::SocketAddress LoopbackAddress()
{
    return Network::SocketAddress("127.0.0.1", 0x1234);
}

// Player with id 5 and the one-letter name "a"; its host flag is left at its default, which the
// 23-byte test reads back as false.
PlayerRecord PlayerA()
{
    PlayerRecord player;
    player.id = 5;
    player.address = LoopbackAddress();
    player.name = "a";
    return player;
}

const Bytes kState = {0xAA, 0xBB};
// One mouse record, each byte 0x11; the mouse golden string is 2 * kMouseRecordBytes hex digits
// '1', which is exactly these bytes.
const Bytes kMouse(kMouseRecordBytes, 0x11);
// Two key records, each byte 0x22; the keyboard golden string repeats 2 * kKeyRecordBytes '2'
// digits twice, giving 2 * kKeyRecordBytes bytes.
const Bytes kKeys(2 * kKeyRecordBytes, 0x22);

// A payload and whether its parser accepts it; the record a parser returns
// is built again to compare with the payload.
using Parser = std::function<std::optional<Bytes>(Payload)>;

// Adapts a parse function and a build function into a Parser: a failed parse gives nullopt,
// otherwise the record is built again so the test can compare it with the payload. Build is
// deduced, so free functions and lambdas both fit.
template <typename Record, typename Build>
Parser Through(std::optional<Record> (*parse)(Payload), Build build)
{
    return [parse, build](Payload payload) -> std::optional<Bytes> {
        const std::optional<Record> record = parse(payload);
        if (!record)
            return std::nullopt;
        return build(*record);
    };
}

// One sample message: a label for traces, the bytes its builder produced, the expected bytes as
// hex, and the parser that rebuilds it.
struct Message
{
    const char* name;
    Bytes bytes;
    std::string golden;
    Parser parse;
};

std::vector<Message> EveryMessage()
{
    SessionDescription description;
    description.address = LoopbackAddress();
    description.maxPlayers = 8;
    description.players = 2;
    description.passwordProtected = true;
    description.sessionName = "S";
    description.gameName = "G";

    // The join answer, snapshot request, ping and ping answer are each a bare int32, so they share
    // this parser.
    const Parser int32 = Through(ParseInt32, BuildInt32);
    return {
        {"0 session description", BuildSessionDescription(description),
         kAddressHex + "08000000 02000000 01 02000000 5300 4700",
         Through(ParseSessionDescription, BuildSessionDescription)},
        {"1 join request", BuildJoinRequest({"pw", PlayerA()}),
         "707700 05000000 00 " + kAddressHex + " 6100", Through(ParseJoinRequest, BuildJoinRequest)},
        {"2 join answer", BuildInt32(-2), "feffffff", int32},
        {"3 player joined", BuildPlayerRecord(PlayerA()), "05000000 00 " + kAddressHex + " 6100",
         Through(ParsePlayerRecord, BuildPlayerRecord)},
        {"5 create group", BuildCreateGroup({2, 9, "g", {3, 4}}), "02000000 09000000 6700 03000000 04000000",
         Through(ParseCreateGroup, BuildCreateGroup)},
        {"6 destroy group", BuildDestroyGroup({2, 9}), "02000000 09000000", Through(ParseDestroyGroup, BuildDestroyGroup)},
        {"7 create object", BuildCreateObject({1, "Ab", kState}), "01000000 02000000 4162 aabb",
         Through(ParseCreateObject, BuildCreateObject)},
        {"8 remove object", BuildRemoveObject({2, 7}), "02000000 07000000", Through(ParseRemoveObject, BuildRemoveObject)},
        {"9 object sync", BuildObjectSync({3, 2, 7, kState}), "03000000 02000000 07000000 aabb",
         Through(ParseObjectSync, BuildObjectSync)},
        {"10 text", BuildText({2, 1, "hi"}), "02000000 01000000 686900", Through(ParseText, BuildText)},
        {"11 data", BuildData({2, 1, 4, kState}), "02000000 01000000 04000000 02000000 aabb",
         Through(ParseData, BuildData)},
        {"12 go to level", BuildGoToLevel("L1"), "4c3100", Through(ParseGoToLevel, BuildGoToLevel)},
        {"13 snapshot", BuildSnapshot({1, BuildCreateObject({0, "A", {}})}), "01000000 00000000 01000000 41",
         Through(ParseSnapshot, BuildSnapshot)},
        {"14 keyboard", BuildInput({2, kKeys}), "02000000" + std::string(2 * kKeyRecordBytes, '2') + std::string(2 * kKeyRecordBytes, '2'),
         Through(ParseKeyboardInput, BuildInput)},
        {"15 mouse", BuildInput({2, kMouse}), "02000000" + std::string(2 * kMouseRecordBytes, '1'),
         Through(ParseMouseInput, BuildInput)},
        {"16 snapshot request", BuildInt32(2), "02000000", int32},
        {"17 ping", BuildInt32(1), "01000000", int32},
        {"18 ping answer", BuildInt32(2), "02000000", int32},
    };
}

TEST(GameMessagesTest, EveryMessageHasItsBytesAndRoundTrips)
{
    // Each sample must equal its golden hex, then parse and rebuild to the same bytes; a field the
    // parser skipped or misread would change the rebuilt bytes.
    for (const Message& message : EveryMessage()) {
        SCOPED_TRACE(message.name);
        EXPECT_EQ(message.bytes, HexBytes(message.golden));
        const std::optional<Bytes> again = message.parse(message.bytes);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, message.bytes);
    }
}

TEST(GameMessagesTest, PlayerRecordForOneLetterNameIs23Bytes)
{
    const Bytes record = BuildPlayerRecord(PlayerA());
    EXPECT_EQ(record.size(), 23u);
    const std::optional<PlayerRecord> read = ParsePlayerRecord(record);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->address.GetText(), "127.0.0.1");
    EXPECT_EQ(read->address.GetPort(), 0x1234);
    EXPECT_FALSE(read->host);
}

// A message whose last field runs to the end of the payload (object state,
// sync data, snapshot entries, group members, key records) is also valid cut
// after its head at a whole number of tail units; every other prefix fails.
struct Tail
{
    const char* name;
    std::size_t headBytes;
    std::size_t unitBytes;
};

// headBytes is the shortest accepted length and unitBytes the size of one trailing element; with a
// unit of 1, every length from the head up is accepted.
constexpr Tail kTails[] = {
    {"0 session description", kMinSessionDescriptionBytes, 1},
    {"5 create group", 10, 4},
    {"7 create object", 10, 1},
    {"9 object sync", 12, 1},
    {"13 snapshot", 12, 1},
    {"14 keyboard", 4, kKeyRecordBytes},
};

// For "5 create group" (head 10, unit 4), length 14 is accepted, 12 is refused since 2 % 4 is not
// 0, and 9 is below the head. A name not in kTails gives false, so every proper prefix of that
// message must be refused.
bool PrefixMayBeValid(const std::string& name, std::size_t length)
{
    for (const Tail& tail : kTails)
        if (name == tail.name)
            return length >= tail.headBytes && (length - tail.headBytes) % tail.unitBytes == 0;
    return false;
}

TEST(GameMessagesTest, EveryProperPrefixIsRejected)
{
    for (const Message& message : EveryMessage()) {
        // Lengths run from 0 to one short of the whole message; the full length is covered by the
        // round-trip test.
        for (std::size_t length = 0; length < message.bytes.size(); ++length) {
            const bool parsed = message.parse(Payload(message.bytes.data(), length)).has_value();
            EXPECT_EQ(parsed, PrefixMayBeValid(message.name, length)) << message.name << " cut to " << length;
        }
    }
}

TEST(GameMessagesTest, HostileFieldsAreRejected)
{
    PlayerRecord longName = PlayerA();
    // A 300-letter name must be refused both in a bare player record and inside a join request.
    longName.name.assign(300, 'n');
    Bytes noNul = BuildText({2, 1, "hi"});
    // The last byte of the text message is the NUL after "hi" (the golden ends in 00), so the
    // string is left unterminated.
    noNul.pop_back();
    Bytes dataBeyond = BuildData({2, 1, 4, kState});
    // One state byte fewer than the data message says it carries.
    dataBeyond.pop_back();
    Bytes dataNegative = BuildData({2, 1, 4, {}});
    // Setting all four bytes of this int32 field to 0xff makes it -1, little-endian as
    // BuildInt32(-2) giving feffffff shows.
    dataNegative[12] = 0xff;
    dataNegative[13] = 0xff;
    dataNegative[14] = 0xff;
    dataNegative[15] = 0xff;
    Bytes keysOdd = BuildInput({2, kKeys});
    // One byte short of whole key records.
    keysOdd.pop_back();
    Bytes mouseShort = BuildInput({2, kMouse});
    // The mouse payload must be exactly one record: one byte less and one byte more are both
    // refused.
    mouseShort.pop_back();
    Bytes mouseLong = BuildInput({2, kMouse});
    mouseLong.push_back(0);
    // The count claims 100000 entries while only one follows; a count of -1 comes next.
    Bytes snapshotCount = BuildSnapshot({100000, BuildCreateObject({0, "A", {}})});
    Bytes snapshotNegative = BuildSnapshot({-1, {}});
    Bytes typeNegative = BuildCreateObject({0, "A", {}});
    // With its top byte [7] set to 0xff, the int32 at bytes 4 to 7 is negative whatever the bytes
    // between hold.
    typeNegative[4] = 0xff;
    typeNegative[7] = 0xff;
    Bytes wrongFamily = BuildPlayerRecord(PlayerA());
    // Byte 5 is the first byte of the address, which follows the 4-byte id and one more byte in
    // the golden player record.
    wrongFamily[5] = 10;

    EXPECT_FALSE(ParsePlayerRecord(BuildPlayerRecord(longName)));
    EXPECT_FALSE(ParseJoinRequest(BuildJoinRequest({"pw", longName})));
    EXPECT_FALSE(ParseText(noNul));
    EXPECT_FALSE(ParseData(dataBeyond));
    EXPECT_FALSE(ParseData(dataNegative));
    EXPECT_FALSE(ParseKeyboardInput(keysOdd));
    EXPECT_FALSE(ParseMouseInput(mouseShort));
    EXPECT_FALSE(ParseMouseInput(mouseLong));
    EXPECT_FALSE(ParseSnapshot(snapshotCount));
    EXPECT_FALSE(ParseSnapshot(snapshotNegative));
    EXPECT_FALSE(ParseCreateObject(typeNegative));
    EXPECT_FALSE(ParsePlayerRecord(wrongFamily));
}

TEST(GameMessagesTest, SessionDescriptionNamesAreTakenOnlyWhole)
{
    SessionDescription description;
    description.address = LoopbackAddress();
    description.sessionName = "Session";
    description.gameName = "Game";
    const Bytes bytes = BuildSessionDescription(description);

    // One byte under the minimum is refused outright.
    EXPECT_FALSE(ParseSessionDescription(Payload(bytes.data(), kMinSessionDescriptionBytes - 1)));
    // Three bytes past the minimum still parse: the fixed part, such as the port, is read, but the
    // cut session name comes back empty rather than partly read.
    const auto bare = ParseSessionDescription(Payload(bytes.data(), kMinSessionDescriptionBytes + 3));
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->sessionName, "");
    EXPECT_EQ(bare->address.GetPort(), 0x1234);
    Bytes wrongLength = bytes;
    // With this one byte changed, the description still parses, but its session name is again
    // empty instead of a wrong or partial string.
    wrongLength[25] = 0x7f;
    const auto wrong = ParseSessionDescription(wrongLength);
    ASSERT_TRUE(wrong.has_value());
    EXPECT_EQ(wrong->sessionName, "");
    const auto whole = ParseSessionDescription(bytes);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->sessionName, "Session");
    EXPECT_EQ(whole->gameName, "Game");
}

} // namespace
