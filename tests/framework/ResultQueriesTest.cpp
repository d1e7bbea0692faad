/*
 * Tests the queries a CollisionResultsHandle answers over one game object's collision records. The
 * fixture puts two game objects on one layer, each with a dynamic collision object, and names them
 * "self" and "other". Each case writes records into self's lists by hand: it fills Current() and
 * then calls the matching Advance, which counts the entry. It then reads the records back through
 * a fresh handle. A record written without an Advance lies beyond the count, and every query must
 * ignore it, as must a handle with no results at all.
 */
#include "collision/CollisionResults.h"
#include "collision/DynamicObject.h"
#include "core/SmartPointer.h"
#include "framework/CollisionResultsHandle.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace {

using Collision2D::CollisionResults;
using Kelvane::CollisionResultsHandle;
using Kelvane::GameObject;
using Kelvane::TileMapEntryFilter;
using Kelvane::TileMapEntryList;
using Object = Core::SmartPointer<GameObject>;

// Two objects of one layer with moving collision objects; the cases write
// the first one's result records by hand.
class ResultQueries : public KelTest::GameTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the layer and both objects are created after it.
        KelTest::GameTest::SetUp();
        layer_ = new Kelvane::Layer(0.0f);
        for (Object* object : {&self_, &other_}) {
            *object = new GameObject();
            // Both objects join the layer's collision id. A fatal failure here returns from SetUp,
            // and gtest then skips the test body.
            ASSERT_TRUE((*object)->AddCollision(new Collision2D::DynamicObject(), layer_->GetCollisionId()));
        }
        // The name-based queries in OtherObjectsAreNamedByTheirOwners match these names exactly.
        self_->SetName("self");
        other_->SetName("other");
    }
    void TearDown() override
    {
        // Both objects and the layer are released here, before the base fixture is torn down.
        self_ = nullptr;
        other_ = nullptr;
        layer_ = nullptr;
        KelTest::GameTest::TearDown();
    }

    // The records written through this reference are the ones every handle from Handle() reads, so
    // a case can fill them and then query.
    CollisionResults& Results() { return self_->GetCollisionObject()->GetCollisionResults(); }
    CollisionResultsHandle Handle() { return self_->GetCollisionResults(); }
    // Rectangle and geometry records name the other object by this signed id, so the cases store
    // and compare this value.
    std::int32_t OtherId() const { return static_cast<std::int32_t>(other_->GetCollisionId()); }

    // A static segment or circle result touching with own shapes ownIds.
    template <typename Record>
    static Record Contact(std::uint32_t userId, std::vector<std::uint32_t> ownIds, bool circles)
    {
        // A default record, with only the user id, the point count and the own ids set.
        Record record;
        record.userId = userId;
        // The count limits which own ids the queries look at. For example, ({1, 3}, false) gives a
        // count of 2, with myLineSegmentUserId[0] = 1 and [1] = 3.
        record.numberOfIntersectedPoints = static_cast<std::int32_t>(ownIds.size());
        for (std::size_t k = 0; k < ownIds.size(); ++k)
            (circles ? record.myCircleUserId : record.myLineSegmentUserId)[k] = ownIds[k];
        return record;
    }

    Core::SmartPointer<Kelvane::Layer> layer_;
    Object self_;
    Object other_;
};

TEST_F(ResultQueries, OwnShapeQueriesFollowTheSearchRules)
{
    // fill writes into freshly cleared results, query reads them through a handle, and expected is
    // what the query must return.
    struct Case
    {
        const char* name;
        std::function<void(CollisionResults&)> fill;
        std::function<bool(const CollisionResultsHandle&)> query;
        bool expected;
    };
    using View = const CollisionResultsHandle&;
    const auto segment = [](std::uint32_t user, std::vector<std::uint32_t> own) {
        return Contact<Collision2D::LNS_C>(user, std::move(own), false);
    };
    const auto circle = [](std::uint32_t user, std::vector<std::uint32_t> own) {
        return Contact<Collision2D::CIR_C>(user, std::move(own), true);
    };
    // A geometry result with one segment and one circle entry.
    const auto geometry = [&](CollisionResults& results, Collision2D::LNS_C s, Collision2D::CIR_C c) {
        // Each nested list is advanced once so it counts its single entry, and only then is the
        // geometry record itself counted.
        Collision2D::DGEO_C& record = results.geometries.Current();
        record.lineSegments[0] = s;
        record.AdvanceLineSegments();
        record.circles[0] = c;
        record.AdvanceCircles();
        results.AdvanceGeometries();
    };
    const std::vector<Case> cases = {
        {"second point of a static segment, two points",
         [&](CollisionResults& r) {
             r.lineSegments.Current() = segment(0, {1, 3});
             r.AdvanceLineSegments();
         },
         [](View h) { return h.IsMyLineSegmentCollided(3); }, true},
        {"second point of a static segment, one point",
         [&](CollisionResults& r) {
             r.lineSegments.Current() = segment(0, {1, 3});
             // With the count cut to 1, id 3 sits at index 1, beyond the count, so the query must
             // miss it.
             r.lineSegments.Current().numberOfIntersectedPoints = 1;
             r.AdvanceLineSegments();
         },
         [](View h) { return h.IsMyLineSegmentCollided(3); }, false},
        {"a static circle result counts for own segments too",
         [&](CollisionResults& r) {
             // A circle record with its own id in the segment array; the case expects the segment
             // query to find it.
             r.circles.Current() = Contact<Collision2D::CIR_C>(0, {3}, false);
             r.AdvanceCircles();
         },
         [](View h) { return h.IsMyLineSegmentCollided(3); }, true},
        {"inside a geometry result the first own id counts",
         [&](CollisionResults& r) { geometry(r, segment(0, {7, 8}), circle(0, {})); },
         [](View h) { return h.IsMyLineSegmentCollided(7); }, true},
        {"inside a geometry result a later own id does not count",
         [&](CollisionResults& r) { geometry(r, segment(0, {7, 8}), circle(0, {})); },
         [](View h) { return h.IsMyLineSegmentCollided(8); }, false},
        {"own circle inside a geometry result",
         [&](CollisionResults& r) { geometry(r, segment(0, {}), circle(0, {4})); },
         [](View h) { return h.IsMyCircleCollided(4); }, true},
        {"two arguments: the other user id matches",
         [&](CollisionResults& r) {
             // The second argument of the query must equal this user id of the other shape.
             r.lineSegments.Current() = segment(5, {3});
             r.AdvanceLineSegments();
         },
         [](View h) { return h.IsMyLineSegmentCollided(3, 5); }, true},
        {"two arguments: the other user id differs",
         [&](CollisionResults& r) {
             r.lineSegments.Current() = segment(5, {3});
             r.AdvanceLineSegments();
         },
         [](View h) { return h.IsMyLineSegmentCollided(3, 6); }, false},
        {"two arguments inside a geometry result",
         [&](CollisionResults& r) { geometry(r, segment(0, {}), circle(9, {2})); },
         [](View h) { return h.IsMyCircleCollided(2, 9) && !h.IsMyCircleCollided(2, 8); }, true},
        {"an entry beyond the count is stale",
         [&](CollisionResults& r) { r.lineSegments.Current() = segment(0, {3}); },
         [](View h) { return h.IsMyLineSegmentCollided(3); }, false},
        {"static user ids",
         [&](CollisionResults& r) {
             // Static shapes: segment user 11 and circle 12. Each query kind must look only at its
             // own list.
             r.lineSegments.Current() = segment(11, {});
             r.AdvanceLineSegments();
             r.circles.Current() = circle(12, {});
             r.AdvanceCircles();
         },
         [](View h) {
             // Static segment 11 must not count as a segment of another object's shape.
             return h.IsCollidedWithLineSegment(11) && !h.IsCollidedWithLineSegment(12) && h.IsCollidedWithCircle(12)
                    && !h.IsCollidedWithCircle(11) && !h.IsCollidedWithSpriteLineSegment(11);
         },
         true},
        {"user ids of another object's shapes",
         [&](CollisionResults& r) { geometry(r, segment(21, {}), circle(22, {})); },
         [](View h) {
             // Inside a geometry record the ids count only for the sprite queries, not for the
             // static ones.
             return h.IsCollidedWithSpriteLineSegment(21) && !h.IsCollidedWithSpriteLineSegment(22)
                    && h.IsCollidedWithSpriteCircle(22) && !h.IsCollidedWithLineSegment(21);
         },
         true},
    };
    for (const Case& queryCase : cases) {
        // Clearing before each fill keeps the counts of the previous case out of this one.
        Results().Clear();
        queryCase.fill(Results());
        // The case name is printed when a case fails.
        EXPECT_EQ(queryCase.query(Handle()), queryCase.expected) << queryCase.name;
    }
}

TEST_F(ResultQueries, OtherObjectsAreNamedByTheirOwners)
{
    // One rectangle and one geometry record name other by id, and one tile-map record holds
    // other's object pointer.
    Results().rectangles.Current().id = OtherId();
    Results().AdvanceRectangles();
    Results().geometries.Current().id = OtherId();
    Results().AdvanceGeometries();
    Results().tileMaps.Current().otherUserData = other_.Get();
    Results().AdvanceTileMaps();

    const CollisionResultsHandle handle = Handle();
    // false reads the rectangle list and true the geometry list; each holds one entry here.
    EXPECT_EQ(handle.GetNumberOfCollidedSprites(false), 1);
    EXPECT_EQ(handle.GetNumberOfCollidedSprites(true), 1);
    EXPECT_EQ(handle.GetNumberOfCollidedTileMaps(), 1);
    EXPECT_EQ(handle.GetCollidedSprite(0, false), other_.Get());
    EXPECT_EQ(handle.GetCollidedSprite(0, true), other_.Get());
    EXPECT_EQ(handle.GetCollidedSpriteRectangleResult(0)->id, OtherId());
    EXPECT_EQ(handle.GetCollidedSpriteGeometryResult(0)->id, OtherId());
    for (bool geometry : {false, true}) {
        // Names match whole, so the prefix "othe" finds nothing.
        EXPECT_TRUE(handle.IsCollidedWithSprite("other", geometry));
        EXPECT_FALSE(handle.IsCollidedWithSprite("self", geometry));
        EXPECT_FALSE(handle.IsCollidedWithSprite("othe", geometry));
    }
    EXPECT_TRUE(handle.IsCollidedWithTileMap("other"));
    EXPECT_FALSE(handle.IsCollidedWithTileMap("self"));

    // The other object's collision object goes during the frame.
    other_->RemoveCollision();
    // The records still hold other's id, but with its collision removed the id no longer leads to
    // an object, so the queries find nothing.
    EXPECT_FALSE(handle.IsCollidedWithSprite("other", false));
    EXPECT_FALSE(handle.IsCollidedWithSprite("other", true));
    EXPECT_EQ(handle.GetCollidedSprite(0, true), nullptr);
}

TEST_F(ResultQueries, IndicesOutsideTheCountNameNothing)
{
    // Counted: one geometry and one rectangle entry. The circle and segment lists stay at zero.
    Results().geometries.Current().id = OtherId();
    Results().AdvanceGeometries();
    Results().rectangles.Current().id = OtherId();
    Results().AdvanceRectangles();
    // Entries beyond the counts hold stale records.
    Results().geometries.Current().id = OtherId();
    Results().rectangles.Current().id = OtherId();
    Results().circles.Current().userId = 4;
    Results().lineSegments.Current().userId = 4;

    const CollisionResultsHandle handle = Handle();
    // Indices just past the count (1), far past it, and negative.
    for (int index : {1, 4, 5, 1000, -1, -1000}) {
        EXPECT_EQ(handle.GetCollidedSprite(index, true), nullptr) << index;
        EXPECT_EQ(handle.GetCollidedSprite(index, false), nullptr) << index;
        EXPECT_EQ(handle.GetCollidedSpriteGeometryResult(index), nullptr) << index;
        EXPECT_EQ(handle.GetCollidedSpriteRectangleResult(index), nullptr) << index;
        // These lists count nothing, so index - 1 probes slot 0 when index is 1, and -2 and -1001
        // below zero.
        EXPECT_EQ(handle.GetCollidedCircleResult(index - 1), nullptr) << index;
        EXPECT_EQ(handle.GetCollidedLineSegmentResult(index - 1), nullptr) << index;
        EXPECT_EQ(handle.GetCollidedTileMapResult(index - 1), nullptr) << index;
        EXPECT_TRUE(handle.GetTileMapEntries(TileMapEntryList::kNew, {}, index - 1, 0).empty()) << index;
    }
    // Query by user id must skip the stale circle and segment whose userId is 4.
    EXPECT_FALSE(handle.IsCollidedWithCircle(4));
    EXPECT_FALSE(handle.IsCollidedWithLineSegment(4));
}

TEST_F(ResultQueries, TileMapEntriesAreFilteredByPosition)
{
    // One tile-map record that gets 300 entries, each added both to the new list and to the static
    // list.
    Collision2D::TMAP_C& map = Results().tileMaps.Current();
    for (int i = 0; i < 300; ++i) {
        Collision2D::TMAP_DATA entry;
        // Entry 292 gets id 1, cell (2, 29), side 1 and hot spot 0. Entry 3 gets id 0, cell (3,
        // 0), side 2 and hot spot 3.
        entry.id = static_cast<std::uint8_t>(i % 3);
        entry.cellX = i % 10;
        entry.cellY = i / 10;
        entry.collisionSide = 1 + i % 2;
        entry.hotSpotIndex = i % 4;
        map.AddNewEntry(entry);
        map.AddStaticEntry(entry.id, entry.cellX, entry.cellY, entry.collisionSide, entry.hotSpotIndex);
    }
    Results().AdvanceTileMaps();

    const CollisionResultsHandle handle = Handle();
    std::vector<int> all(300);
    std::iota(all.begin(), all.end(), 0);
    // The fourth argument is the first entry index; results are entry indices. From 0 every one of
    // 0..299 comes back, from 299 only the last, and 300 or -1 give nothing.
    EXPECT_EQ(handle.GetTileMapEntries(TileMapEntryList::kNew, {}, 0, 0), all);
    EXPECT_EQ(handle.GetTileMapEntries(TileMapEntryList::kStatic, {}, 0, 0), all);
    EXPECT_EQ(handle.GetTileMapEntries(TileMapEntryList::kNew, {}, 0, 299), std::vector<int>{299});
    EXPECT_TRUE(handle.GetTileMapEntries(TileMapEntryList::kNew, {}, 0, 300).empty());
    EXPECT_TRUE(handle.GetTileMapEntries(TileMapEntryList::kNew, {}, 0, -1).empty());

    std::vector<int> column5;
    for (int i = 5; i < 300; i += 10)
        column5.push_back(i);
    struct FilterCase
    {
        TileMapEntryFilter filter;
        std::vector<int> expected;
    };
    // The fields are read here as id, hot spot, cell x, cell y and side. As the expected lists
    // show, an id of 255, a hot spot or cell of -1 and a side of 0 pass every entry.
    const std::vector<FilterCase> filters = {
        // id 1, cell (2, 29): only entry 292.
        {{1, -1, 2, 29, 0}, {292}},
        // The id is compared on its low 8 bits.
        {{256 + 1, -1, 2, 29, 0}, {292}},
        {{0, -1, 2, 29, 0}, {}},
        // Side 2 (odd entries) in row 0, hot spot 3.
        {{255, 3, -1, 0, 2}, {3, 7}},
        {{255, -1, 5, -1, 0}, column5},
    };
    // Every filter starts at entry 0 of the new list.
    for (const FilterCase& filterCase : filters) {
        EXPECT_EQ(handle.GetTileMapEntries(TileMapEntryList::kNew, filterCase.filter, 0, 0), filterCase.expected)
            << filterCase.filter.id << " " << filterCase.filter.cellX;
    }
    // Cell x 3 holds entries 3, 13, ..., 293. Starting at entry 250 leaves 253 through 293.
    EXPECT_EQ(handle.GetTileMapEntries(TileMapEntryList::kNew, {255, -1, 3, -1, 0}, 0, 250),
              (std::vector<int>{253, 263, 273, 283, 293}));
}

TEST_F(ResultQueries, AHandleWithoutResultsAnswersNothing)
{
    // A default handle, and one from a game object never given a collision object, must both
    // return null, zero, false or empty for every query below.
    for (const CollisionResultsHandle& handle :
         {CollisionResultsHandle(), Object(new GameObject())->GetCollisionResults()}) {
        EXPECT_EQ(handle.GetResults(), nullptr);
        EXPECT_EQ(handle.GetNumberOfCollidedSprites(true), 0);
        EXPECT_EQ(handle.GetNumberOfCollidedSprites(false), 0);
        EXPECT_EQ(handle.GetNumberOfCollidedCircles(), 0);
        EXPECT_EQ(handle.GetNumberOfCollidedLineSegments(), 0);
        EXPECT_EQ(handle.GetNumberOfCollidedTileMaps(), 0);
        EXPECT_EQ(handle.GetCollidedSprite(0, true), nullptr);
        EXPECT_EQ(handle.GetCollidedSpriteGeometryResult(0), nullptr);
        EXPECT_EQ(handle.GetCollidedSpriteRectangleResult(0), nullptr);
        EXPECT_EQ(handle.GetCollidedCircleResult(0), nullptr);
        EXPECT_EQ(handle.GetCollidedLineSegmentResult(0), nullptr);
        EXPECT_EQ(handle.GetCollidedTileMapResult(0), nullptr);
        // An empty name must not match either.
        EXPECT_FALSE(handle.IsCollidedWithSprite("", true));
        EXPECT_FALSE(handle.IsCollidedWithSpriteLineSegment(0));
        EXPECT_FALSE(handle.IsCollidedWithSpriteCircle(0));
        EXPECT_FALSE(handle.IsCollidedWithLineSegment(0));
        EXPECT_FALSE(handle.IsCollidedWithCircle(0));
        EXPECT_FALSE(handle.IsCollidedWithTileMap(""));
        EXPECT_FALSE(handle.IsMyLineSegmentCollided(0));
        EXPECT_FALSE(handle.IsMyLineSegmentCollided(0, 0));
        EXPECT_FALSE(handle.IsMyCircleCollided(0));
        EXPECT_FALSE(handle.IsMyCircleCollided(0, 0));
        EXPECT_TRUE(handle.GetTileMapEntries(TileMapEntryList::kStatic, {}, 0, 0).empty());
    }
}

} // namespace
