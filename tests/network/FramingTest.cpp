// The pure pieces: addresses, frames, datagram checks, broadcast destinations.
#include "network/FrameAssembler.h"
#include "network/Kel_Broadcast_Data.h"
#include "network/NetworkMessageHeader.h"
#include "network/SocketAddress.h"
#include "network/TrafficSettings.h"
#include "tests/network/RawPeer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using KelTest::Bytes;
using KelTest::MakeFrame;
using KelTest::MakeHeader;
using KelTest::MakePayload;
using Network::FrameAssembler;
using Network::FrameBuffer;
using Network::SocketAddress;

// Appends the parts in the order given, so the result is the wire stream a peer would send; an
// empty list gives an empty buffer.
Bytes Concatenate(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Copies only the totalLength bytes named by the frame's own header, so the comparison ignores
// anything the buffer holds past the frame.
Bytes AsBytes(const FrameBuffer& frame)
{
    const std::int32_t total = Network::NetworkMessageHeader::Read(frame.get()).totalLength;
    return Bytes(frame.get(), frame.get() + total);
}

TEST(SocketAddressTest, BytesAreTheSystemRecordInWireOrder)
{
    const SocketAddress address("127.0.0.1", 3000);
    const Bytes expected = {0x02, 0x00, 0x0B, 0xB8, 0x7F, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(address.ToBytes().begin(), address.ToBytes().end()), expected);
    EXPECT_EQ(address.GetText(), "127.0.0.1");

    SocketAddress read;
    ASSERT_TRUE(read.FromBytes(expected.data(), expected.size()));
    EXPECT_TRUE(read.Equals(address));
    EXPECT_EQ(read.GetText(), "127.0.0.1");
    // A record of another family, or cut short, is refused.
    Bytes otherFamily = expected;
    otherFamily[0] = 10;
    EXPECT_FALSE(read.FromBytes(otherFamily.data(), otherFamily.size()));
    // Fifteen bytes, one short of the whole record.
    EXPECT_FALSE(read.FromBytes(expected.data(), expected.size() - 1));
}

// Each pair is a requested port and the port kept. 32767 and 32768 sit on either side of the
// 16-bit sign boundary. -1, 70000 and the smallest int all fall outside 0 to 65535 and become 0.
TEST(SocketAddressTest, PortsFromOneToTheTopAreKeptOthersMeanAny)
{
    const std::pair<int, int> cases[] = {{0, 0},         {1, 1},         {32767, 32767}, {32768, 32768},
                                         {65535, 65535}, {-1, 0},        {70000, 0},
                                         {std::numeric_limits<int>::min(), 0}};
    for (const auto& [port, expected] : cases)
        EXPECT_EQ(SocketAddress("127.0.0.1", port).GetPort(), expected) << port;
}

TEST(SocketAddressTest, NamesAreLookedUpAndEqualityIgnoresTheText)
{
    SocketAddress named("localhost", 4000);
    EXPECT_EQ(named.GetIPv4(), 0x7F000001u);
    EXPECT_EQ(named.GetText(), "localhost");
    EXPECT_TRUE(named.Equals(SocketAddress("127.0.0.1", 4000)));
    EXPECT_FALSE(named.Equals(SocketAddress("127.0.0.1", 4001)));
    EXPECT_FALSE(named.Equals(SocketAddress("127.0.0.2", 4000)));
    named.UpdateText();
    EXPECT_EQ(named.GetText(), "127.0.0.1");
    // Neither dotted nor a known name, or no host: any address.
    EXPECT_EQ(SocketAddress("no-such-host.invalid", 1).GetIPv4(), 0u);
    EXPECT_EQ(SocketAddress(nullptr, 1).GetText(), "");
}

// The stream is 38 + 13 + 8 = 59 bytes, so cuts run from 0 to 59. Cut 0 and cut 59 each hand one
// Append zero bytes. Each cut uses a fresh assembler, so no state carries between cuts.
TEST(FrameAssemblerTest, CutsStreamsIntoWholeFramesInOrder)
{
    const Bytes first = MakeFrame(1, MakePayload(1, 30));
    const Bytes second = MakeFrame(2, MakePayload(2, 5));
    const Bytes empty = MakeFrame(3, {});
    const Bytes stream = Concatenate({first, second, empty});
    // Every cut of the stream into two pieces gives the same three frames.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameAssembler assembler(4096);
        std::vector<FrameBuffer> frames;
        ASSERT_TRUE(assembler.Append(stream.data(), cut, frames));
        ASSERT_TRUE(assembler.Append(stream.data() + cut, stream.size() - cut, frames));
        ASSERT_EQ(frames.size(), 3u) << "cut at " << cut;
        EXPECT_EQ(AsBytes(frames[0]), first);
        EXPECT_EQ(AsBytes(frames[1]), second);
        EXPECT_EQ(AsBytes(frames[2]), empty);
        EXPECT_FALSE(assembler.HasPartialFrame());
    }
}

// The frame is 8 + 20 = 28 bytes. Before any byte, nothing is missing. While the 8-byte header is
// incomplete, 8 - i bytes are missing. Once the header gives total 28, 28 - i are missing: i = 3
// gives 5, i = 10 gives 18, and i = 27 gives 1.
TEST(FrameAssemblerTest, ByteByByteGivesOneFrameAtTheLastByte)
{
    const Bytes frame = MakeFrame(9, MakePayload(9, 20));
    FrameAssembler assembler(4096);
    std::vector<FrameBuffer> frames;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        EXPECT_EQ(frames.size(), 0u);
        EXPECT_EQ(assembler.GetMissingBytes(), i == 0 ? 0 : (i < 8 ? 8 - static_cast<int>(i) : 28 - static_cast<int>(i)));
        ASSERT_TRUE(assembler.Append(&frame[i], 1, frames));
    }
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(AsBytes(frames[0]), frame);
}

// The totals are either below the 8-byte header (0, 7, -1, the smallest int) or above the limit
// (4097, the largest int). Each stream is a 12-byte good frame, the bad header, then the same good
// frame again.
TEST(FrameAssemblerTest, ImpossibleTotalsFailForGood)
{
    const std::int32_t limit = 4096;
    for (const std::int32_t total : {0, 7, -1, std::numeric_limits<std::int32_t>::min(), limit + 1,
                                     std::numeric_limits<std::int32_t>::max()}) {
        FrameAssembler assembler(limit);
        std::vector<FrameBuffer> frames;
        const Bytes good = MakeFrame(1, MakePayload(1, 4));
        const Bytes stream = Concatenate({good, MakeHeader(2, total), good});
        EXPECT_FALSE(assembler.Append(stream.data(), stream.size(), frames)) << total;
        // What came before the bad header is whole and delivered; nothing
        // after it, and nothing held.
        ASSERT_EQ(frames.size(), 1u) << total;
        EXPECT_TRUE(assembler.HasFailed());
        EXPECT_EQ(assembler.GetHeldBytes(), 0);
        // The failure is sticky: even a well-formed frame appended later is refused and adds no
        // frame.
        EXPECT_FALSE(assembler.Append(good.data(), good.size(), frames));
        EXPECT_EQ(frames.size(), 1u);
    }
    // A frame exactly at the limit passes, and holds no more than it.
    FrameAssembler assembler(limit);
    std::vector<FrameBuffer> frames;
    const Bytes largest = MakeFrame(1, MakePayload(1, limit - 8));
    ASSERT_TRUE(assembler.Append(largest.data(), largest.size() - 1, frames));
    EXPECT_LE(assembler.GetHeldBytes(), limit);
    ASSERT_TRUE(assembler.Append(&largest.back(), 1, frames));
    EXPECT_EQ(frames.size(), 1u);
}

// An accepted datagram yields the total from its header; anything else yields nullopt.
TEST(CheckDatagramTest, OnlyAWholeFrameIsAccepted)
{
    struct Case
    {
        const char* name;
        Bytes datagram;
        std::optional<std::int32_t> expected;
    };
    // The frame is 8 + 12 = 20 bytes, padded to 30 with 0xEE. The expected answer is 20, so
    // trailing bytes after a whole frame are ignored.
    Bytes longer = MakeFrame(5, MakePayload(5, 12));
    longer.resize(30, 0xEE);
    // The header claims 100 bytes but only 20 are present, so the datagram is refused.
    Bytes claimsMore = MakeHeader(5, 100);
    claimsMore.resize(20, 0);
    Bytes seven = MakeHeader(5, 7);
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"five bytes", Bytes(5, 1), std::nullopt},
        {"header claiming 100 in 20", claimsMore, std::nullopt},
        {"total 7", seven, std::nullopt},
        {"total -1", MakeHeader(5, -1), std::nullopt},
        {"header only", MakeHeader(5, 8), 8},
        {"30 bytes with total 20", longer, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Network::CheckDatagram(c.datagram.data(), c.datagram.size()), c.expected) << c.name;
    // A null buffer is refused even when the stated size would fit a header.
    EXPECT_EQ(Network::CheckDatagram(nullptr, 8), std::nullopt);
}

// The third argument bounds the whole frame, header included. With a limit of 24, a 16-byte
// payload fits (16 + 8 = 24) and a 17-byte payload does not.
TEST(PayloadTest, CallerPayloadsMustFitAFrame)
{
    const std::uint8_t data[16] = {};
    EXPECT_TRUE(Network::IsPayloadValid(data, 16, 24));
    EXPECT_TRUE(Network::IsPayloadValid(nullptr, 0, 8));
    EXPECT_FALSE(Network::IsPayloadValid(data, 17, 24)) << "above the limit";
    EXPECT_FALSE(Network::IsPayloadValid(data, -1, 24)) << "negative";
    EXPECT_FALSE(Network::IsPayloadValid(nullptr, 4, 24)) << "no data for a length";
    // An int-max payload plus the 8-byte header is beyond any int limit, so it must be refused
    // rather than wrap around.
    EXPECT_FALSE(Network::IsPayloadValid(data, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

TEST(BroadcastDestinationTest, ScopesSetTrailingBytes)
{
    const SocketAddress local("192.168.1.20", 0);
    const std::pair<int, const char*> cases[] = {{1, "192.168.1.255"},   {2, "192.168.255.255"},
                                                 {3, "192.255.255.255"}, {7, "255.255.255.255"},
                                                 {0, "255.255.255.255"}, {-1, "255.255.255.255"}};
    for (const auto& [scope, expected] : cases) {
        const SocketAddress destination = Network::BroadcastDestination(local, scope, 3000);
        EXPECT_EQ(destination.GetText(), expected) << scope;
        EXPECT_EQ(destination.GetPort(), 3000);
    }
}

// Under test settings, the cases show any 127.x.x.x destination passing. A private address and the
// all-ones broadcast are both refused.
TEST(TrafficSettingsTest, TestsRunOnLoopbackOnly)
{
    const Network::TrafficSettings settings = Network::GetTrafficSettings();
    EXPECT_TRUE(settings.loopbackOnly);
    EXPECT_EQ(settings.localAddress, "127.0.0.1");
    EXPECT_EQ(settings.broadcastDestination, "127.0.0.1");
    EXPECT_TRUE(Network::IsDestinationAllowed(SocketAddress("127.0.0.1", 1)));
    EXPECT_TRUE(Network::IsDestinationAllowed(SocketAddress("127.255.0.9", 1)));
    EXPECT_FALSE(Network::IsDestinationAllowed(SocketAddress("10.0.0.1", 1)));
    EXPECT_FALSE(Network::IsDestinationAllowed(SocketAddress("255.255.255.255", 1)));
}

} // namespace
