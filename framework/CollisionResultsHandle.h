#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Collision2D {
class CollisionResults;
class CIR_C;
class DGEO_C;
class LNS_C;
class TMAP_C;
struct BRECT_C;
}

namespace Kelvane {

class GameObject;

// Which cell entries of a tile-map result a query walks.
enum class TileMapEntryList
{
    kNew,
    kStatic,
};

// The tests a tile-map cell entry must pass; each field at its default value
// lets every entry through.
struct TileMapEntryFilter
{
    // Compared on its low 8 bits; 255 there lets every id through.
    std::int32_t id = 255;
    // Negative: any.
    std::int32_t hotSpotIndex = -1;
    std::int32_t cellX = -1;
    std::int32_t cellY = -1;
    // 0: any.
    std::int32_t collisionSide = 0;
};

// A view of one moving object's collision results of the current frame, or of
// none: every query then answers 0, false or null. Indices at or beyond a
// list's count, or negative, name no entry. Other objects are named by their
// collision objects' owners, which are game objects.
class CollisionResultsHandle
{
public:
    CollisionResultsHandle() = default;
    explicit CollisionResultsHandle(Collision2D::CollisionResults* results)
        : results_(results)
    {
    }

    Collision2D::CollisionResults* GetResults() const { return results_; }

    // Geometry results (true) or rectangle results (false).
    int GetNumberOfCollidedSprites(bool geometry) const;
    int GetNumberOfCollidedCircles() const;
    int GetNumberOfCollidedLineSegments() const;
    int GetNumberOfCollidedTileMaps() const;

    // The owner of the other object of that entry; null when its collision
    // object is gone.
    GameObject* GetCollidedSprite(int index, bool geometry) const;
    const Collision2D::DGEO_C* GetCollidedSpriteGeometryResult(int index) const;
    const Collision2D::BRECT_C* GetCollidedSpriteRectangleResult(int index) const;
    const Collision2D::CIR_C* GetCollidedCircleResult(int index) const;
    const Collision2D::LNS_C* GetCollidedLineSegmentResult(int index) const;
    const Collision2D::TMAP_C* GetCollidedTileMapResult(int index) const;

    // An entry whose other object still exists and is named exactly name.
    bool IsCollidedWithSprite(const std::string& name, bool geometry) const;
    // A segment or circle of another moving object with that user id.
    bool IsCollidedWithSpriteLineSegment(std::uint32_t userId) const;
    bool IsCollidedWithSpriteCircle(std::uint32_t userId) const;
    // A static segment or circle with that user id.
    bool IsCollidedWithLineSegment(std::uint32_t userId) const;
    bool IsCollidedWithCircle(std::uint32_t userId) const;
    // A tile map whose owner is named exactly name.
    bool IsCollidedWithTileMap(const std::string& name) const;

    // One of the object's own segments (circles) with that user id touched
    // something; with otherUserId, something of that user id. Static results
    // count at every intersection point, results inside geometry results at
    // their first one only.
    bool IsMyLineSegmentCollided(std::int32_t ownId) const;
    bool IsMyLineSegmentCollided(std::int32_t ownId, std::uint32_t otherUserId) const;
    bool IsMyCircleCollided(std::int32_t ownId) const;
    bool IsMyCircleCollided(std::int32_t ownId, std::uint32_t otherUserId) const;

    // Positions of the entries of one list of the tile-map result at
    // resultIndex that pass filter, in list order, from firstPosition up to
    // the list's count. Empty for an index or position naming no entry.
    std::vector<int> GetTileMapEntries(TileMapEntryList list, const TileMapEntryFilter& filter, int resultIndex,
                                       int firstPosition) const;

private:
    Collision2D::CollisionResults* results_ = nullptr;
};

} // namespace Kelvane
