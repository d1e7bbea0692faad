/*
 * Tests for the records that gather a moving object's contacts and for their stream format. They
 * check growth of the record buffers as contacts are advanced. They check that Clear resets ids
 * and counts, including records beyond a count that went back, while leaving old points in place.
 * They check the fixed byte size of each record and byte-identical write, read and write again.
 * They check that a copy is deep and that damaged or truncated streams fail with the target left
 * as it was. PopulatedResults builds the shared input, one record of every kind plus a tile-map
 * record grown past its first buffer.
 */
#include "collision/CollisionResults.h"
#include "collision/ContactRecording.h"
#include "collision/DynamicObject.h"
#include "tests/collision/CollisionTestSupport.h"
#include "tests/support/ByteEdits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace Collision2D;
using KelTest::BytesOf;

TEST(CollisionResults, AdvanceFillsAtTheCountAndGrowsByTheStep)
{
    CollisionResults results;
    for (int i = 0; i < 4; ++i) {
        results.rectangles.Current().id = i;
        results.AdvanceRectangles();
    }
    // After four contacts the buffer holds 5 entries.
    EXPECT_EQ(results.rectangles.bufferSize, 5);
    EXPECT_EQ(results.rectangles.entries.size(), 5u);
    // The fifth contact reaches the buffer size.
    results.rectangles.Current().id = 4;
    results.AdvanceRectangles();
    EXPECT_EQ(results.rectangles.count, 5);
    // The fifth advance makes the count equal the buffer size, so the buffer grows by its step to
    // 10.
    EXPECT_EQ(results.rectangles.bufferSize, 10);
    // Entries are made up to the one at the count, not to the buffer size.
    EXPECT_EQ(results.rectangles.entries.size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(results.rectangles[i].id, i);

    // Tile-map records advance first, then write the entry before the count.
    TMAP_C tileMap;
    for (int i = 0; i < 20; ++i)
        tileMap.AddStaticEntry(static_cast<std::uint8_t>(i), i, -i, 1, 2);
    // Twenty static entries grow the tile-map buffer from its start to 25.
    EXPECT_EQ(tileMap.currentStaticIdsNumber, 20);
    EXPECT_EQ(tileMap.buffer_StaticIds, 25);
    EXPECT_EQ(tileMap.staticEntries[19].cellX, 19);
    TMAP_DATA entry;
    entry.zAngle = 45.0f;
    tileMap.AddNewEntry(entry);
    EXPECT_EQ(tileMap.newEntries[0].zAngle, 45.0f);
}

// Top-level records clear their point count and every own-shape id. Their contact points and
// normals stay as written.
TEST(CollisionResults, ClearResetsIdsAndCountsButLeavesStalePoints)
{
    CollisionResults results;
    LNS_C& written = results.lineSegments.Current();
    written.contactPoint[1] = {3, 4};
    written.normal[1] = {0, 1};
    written.numberOfIntersectedPoints = 2;
    written.myLineSegmentUserId[3] = 7;
    results.AdvanceLineSegments();
    DGEO_C& pair = results.geometries.Current();
    // Three circle contacts are written inside one pair record, and the third gets its own values.
    pair.AdvanceCircles();
    pair.AdvanceCircles();
    CIR_C& third = pair.circles[2];
    third.contactPoint[0] = {5, 6};
    third.myCircleUserId[0] = 8;
    third.myCircleUserId[1] = 9;
    third.numberOfIntersectedPoints = 1;
    pair.AdvanceCircles();
    results.AdvanceGeometries();
    results.tileMaps.Current().currentNewIdsNumber = 4;
    results.AdvanceTileMaps();
    results.AdvanceRectangles();

    results.Clear();
    EXPECT_FALSE(results.HasAny());
    EXPECT_EQ(results.lineSegments.count, 0);
    const LNS_C& segment = results.lineSegments[0];
    EXPECT_EQ(segment.numberOfIntersectedPoints, 0);
    EXPECT_EQ(segment.myLineSegmentUserId[3], kNoOwnShape);
    // Points and normals of old contacts stay where they were.
    EXPECT_EQ(segment.contactPoint[1], Math::Vector2D(3, 4));
    EXPECT_EQ(segment.normal[1], Math::Vector2D(0, 1));
    // Inside pair records only the first own-shape ids and the counts reset.
    const CIR_C& inner = results.geometries[0].circles[2];
    EXPECT_EQ(results.geometries[0].currentCirclesNumber, 0);
    EXPECT_EQ(inner.myCircleUserId[0], kNoOwnShape);
    EXPECT_EQ(inner.myCircleUserId[1], 9u);
    EXPECT_EQ(inner.numberOfIntersectedPoints, 1);
    EXPECT_EQ(inner.contactPoint[0], Math::Vector2D(5, 6));
    EXPECT_EQ(results.tileMaps[0].currentNewIdsNumber, 0);
}

TEST(CollisionResults, ClearResetsRecordsPastACountThatWentBack)
{
    // Counts go back within a frame (an earlier contact replaces the held
    // ones): the records written before still have to be reset.
    CollisionResults results;
    DGEO_C& pair = results.geometries.Current();
    for (int i = 0; i < 3; ++i) {
        // Own id 5 goes into three inner circle records. The inner count and then the pair count
        // are set back to 0 afterwards.
        CurrentContact(pair, ShapeKind::Circle).myCircleUserId[0] = 5;
        pair.AdvanceCircles();
    }
    pair.currentCirclesNumber = 0;
    results.AdvanceGeometries();
    results.geometries.count = 0;
    // Seven top-level circle records are written, and then the count is set back to 1.
    for (int i = 0; i < 7; ++i) {
        results.circles.Current().myLineSegmentUserId[2] = 6;
        results.AdvanceCircles();
    }
    results.circles.count = 1;
    // Written as the current entry, found no contact: not advanced.
    results.lineSegments.Current().numberOfIntersectedPoints = 2;

    // Clear must still reset every record written up to the highest one reached, not only those
    // below the current counts.
    results.Clear();
    for (const CIR_C& inner : results.geometries[0].circles)
        EXPECT_EQ(inner.myCircleUserId[0], kNoOwnShape);
    for (std::int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(results.circles[i].myLineSegmentUserId[2], kNoOwnShape);
    EXPECT_EQ(results.circles.count, 0);
    EXPECT_EQ(results.lineSegments[0].numberOfIntersectedPoints, 0);
}

TEST(CollisionResults, RecordStreamSizes)
{
    // Each record type writes a fixed number of bytes.
    EXPECT_EQ(BytesOf([](Core::File& f) { CIR_C().Write(f); }).size(), 124u);
    EXPECT_EQ(BytesOf([](Core::File& f) { LNS_C().Write(f); }).size(), 124u);
    EXPECT_EQ(BytesOf([](Core::File& f) { BRECT_C().Write(f); }).size(), 32u);
    EXPECT_EQ(BytesOf([](Core::File& f) { TMAP_DATA().Write(f); }).size(), 37u);
    EXPECT_EQ(BytesOf([](Core::File& f) { TMAP_DATA_BASE().Write(f); }).size(), 17u);
    EXPECT_EQ(BytesOf([](Core::File& f) { DGEO_C().Write(f); }).size(), 40u);
    EXPECT_EQ(BytesOf([](Core::File& f) { TMAP_C().Write(f); }).size(), 40u);
    EXPECT_EQ(BytesOf([](Core::File& f) { DynamicObject().Write(f); }).size(), 458u);
}

// A container holding some of every kind, with a grown tile-map record.
CollisionResults PopulatedResults()
{
    CollisionResults results;
    results.rectangles.Current().rectangleIntersection = KelRect(1, 2, 3, 4);
    results.AdvanceRectangles();
    DGEO_C& pair = results.geometries.Current();
    pair.id = 77;
    pair.lineSegments[0].contactPoint[0] = {1, 2};
    pair.AdvanceLineSegments();
    pair.circles[0].userId = 12;
    pair.AdvanceCircles();
    results.AdvanceGeometries();
    results.circles.Current().numberOfIntersectedPoints = 3;
    results.AdvanceCircles();
    results.lineSegments.Current().myCircleUserId[2] = 44;
    results.AdvanceLineSegments();
    TMAP_C& tileMap = results.tileMaps.Current();
    // Forty-five entries go past the 25 seen after twenty, so the static buffer grows again.
    for (int i = 0; i < 45; ++i)
        tileMap.AddStaticEntry(static_cast<std::uint8_t>(i), i, i, 0, 0);
    TMAP_DATA entry;
    entry.position = {9, 8};
    tileMap.AddNewEntry(entry);
    results.AdvanceTileMaps();
    return results;
}

TEST(CollisionResults, WriteReadWriteIsByteIdentical)
{
    const CollisionResults original = PopulatedResults();
    const auto bytes = BytesOf([&](Core::File& f) { original.Write(f); });
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    CollisionResults read;
    ASSERT_TRUE(read.Read(file));
    // Read consumes the whole stream and nothing more.
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_EQ(BytesOf([&](Core::File& f) { read.Write(f); }), bytes);
    EXPECT_GE(read.tileMaps[0].staticEntries.size(), 45u);
    EXPECT_EQ(read.tileMaps[0].staticEntries[44].cellX, 44);
    // The entry at every count exists again.
    EXPECT_GT(read.tileMaps[0].buffer_StaticIds, read.tileMaps[0].currentStaticIdsNumber);
    EXPECT_EQ(read.geometries[0].id, 77);
    // The other object's user data is not restored from the stream and reads as null.
    EXPECT_EQ(read.geometries[0].otherUserData, nullptr);

    // A copy is deep.
    CollisionResults copy = original;
    copy.geometries[0].circles[0].userId = 99;
    EXPECT_EQ(original.geometries[0].circles[0].userId, 12u);
}

using KelTest::PutInt32;

// A case name for the failure trace and an edit applied to a copy of the good stream.
struct DamageCase
{
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
};

TEST(CollisionResults, DamagedStreamsFailCleanly)
{
    const CollisionResults original = PopulatedResults();
    const auto good = BytesOf([&](Core::File& f) { original.Write(f); });
    // Offsets in the populated stream: rectangles buffer size and count first,
    // then one BRECT_C, then the geometries buffer size and count, then the
    // pair record (head, segment buffer size and count, ...).
    constexpr std::size_t kRectangleCount = 4;
    // Traced: rectangle count at 4, geometry buffer at 8 + 32 = 40, its count at 44, segment
    // buffer at 44 + 4 + 20 = 68, segment count at 72, and the first point count at 72 + 4 + 20 +
    // 96 = 192.
    constexpr std::size_t kGeometryBuffer = 8 + 32;
    constexpr std::size_t kGeometryCount = kGeometryBuffer + 4;
    constexpr std::size_t kSegmentBuffer = kGeometryCount + 4 + 20;
    constexpr std::size_t kSegmentCount = kSegmentBuffer + 4;
    constexpr std::size_t kFirstPoints = kSegmentCount + 4 + 20 + 4 * 24;
    const DamageCase cases[] = {
        {"count equal to the buffer size", [](auto& b) { PutInt32(b, kRectangleCount, 5); }},
        {"negative count", [](auto& b) { PutInt32(b, kGeometryCount, -1); }},
        {"negative buffer size", [](auto& b) { PutInt32(b, kGeometryBuffer, -5); }},
        {"buffer size beyond the limit", [](auto& b) { PutInt32(b, kGeometryBuffer, 65537); }},
        {"inner count equal to the buffer size", [](auto& b) { PutInt32(b, kSegmentCount, 5); }},
        {"count beyond the remaining bytes", [](auto& b) {
             PutInt32(b, kSegmentBuffer, 60000);
             PutInt32(b, kSegmentCount, 50000);
         }},
        {"contact points beyond four", [](auto& b) { PutInt32(b, kFirstPoints, 5); }},
        {"zero growth step", [](auto& b) { PutInt32(b, b.size() - 8, 0); }},
        {"truncated", [](auto& b) { b.resize(b.size() - 3); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = good;
        c.damage(bytes);
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        CollisionResults read;
        // A marker is written before reading. After the failed read the rectangles still show
        // count 0, buffer size 5 and the marker, just as before the call.
        read.rectangles.Current().id = 5;
        EXPECT_FALSE(read.Read(file));
        EXPECT_TRUE(file.HasFailed());
        // Nothing was taken over: the object is the one before the call.
        EXPECT_EQ(read.rectangles.count, 0);
        EXPECT_EQ(read.rectangles.bufferSize, 5);
        EXPECT_EQ(read.rectangles.Current().id, 5);
    }
}

TEST(CollisionResults, EveryPrefixAndDamagedInnerRecordsFail)
{
    const CollisionResults original = PopulatedResults();
    const auto good = BytesOf([&](Core::File& f) { original.Write(f); });
    // Every strict prefix, down to the empty one, must fail.
    for (std::size_t length = 0; length < good.size(); ++length) {
        Core::MemoryFile file(good.data(), static_cast<int>(length));
        CollisionResults read;
        ASSERT_FALSE(read.Read(file)) << length;
    }

    // A tile-map record: head (20 bytes), step, new and static counts, then
    // the two buffer sizes.
    TMAP_C tileMap;
    tileMap.AddStaticEntry(1, 2, 3, 4, 5);
    const auto tileBytes = BytesOf([&](Core::File& f) { tileMap.Write(f); });
    // Following the layout above: a zero step, a negative new count, static counts of 20 and of 2
    // against the one entry written, a zero buffer size at 32, and sizes of 65537 and -20 at 36.
    const std::pair<std::size_t, std::int32_t> tileDamage[] = {
        {20, 0}, {24, -1}, {28, 20}, {28, 2}, {32, 0}, {36, 65537}, {36, -20},
    };
    for (auto [offset, value] : tileDamage) {
        SCOPED_TRACE(offset);
        auto bytes = tileBytes;
        PutInt32(bytes, offset, value);
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        TMAP_C read;
        EXPECT_FALSE(read.Read(file));
        // A failed read leaves the tile-map record with no static entries and its static table at
        // the default size.
        EXPECT_EQ(read.currentStaticIdsNumber, 0);
        EXPECT_EQ(read.staticEntries.size(), TMAP_C().staticEntries.size());
    }
    Core::MemoryFile tileFile(tileBytes.data(), static_cast<int>(tileBytes.size()));
    TMAP_C read;
    ASSERT_TRUE(read.Read(tileFile));
    // The intact stream restores the entry's last value, 5.
    EXPECT_EQ(read.staticEntries[0].hotSpotIndex, 5);
}

} // namespace
