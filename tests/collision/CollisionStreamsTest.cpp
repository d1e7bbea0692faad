#include "collision/CollisionEngine.h"
#include "collision/CollisionObjectId.h"
#include "core/MemoryFile.h"
#include "tests/collision/CollisionTestSupport.h"
#include "tests/collision/PopulatedEngine.h"
#include "tests/collision/TileMapTestSupport.h"
#include "tests/support/ByteEdits.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes it holds for the program.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

using namespace Collision2D;
using Bytes = std::vector<std::uint8_t>;

Bytes Written(const CollisionEngine& engine)
{
    return KelTest::BytesOf([&](Core::File& f) { engine.Write(f); });
}

bool ReadInto(CollisionEngine& engine, const Bytes& bytes, std::size_t length)
{
    Core::MemoryFile file(bytes.data(), static_cast<int>(length));
    const bool read = engine.Read(file);
    EXPECT_EQ(file.HasFailed(), !read);
    return read;
}

bool ReadInto(CollisionEngine& engine, const Bytes& bytes)
{
    return ReadInto(engine, bytes, bytes.size());
}

using KelTest::PutFloat;
using KelTest::PutInt32;

// A float no stream of these tests holds otherwise.
constexpr float kMarker = 1234.5f;

// Replaces the one occurrence of a float in the bytes.
void ReplaceFloat(Bytes& bytes, float from, float to)
{
    std::uint8_t pattern[sizeof(float)];
    std::memcpy(pattern, &from, sizeof(from));
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(found, bytes.end());
    ASSERT_EQ(std::search(found + 1, bytes.end(), std::begin(pattern), std::end(pattern)), bytes.end());
    PutFloat(bytes, static_cast<std::size_t>(found - bytes.begin()), to);
}

// The engine-wide values a read may change.
struct EngineValues
{
    std::int32_t maximum = MaximumInterpolationValue;
    std::uint8_t layer = layerSerialCounter;
    std::int32_t circle = staticCircleSerialCounter;
    std::int32_t segment = staticLineSegmentSerialCounter;
    std::int32_t tileMap = tileMapSerialCounter;

    bool operator==(const EngineValues&) const = default;

    void Restore() const
    {
        MaximumInterpolationValue = maximum;
        layerSerialCounter = layer;
        staticCircleSerialCounter = circle;
        staticLineSegmentSerialCounter = segment;
        tileMapSerialCounter = tileMap;
    }
};

class CollisionStreams : public KelTest::CollisionTest
{
};

TEST_F(CollisionStreams, DefaultRecordSizesMatchTheCountChecks)
{
    // The smallest records the layer's count checks assume.
    EXPECT_EQ(KelTest::BytesOf([](Core::File& f) { DynamicObject().Write(f); }).size(), 458u);
    EXPECT_EQ(KelTest::BytesOf([](Core::File& f) { StaticCollisionCircle().Write(f); }).size(), 30u);
    EXPECT_EQ(KelTest::BytesOf([](Core::File& f) { StaticCollisionLineSegment().Write(f); }).size(), 34u);
    EXPECT_EQ(KelTest::BytesOf([](Core::File& f) { TileMap().Write(f); }).size(),
              static_cast<std::size_t>(TileMap::kMinStreamSize));
    EXPECT_EQ(KelTest::BytesOf([](Core::File& f) { Tile().Write(f); }).size(),
              static_cast<std::size_t>(Tile::kMinStreamSize));
    CollisionLayer layer(0);
    layer.SetPartition({}, 1, 1, 1, 1, 50);
    EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { layer.Write(f); }).size(),
              static_cast<std::size_t>(CollisionLayer::kMinStreamSize));
}

TEST_F(CollisionStreams, EmptyAndPopulatedEnginesRoundTrip)
{
    CollisionEngine empty;
    EXPECT_EQ(Written(empty), (Bytes{0, 0, 0, 0}));

    KelTest::PopulatedEngine scene;
    // The scene really holds results of every kind.
    std::int32_t rectangles = 0;
    std::int32_t geometries = 0;
    std::int32_t statics = 0;
    std::int32_t tileMaps = 0;
    std::int32_t partners = 0;
    scene.engine.GetLayer(0)->GetDynamicObjects().ForEach([&](std::int32_t, const DynamicObject& object) {
        rectangles += object.collisionResults.rectangles.count;
        geometries += object.collisionResults.geometries.count;
        statics += object.collisionResults.circles.count + object.collisionResults.lineSegments.count;
        tileMaps += object.collisionResults.tileMaps.count;
        partners += object.pairCount;
    });
    EXPECT_GT(rectangles, 0);
    EXPECT_GT(geometries, 0);
    EXPECT_GT(statics, 1);
    EXPECT_EQ(tileMaps, 2);
    EXPECT_GT(partners, 0);

    const Bytes bytes = Written(scene.engine);
    CollisionEngine read;
    ASSERT_TRUE(ReadInto(read, bytes));
    EXPECT_EQ(read.GetLayerCount(), 3);
    EXPECT_EQ(Written(read), bytes);

    // What a saved game needs back: numbers, grid, maps and their cells.
    const CollisionLayer& layer = *read.GetLayer(0);
    EXPECT_EQ(layer.GetPartition().GetColumns(), 3);
    EXPECT_EQ(layer.GetPartition().GetRows(), 3);
    EXPECT_EQ(layer.GetPartition().GetOrigin(), Math::Vector2D(-100, -50));
    EXPECT_EQ(layer.layerPoint, Math::Vector2D(12, 34));
    EXPECT_EQ(read.GetLayer(2)->GetLayerNumber(), 2);
    const TileMap* map = layer.GetTileMap(1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCenter(), Math::Vector2D(0, 0));
    EXPECT_EQ(map->GetPosition(), Math::Vector2D(380, 380));
    ASSERT_TRUE(map->GetCellUsed(2, 2));
    EXPECT_EQ(map->GetCell(2, 2)->MyTile, const_cast<TileMap*>(map)->GetTile(0));
    EXPECT_EQ(map->GetCell(5, 5)->MyTile, nullptr);
    EXPECT_EQ(layer.GetTileMap(2), nullptr);
    EXPECT_EQ(read.GetLayer(2)->GetTileMap(1)->GetColumns(), 0);

    // The read engine runs, saves and loads again.
    read.Update(1.0f / 60.0f);
    CollisionEngine again;
    EXPECT_TRUE(ReadInto(again, Written(read)));
}

TEST_F(CollisionStreams, RemovedPositionsStayFree)
{
    CollisionEngine engine;
    engine.Reset();
    engine.AddLayer();
    auto box = KelTest::MakeBoxActor(5, 5);
    std::int32_t ids[3];
    for (std::int32_t& id : ids)
        id = engine.AddObject(KelTest::MakeObject(box->Get()).release(), 0, {});
    engine.RemoveObject(ids[1]);
    const Bytes bytes = Written(engine);
    // Layer count, then the free moving list: one position, 2.
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[8], 2);
    // One record for each of positions 1 and 3, none for 2.
    CollisionLayer one(0);
    const std::size_t layerSize = KelTest::BytesOf([&](Core::File& f) { one.Write(f); }).size();
    EXPECT_EQ(bytes.size(), 4 + layerSize + 4 + 2 * 458);

    CollisionEngine read;
    ASSERT_TRUE(ReadInto(read, bytes));
    CollisionLayer& layer = *read.GetLayer(0);
    EXPECT_NE(layer.GetDynamicObject(1), nullptr);
    EXPECT_EQ(layer.GetDynamicObject(2), nullptr);
    EXPECT_NE(layer.GetDynamicObject(3), nullptr);
    EXPECT_EQ(layer.GetDynamicObject(3)->index, 3);
    EXPECT_EQ(read.AddObject(KelTest::MakeObject(box->Get()).release(), 0, {}), ids[1]);
    EXPECT_EQ(layer.GetDynamicObjects().GetNext(), 4);
}

TEST_F(CollisionStreams, EngineWideValuesComeBackWithTheirRecords)
{
    auto box = KelTest::MakeBoxActor(5, 5);
    CollisionEngine withMoving;
    withMoving.Reset();
    withMoving.AddLayer();
    withMoving.AddObject(KelTest::MakeObject(box->Get()).release(), 0, {});
    CollisionEngine withoutMoving;
    withoutMoving.Reset();
    withoutMoving.AddLayer();
    MaximumInterpolationValue = 20;
    const Bytes moving = Written(withMoving);
    const Bytes still = Written(withoutMoving);
    CollisionEngine read;
    MaximumInterpolationValue = 5;
    ASSERT_TRUE(ReadInto(read, moving));
    EXPECT_EQ(MaximumInterpolationValue, 20);
    MaximumInterpolationValue = 5;
    ASSERT_TRUE(ReadInto(read, still));
    EXPECT_EQ(MaximumInterpolationValue, 5);

    // Counters as they stood when the records were written.
    CollisionEngine counted;
    counted.Reset();
    counted.AddLayer();
    counted.AddLayer();
    for (int i = 0; i < 7; ++i)
        KelTest::AddStaticCircle(*counted.GetLayer(0), {0, 0}, 1);
    counted.AddObject(new TileMap(), 1, {});
    counted.AddObject(new TileMap(), 1, {});
    EXPECT_EQ(staticCircleSerialCounter, 8);
    const Bytes bytes = Written(counted);
    // Layer count, four empty free lists, the empty moving table, then the
    // circle table and its first record, whose counter follows its kind and
    // geometry.
    std::int32_t stored = 0;
    std::memcpy(&stored, bytes.data() + 4 + 16 + 8 + 8 + 4 + 12, sizeof stored);
    EXPECT_EQ(stored, 8);
    ResetSerialCounters();
    staticCircleSerialCounter = 40;
    tileMapSerialCounter = 40;
    layerSerialCounter = 40;
    ASSERT_TRUE(ReadInto(read, bytes));
    EXPECT_EQ(staticCircleSerialCounter, 8);
    EXPECT_EQ(tileMapSerialCounter, 3);
    EXPECT_EQ(layerSerialCounter, 2);
    // The next objects continue the numbering.
    EXPECT_EQ(StaticCollisionCircle().GetSerialNumber(), 8);
    EXPECT_EQ(read.GetLayer(read.AddLayer())->GetLayerNumber(), 2);
    // Counters a stream does not carry start again, as after a reset.
    staticLineSegmentSerialCounter = 40;
    ASSERT_TRUE(ReadInto(read, bytes));
    EXPECT_EQ(staticLineSegmentSerialCounter, 1);
}

// A case of the damage table: how the good stream is spoiled.
struct Damage
{
    const char* name;
    // Changes the source engine before it is written, or null.
    std::function<void(CollisionEngine&)> before;
    // Changes the written bytes, or null.
    std::function<void(Bytes&)> after;
};

// One layer with moving objects at 1, 2 and 3, of which 2 and 3 are removed,
// a static circle, a static segment and a tile map, and the default grid.
// Layout: layer count; free lists (moving: count 2, positions 2 and 3; then
// three empty ones); moving capacity and next at 28 and 32; the record of
// object 1 from 36.
struct SmallEngine
{
    static constexpr std::size_t kFreeCount = 4;
    static constexpr std::size_t kFirstFree = 8;
    static constexpr std::size_t kSecondFree = 12;
    static constexpr std::size_t kMovingCapacity = 28;
    static constexpr std::size_t kMovingNext = 32;
    static constexpr std::size_t kMovingRecord = 36;
    // The grid header: origin, width, height, rows, columns, cell size; then
    // 24 cells of 88 bytes, the first also listing the static circle and the
    // static segment (4 bytes each).
    static constexpr std::size_t kCells = 24;
    static std::size_t GridHeader(const Bytes& bytes) { return bytes.size() - kCells * 88 - 2 * 4 - 28; }

    explicit SmallEngine(const std::function<void(CollisionEngine&)>& before)
    {
        engine.Reset();
        engine.AddLayer();
        std::int32_t ids[3];
        for (std::int32_t& id : ids)
            id = engine.AddObject(KelTest::MakeObject(box->Get()).release(), 0, {});
        engine.RemoveObject(ids[1]);
        engine.RemoveObject(ids[2]);
        KelTest::AddStaticCircle(*engine.GetLayer(0), {50, 50}, 5);
        KelTest::AddStaticSegment(*engine.GetLayer(0), {0, 0}, {10, 10});
        TileMapContent content = KelTest::TileMapLayout(2, 2, 16);
        content.usedCells = {{1, 1, 0}};
        engine.AddObject(KelTest::MakeTileMap(std::move(content)).release(), 0, {});
        if (before)
            before(engine);
        bytes = Written(engine);
    }

    DynamicObject& Moving() { return *engine.GetLayer(0)->GetDynamicObject(1); }
    TileMap& Map() { return *engine.GetLayer(0)->GetTileMap(1); }

    std::unique_ptr<KelTest::ActorTree> box = KelTest::MakeBoxActor(5, 5);
    CollisionEngine engine;
    Bytes bytes;
};

TEST_F(CollisionStreams, DamagedStreamsChangeNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto moving = [](auto change) {
        return [change](CollisionEngine& e) { change(*e.GetLayer(0)->GetDynamicObject(1)); };
    };
    const auto map = [](auto change) {
        return [change](CollisionEngine& e) { change(*e.GetLayer(0)->GetTileMap(1)); };
    };
    const Damage cases[] = {
        // Engine.
        {"negative layer count", nullptr, [](Bytes& b) { PutInt32(b, 0, -1); }},
        {"layer count above 256", nullptr, [](Bytes& b) { PutInt32(b, 0, 257); }},
        {"layer count beyond the bytes", nullptr, [](Bytes& b) { PutInt32(b, 0, 200); }},
        {"layer number not its position", [](CollisionEngine& e) {
             e.Reset();
             layerSerialCounter = 3;
             e.AddLayer();
         }, nullptr},
        // Free lists.
        {"free count above next - 1", nullptr, [](Bytes& b) { PutInt32(b, SmallEngine::kFreeCount, 3); }},
        {"free position 0", nullptr, [](Bytes& b) { PutInt32(b, SmallEngine::kFirstFree, 0); }},
        {"free position at next", nullptr, [](Bytes& b) { PutInt32(b, SmallEngine::kFirstFree, 4); }},
        {"free position twice", nullptr, [](Bytes& b) { PutInt32(b, SmallEngine::kSecondFree, 2); }},
        // Tables.
        {"next 0", nullptr, [](Bytes& b) { PutInt32(b, SmallEngine::kMovingNext, 0); }},
        {"next at the capacity", nullptr, [](Bytes& b) { PutInt32(b, SmallEngine::kMovingNext, 25); }},
        {"capacity above 65536", nullptr, [](Bytes& b) { PutInt32(b, SmallEngine::kMovingCapacity, 65537); }},
        // Refused before anything is sized from them.
        {"next near 2^31 below a larger capacity", nullptr, [](Bytes& b) {
             PutInt32(b, SmallEngine::kMovingCapacity, std::numeric_limits<std::int32_t>::max());
             PutInt32(b, SmallEngine::kMovingNext, std::numeric_limits<std::int32_t>::max() - 16);
         }},
        {"next near 2^31 above a capacity within the limit", nullptr,
         [](Bytes& b) { PutInt32(b, SmallEngine::kMovingNext, std::numeric_limits<std::int32_t>::max() - 16); }},
        // Moving object.
        {"moving kind", moving([](DynamicObject& o) { o.kind = 2; }), nullptr},
        {"sub-step bound 1", nullptr, [](Bytes& b) { PutInt32(b, SmallEngine::kMovingRecord + 12, 1); }},
        {"sub-step bound 10001", nullptr, [](Bytes& b) { PutInt32(b, SmallEngine::kMovingRecord + 12, 10001); }},
        {"index not its position", moving([](DynamicObject& o) { o.index = 2; }), nullptr},
        {"partner count at the capacity", moving([](DynamicObject& o) { o.pairCount = 5; }), nullptr},
        {"result count at the buffer size",
         moving([](DynamicObject& o) {
             for (int i = 0; i < 5; ++i)
                 o.collisionResults.AdvanceRectangles();
             o.collisionResults.rectangles.bufferSize = 5;
         }),
         nullptr},
        // Static shapes.
        {"circle kind", [](CollisionEngine& e) { e.GetLayer(0)->GetStaticCircle(1)->kind = 3; }, nullptr},
        {"circle serial counter 0", [](CollisionEngine&) { staticCircleSerialCounter = 0; }, nullptr},
        {"circle centre NaN",
         [nan](CollisionEngine& e) { e.GetLayer(0)->GetStaticCircle(1)->GetGeometry()->center.x = nan; }, nullptr},
        {"segment end infinite",
         [](CollisionEngine& e) {
             e.GetLayer(0)->GetStaticLineSegment(1)->GetGeometry()->b.y = std::numeric_limits<float>::infinity();
         },
         nullptr},
        // Tile map.
        {"tile-map kind", map([](TileMap& m) { m.kind = 0; }), nullptr},
        {"tile-map serial counter 0", [](CollisionEngine&) { tileMapSerialCounter = 0; }, nullptr},
        {"cells without a dimension", map([](TileMap& m) { m.Load(KelTest::TileMapLayout(2, 2, 0)); }), nullptr},
        {"current frame beyond the frames", map([](TileMap& m) { m.GetTile(0)->currentFrame = 1; }), nullptr},
        {"tile index beyond the tiles", map([](TileMap& m) { m.GetCell(0, 1)->myTileIndex = 1; }), nullptr},
        // The setters refuse what the reader refuses: a marker value is
        // written and then replaced in the bytes.
        {"tile-map position NaN", map([](TileMap& m) { m.SetPosition({kMarker, 0}); }),
         [nan](Bytes& b) { ReplaceFloat(b, kMarker, nan); }},
        {"tile-map rectangle infinite", map([](TileMap& m) { m.SetBoundingRectangle(KelRect(kMarker, 0, 0, 0)); }),
         [](Bytes& b) { ReplaceFloat(b, kMarker, std::numeric_limits<float>::infinity()); }},
        {"moving position NaN", moving([](DynamicObject& o) { o.SetPosition({kMarker, 0}); }),
         [nan](Bytes& b) { ReplaceFloat(b, kMarker, nan); }},
        {"moving orientation infinite", moving([](DynamicObject& o) { o.SetOrientation(kMarker); }),
         [](Bytes& b) { ReplaceFloat(b, kMarker, -std::numeric_limits<float>::infinity()); }},
        {"moving thickness NaN", moving([](DynamicObject& o) { o.SetCollisionThickness(kMarker); }),
         [nan](Bytes& b) { ReplaceFloat(b, kMarker, nan); }},
        // Grid.
        {"no rows and no columns", nullptr, [](Bytes& b) {
             PutInt32(b, SmallEngine::GridHeader(b) + 16, 0);
             PutInt32(b, SmallEngine::GridHeader(b) + 20, 0);
         }},
        {"cell size 0", [](CollisionEngine& e) { e.GetLayer(0)->SetPartition({}, 100, 100, 2, 2, 0); }, nullptr},
        {"cell size NaN", nullptr, [nan](Bytes& b) { PutFloat(b, SmallEngine::GridHeader(b) + 24, nan); }},
    };

    // The engine a damaged stream is read into. Its record carries the
    // engine-wide values at writing time, so it is compared with itself
    // written just before each read.
    KelTest::PopulatedEngine target;
    MaximumInterpolationValue = 7;
    {
        // The undamaged small stream reads.
        SmallEngine good(nullptr);
        CollisionEngine read;
        ASSERT_TRUE(ReadInto(read, good.bytes));
        ASSERT_EQ(Written(read), good.bytes);
    }
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        const EngineValues saved;
        SmallEngine source(damage.before);
        Bytes bytes = source.bytes;
        if (damage.after)
            damage.after(bytes);
        // What building the damaged stream did to the engine-wide values
        // stays out of the read.
        saved.Restore();

        const EngineValues before;
        const Bytes targetBytes = Written(target.engine);
        EXPECT_FALSE(ReadInto(target.engine, bytes));
        EXPECT_TRUE(before == EngineValues());
        EXPECT_EQ(Written(target.engine), targetBytes);
    }

    // Every proper prefix of the populated stream.
    const Bytes targetBytes = Written(target.engine);
    for (std::size_t length = 0; length < targetBytes.size(); ++length) {
        CollisionEngine empty;
        const EngineValues before;
        ASSERT_FALSE(ReadInto(empty, targetBytes, length)) << length;
        ASSERT_TRUE(before == EngineValues()) << length;
        ASSERT_EQ(empty.GetLayerCount(), 0);
    }
    EXPECT_EQ(Written(target.engine), targetBytes);

    // The engine still runs, saves and loads.
    target.engine.Update(1.0f / 60.0f);
    CollisionEngine again;
    EXPECT_TRUE(ReadInto(again, Written(target.engine)));
}

TEST_F(CollisionStreams, TileMapRecordChecks)
{
    TileMapContent content = KelTest::TileMapLayout(3, 2, 16, 2);
    content.tiles[0].frames.push_back({5, 0.5f, 6});
    content.usedCells = {{2, 1, 1}};
    auto map = KelTest::MakeTileMap(std::move(content));
    const Bytes good = KelTest::BytesOf([&](Core::File& f) { map->Write(f); });
    // kind 0, counter 4, serial 8, rectangle 12, position 28, z 36, dimension
    // 37, width 41, height 45, rows 49, columns 53, tile count 57, first tile
    // (frame count) 61.
    const std::pair<std::size_t, std::int32_t> damage[] = {
        {0, 2}, {4, 0}, {37, 0}, {49, -1}, {53, -1}, {57, -1}, {57, 3}, {61, -1}, {61, 1000},
    };
    for (auto [offset, value] : damage) {
        SCOPED_TRACE(offset);
        Bytes bytes = good;
        PutInt32(bytes, offset, value);
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        TileMap read;
        const std::int32_t counter = tileMapSerialCounter;
        EXPECT_FALSE(read.Read(file));
        EXPECT_TRUE(file.HasFailed());
        EXPECT_EQ(read.GetColumns(), 0);
        EXPECT_EQ(tileMapSerialCounter, counter);
    }

    Core::MemoryFile file(good.data(), static_cast<int>(good.size()));
    TileMap read;
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_EQ(read.GetSerialNumber(), map->GetSerialNumber());
    EXPECT_EQ(read.GetCell(2, 1)->MyTile, read.GetTile(1));
    EXPECT_EQ(read.GetCell(2, 1)->Id(), 11);
    EXPECT_EQ(read.GetTile(0)->GetFrameCount(), 2);
    EXPECT_EQ(read.GetUserData(), nullptr);
    EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { read.Write(f); }), good);
    // A never-loaded map stores all sizes 0 and reads back.
    const Bytes never = KelTest::BytesOf([](Core::File& f) { TileMap().Write(f); });
    Core::MemoryFile neverFile(never.data(), static_cast<int>(never.size()));
    EXPECT_TRUE(TileMap().Read(neverFile));
}

// Bytes the process holds on the heap now.
std::size_t HeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Small blocks in the arenas, large ones mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::int32_t ReadAt(const Bytes& bytes, std::size_t offset)
{
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

TEST_F(CollisionStreams, StoredCapacitiesTakeMemoryOnlyAsEntriesArrive)
{
    // The small engine with every stored capacity at its largest: the moving
    // table, the moving object's frame lists and partner table, and the three
    // id lists of every grid cell. A few kilobytes of stream must not make
    // tens of megabytes of empty entries.
    const auto prepared = [](std::int32_t partners) {
        return [partners](CollisionEngine& e) {
            DynamicObject& moving = *e.GetLayer(0)->GetDynamicObject(1);
            moving.PrepareFrame();
            for (std::int32_t partner = 1; partner <= partners; ++partner)
                moving.AddPair(partner);
        };
    };
    SmallEngine plain(prepared(0));
    SmallEngine partnered(prepared(5));
    // The partner capacity is where the two first differ; the frame list
    // lengths come before it, past the rectangle (16 bytes), three flags, the
    // sub-step count, 255 z flags and four cell bounds.
    const auto differs = std::mismatch(plain.bytes.begin(), plain.bytes.end(), partnered.bytes.begin());
    const auto partnerCapacity = static_cast<std::size_t>(differs.first - plain.bytes.begin());
    ASSERT_EQ(ReadAt(plain.bytes, partnerCapacity), kPairStep);
    const std::size_t frameLengths = partnerCapacity - 16 - 3 - 4 - 255 - 16 - 12;
    ASSERT_EQ(ReadAt(plain.bytes, frameLengths), 4);

    Bytes bytes = plain.bytes;
    PutInt32(bytes, SmallEngine::kMovingCapacity, kMaximumStoredTableCapacity);
    for (std::size_t list = 0; list < 3; ++list)
        PutInt32(bytes, frameLengths + 4 * list, kMaximumStoredListLength);
    PutInt32(bytes, partnerCapacity, kMaximumStoredListLength);
    // Each cell: three lists (capacity, count, the ids), then four borders.
    std::size_t at = SmallEngine::GridHeader(bytes) + 28;
    for (std::size_t cell = 0; cell < SmallEngine::kCells; ++cell) {
        for (int list = 0; list < 3; ++list) {
            PutInt32(bytes, at, kMaximumStoredCellList);
            at += 8 + 4 * static_cast<std::size_t>(ReadAt(bytes, at + 4));
        }
        at += 64;
    }
    ASSERT_EQ(at, bytes.size());

    CollisionEngine read;
    const std::size_t before = HeapBytes();
    ASSERT_TRUE(ReadInto(read, bytes));
    EXPECT_LT(HeapBytes() - before, std::size_t{1} << 20);
    const CollisionLayer& layer = *read.GetLayer(0);
    EXPECT_EQ(layer.GetDynamicObjects().GetCapacity(), kMaximumStoredTableCapacity);
    EXPECT_EQ(layer.GetDynamicObject(1)->GetPairCapacity(), kMaximumStoredListLength);
    EXPECT_EQ(layer.GetPartition().GetPartitionCell(0, 0).staticCircles.GetCapacity(), kMaximumStoredCellList);
    EXPECT_EQ(Written(read), bytes);
}

TEST_F(CollisionStreams, StoredBufferSizesAllocateOnlyWhatIsReached)
{
    // A pair record that says its buffers hold 65536 contacts takes a few
    // bytes: reading it makes only the entries up to the counts.
    CollisionResults results;
    DGEO_C& pair = results.geometries.Current();
    pair.buffer_LineSegments = kMaximumStoredBufferSize;
    pair.buffer_Circles = kMaximumStoredBufferSize;
    pair.AdvanceCircles();
    results.AdvanceGeometries();
    results.tileMaps.bufferSize = kMaximumStoredBufferSize;
    const Bytes bytes = KelTest::BytesOf([&](Core::File& f) { results.Write(f); });
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    CollisionResults read;
    ASSERT_TRUE(read.Read(file));
    EXPECT_LE(read.geometries[0].lineSegments.size(), 1u);
    EXPECT_LE(read.geometries[0].circles.size(), 2u);
    EXPECT_LE(read.tileMaps.entries.size(), 1u);
    EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { read.Write(f); }), bytes);

    // Writers still find the entry at every count, made as it is reached.
    DGEO_C& readPair = read.geometries[0];
    for (int i = 0; i < 12; ++i) {
        readPair.lineSegments[static_cast<std::size_t>(readPair.currentLineSegmentsNumber)].userId = 1;
        readPair.AdvanceLineSegments();
    }
    EXPECT_EQ(readPair.currentLineSegmentsNumber, 12);
    EXPECT_EQ(readPair.lineSegments.size(), 13u);
    EXPECT_EQ(readPair.buffer_LineSegments, kMaximumStoredBufferSize);
    for (int i = 0; i < 3; ++i) {
        read.tileMaps.Current().id = 1;
        read.AdvanceTileMaps();
    }
    EXPECT_EQ(read.tileMaps.count, 3);
    EXPECT_EQ(read.tileMaps.entries.size(), 4u);

    // A buffer read at its full size grows by its step from there.
    CollisionResults full;
    for (int i = 0; i < 4; ++i)
        full.AdvanceRectangles();
    const Bytes fullBytes = KelTest::BytesOf([&](Core::File& f) { full.Write(f); });
    Core::MemoryFile fullFile(fullBytes.data(), static_cast<int>(fullBytes.size()));
    CollisionResults readFull;
    ASSERT_TRUE(readFull.Read(fullFile));
    readFull.AdvanceRectangles();
    EXPECT_EQ(readFull.rectangles.bufferSize, 10);
    EXPECT_EQ(readFull.rectangles.entries.size(), 6u);
}

} // namespace
