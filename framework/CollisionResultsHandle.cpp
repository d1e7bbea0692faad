/*
 * Answers queries about one moving object's collision results. Every list is read through Current,
 * which bounds the stored count by the entries actually held, and every indexed lookup goes
 * through At, which turns an out-of-range index into null. For moving objects, the owner is found
 * by looking up the result's id in the current collision engine and casting the user data;
 * tile-map results carry the owner directly. The own-shape queries share FindOwnShape, which
 * searches circle and segment results at the top level and inside each geometry result.
 */
#include "framework/CollisionResultsHandle.h"

#include "collision/CollisionEngine.h"
#include "collision/CollisionResults.h"
#include "collision/DynamicObject.h"
#include "framework/Game.h"
#include "framework/GameObject.h"

#include <algorithm>
#include <optional>
#include <span>

namespace Kelvane {

namespace {

using Collision2D::ContactRecord;
using OwnShapeIds = std::uint32_t (ContactRecord::*)[Collision2D::kContactSlots];

// The current entries of a list whose count is kept beside it; a count beyond
// the entries held stops at them.
template <typename Record>
std::span<const Record> Current(const std::vector<Record>& entries, std::int32_t count)
{
    // Negative counts become 0 before the unsigned cast, which would otherwise wrap to a huge
    // size. For example, count 7 with 5 entries gives a span of 5, and count -3 gives an empty
    // span.
    return {entries.data(), std::clamp<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), 0, entries.size())};
}

template <typename Record>
std::span<const Record> Current(const Collision2D::RecordArray<Record>& array)
{
    return Current(array.entries, array.count);
}

template <typename Record>
const Record* At(std::span<const Record> entries, int index)
{
    // The negative check comes first, so the cast to size_t cannot turn a negative index into a
    // large value that slips past the size test.
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return nullptr;
    return &entries[static_cast<std::size_t>(index)];
}

// The owner of the moving object a result names, while it exists.
GameObject* OwnerOfMovingObject(std::int32_t id)
{
    // Resolved on every call. A missing engine, or an id the engine no longer holds, yields null
    // instead of a stale owner.
    Collision2D::CollisionEngine* engine = CurrentCollisionEngine();
    Collision2D::DynamicObject* object = engine ? engine->GetDynamicObject(id) : nullptr;
    return object ? static_cast<GameObject*>(object->GetUserData()) : nullptr;
}

bool IsNamed(const GameObject* object, const std::string& name)
{
    return object && object->GetName() == name;
}

struct OwnShapeQuery
{
    // Points at the record's array of own shape ids, either the segment array or the circle array,
    // so one routine serves both kinds.
    OwnShapeIds field;
    std::uint32_t ownId;
    // Empty means any other object. When set, records with a different user id are rejected before
    // the id array is searched.
    std::optional<std::uint32_t> otherUserId;

    // The own id among the record's first points entries.
    bool Matches(const ContactRecord& record, int points) const
    {
        if (otherUserId && record.userId != *otherUserId)
            return false;
        const std::uint32_t(&ids)[Collision2D::kContactSlots] = record.*field;
        // The point count is clamped to the array size. A count of 0 or less searches nothing, and
        // a count above kContactSlots searches only the slots that exist.
        const int used = std::clamp(points, 0, Collision2D::kContactSlots);
        return std::find(ids, ids + used, ownId) != ids + used;
    }
};

template <typename Record>
bool AnyMatches(std::span<const Record> records, const OwnShapeQuery& query, bool firstPointOnly)
{
    return std::any_of(records.begin(), records.end(), [&](const Record& record) {
        // Records nested in geometry results are checked at their first slot only, whatever their
        // point count; top-level records are checked at every counted point.
        return query.Matches(record, firstPointOnly ? 1 : record.numberOfIntersectedPoints);
    });
}

bool FindOwnShape(const Collision2D::CollisionResults* results, const OwnShapeQuery& query)
{
    if (!results)
        return false;
    // Top-level circle and segment results are searched first, and the first match anywhere ends
    // the search.
    if (AnyMatches(Current(results->circles), query, false) || AnyMatches(Current(results->lineSegments), query, false))
        return true;
    // Each geometry result holds its own circle and segment lists with their own counts, and
    // Current bounds those counts in the same way.
    for (const Collision2D::DGEO_C& geometry : Current(results->geometries)) {
        if (AnyMatches(Current(geometry.circles, geometry.currentCirclesNumber), query, true)
            || AnyMatches(Current(geometry.lineSegments, geometry.currentLineSegmentsNumber), query, true))
            return true;
    }
    return false;
}

template <typename Record>
bool HasUserId(std::span<const Record> records, std::uint32_t userId)
{
    return std::any_of(records.begin(), records.end(), [&](const Record& record) { return record.userId == userId; });
}

bool Passes(const Collision2D::TMAP_DATA_BASE& entry, const TileMapEntryFilter& filter)
{
    // Only the low 8 bits of the filter id are compared. For example, 511 acts like 255 and lets
    // every id through, and 257 matches entry id 1.
    const std::uint8_t id = static_cast<std::uint8_t>(filter.id);
    // Each remaining test is skipped at its default: a negative hot spot index or cell coordinate,
    // or a collision side of 0.
    return (id == 0xFF || entry.id == id) && (filter.hotSpotIndex < 0 || entry.hotSpotIndex == filter.hotSpotIndex)
           && (filter.cellX < 0 || entry.cellX == filter.cellX) && (filter.cellY < 0 || entry.cellY == filter.cellY)
           && (filter.collisionSide == 0 || entry.collisionSide == filter.collisionSide);
}

template <typename Entry>
std::vector<int> Filter(std::span<const Entry> entries, const TileMapEntryFilter& filter, int firstPosition)
{
    std::vector<int> positions;
    // A negative start gives no positions rather than starting at 0. A start at or beyond the
    // count also gives none, because the loop does not run.
    if (firstPosition < 0)
        return positions;
    // Positions are absolute indices into the list, not offsets from firstPosition, so a caller
    // can use them to index the list directly.
    for (std::size_t i = static_cast<std::size_t>(firstPosition); i < entries.size(); ++i) {
        if (Passes(entries[i], filter))
            positions.push_back(static_cast<int>(i));
    }
    return positions;
}

} // namespace

int CollisionResultsHandle::GetNumberOfCollidedSprites(bool geometry) const
{
    if (!results_)
        return 0;
    // The count is the bounded one from Current, so it matches the indices GetCollidedSprite
    // accepts.
    return static_cast<int>(geometry ? Current(results_->geometries).size() : Current(results_->rectangles).size());
}

int CollisionResultsHandle::GetNumberOfCollidedCircles() const
{
    return results_ ? static_cast<int>(Current(results_->circles).size()) : 0;
}

int CollisionResultsHandle::GetNumberOfCollidedLineSegments() const
{
    return results_ ? static_cast<int>(Current(results_->lineSegments).size()) : 0;
}

int CollisionResultsHandle::GetNumberOfCollidedTileMaps() const
{
    return results_ ? static_cast<int>(Current(results_->tileMaps).size()) : 0;
}

GameObject* CollisionResultsHandle::GetCollidedSprite(int index, bool geometry) const
{
    if (geometry) {
        const Collision2D::DGEO_C* record = GetCollidedSpriteGeometryResult(index);
        // Both kinds of result resolve their other object the same way, by moving-object id
        // through the current collision engine.
        return record ? OwnerOfMovingObject(record->id) : nullptr;
    }
    const Collision2D::BRECT_C* record = GetCollidedSpriteRectangleResult(index);
    return record ? OwnerOfMovingObject(record->id) : nullptr;
}

const Collision2D::DGEO_C* CollisionResultsHandle::GetCollidedSpriteGeometryResult(int index) const
{
    return results_ ? At(Current(results_->geometries), index) : nullptr;
}

const Collision2D::BRECT_C* CollisionResultsHandle::GetCollidedSpriteRectangleResult(int index) const
{
    return results_ ? At(Current(results_->rectangles), index) : nullptr;
}

const Collision2D::CIR_C* CollisionResultsHandle::GetCollidedCircleResult(int index) const
{
    return results_ ? At(Current(results_->circles), index) : nullptr;
}

const Collision2D::LNS_C* CollisionResultsHandle::GetCollidedLineSegmentResult(int index) const
{
    return results_ ? At(Current(results_->lineSegments), index) : nullptr;
}

const Collision2D::TMAP_C* CollisionResultsHandle::GetCollidedTileMapResult(int index) const
{
    return results_ ? At(Current(results_->tileMaps), index) : nullptr;
}

bool CollisionResultsHandle::IsCollidedWithSprite(const std::string& name, bool geometry) const
{
    // Walks by index so that an entry whose owner is gone gives null, fails IsNamed, and the
    // search moves on to the next entry.
    const int count = GetNumberOfCollidedSprites(geometry);
    for (int i = 0; i < count; ++i) {
        if (IsNamed(GetCollidedSprite(i, geometry), name))
            return true;
    }
    return false;
}

bool CollisionResultsHandle::IsCollidedWithSpriteLineSegment(std::uint32_t userId) const
{
    if (!results_)
        return false;
    const auto geometries = Current(results_->geometries);
    return std::any_of(geometries.begin(), geometries.end(), [&](const Collision2D::DGEO_C& geometry) {
        return HasUserId(Current(geometry.lineSegments, geometry.currentLineSegmentsNumber), userId);
    });
}

bool CollisionResultsHandle::IsCollidedWithSpriteCircle(std::uint32_t userId) const
{
    if (!results_)
        return false;
    const auto geometries = Current(results_->geometries);
    return std::any_of(geometries.begin(), geometries.end(), [&](const Collision2D::DGEO_C& geometry) {
        return HasUserId(Current(geometry.circles, geometry.currentCirclesNumber), userId);
    });
}

bool CollisionResultsHandle::IsCollidedWithLineSegment(std::uint32_t userId) const
{
    return results_ && HasUserId(Current(results_->lineSegments), userId);
}

bool CollisionResultsHandle::IsCollidedWithCircle(std::uint32_t userId) const
{
    return results_ && HasUserId(Current(results_->circles), userId);
}

bool CollisionResultsHandle::IsCollidedWithTileMap(const std::string& name) const
{
    if (!results_)
        return false;
    const auto maps = Current(results_->tileMaps);
    return std::any_of(maps.begin(), maps.end(), [&](const Collision2D::TMAP_C& map) {
        // Tile-map results carry the owner in otherUserData, so no collision-engine lookup is
        // needed. A null owner never matches.
        return IsNamed(static_cast<const GameObject*>(map.otherUserData), name);
    });
}

bool CollisionResultsHandle::IsMyLineSegmentCollided(std::int32_t ownId) const
{
    // ownId is reinterpreted as unsigned for the comparison, so -1 matches a stored id of
    // 0xFFFFFFFF.
    return FindOwnShape(results_, {&ContactRecord::myLineSegmentUserId, static_cast<std::uint32_t>(ownId), {}});
}

bool CollisionResultsHandle::IsMyLineSegmentCollided(std::int32_t ownId, std::uint32_t otherUserId) const
{
    return FindOwnShape(results_, {&ContactRecord::myLineSegmentUserId, static_cast<std::uint32_t>(ownId), otherUserId});
}

bool CollisionResultsHandle::IsMyCircleCollided(std::int32_t ownId) const
{
    return FindOwnShape(results_, {&ContactRecord::myCircleUserId, static_cast<std::uint32_t>(ownId), {}});
}

bool CollisionResultsHandle::IsMyCircleCollided(std::int32_t ownId, std::uint32_t otherUserId) const
{
    return FindOwnShape(results_, {&ContactRecord::myCircleUserId, static_cast<std::uint32_t>(ownId), otherUserId});
}

std::vector<int> CollisionResultsHandle::GetTileMapEntries(TileMapEntryList list, const TileMapEntryFilter& filter,
                                                           int resultIndex, int firstPosition) const
{
    // Missing results or an out-of-range result index give a null record, and so an empty vector.
    const Collision2D::TMAP_C* map = GetCollidedTileMapResult(resultIndex);
    if (!map)
        return {};
    // Any list value other than kNew walks the static entries. Each list is bounded by its own
    // counter.
    if (list == TileMapEntryList::kNew)
        return Filter(Current(map->newEntries, map->currentNewIdsNumber), filter, firstPosition);
    return Filter(Current(map->staticEntries, map->currentStaticIdsNumber), filter, firstPosition);
}

} // namespace Kelvane
