#pragma once

#include "collision/DynamicCollisionCircle.h"
#include "collision/DynamicCollisionHotSpot.h"
#include "collision/DynamicCollisionLineSegment.h"
#include "collision/FlipVariants.h"
#include "collision/KelRect.h"
#include "core/Base.h"
#include "math/Vector2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Core {
class File;
}

namespace Collision2D {

// The collision description of one sprite frame: its bounding rectangle and
// shapes in the sprite's local coordinates (y up), each in the four flip
// variants so a mirrored sprite collides like its picture. Frames are shared
// by every moving object bound to the same actor.
class CollisionFrame : public Core::Base
{
public:
    CollisionFrame() = default;
    CollisionFrame(const CollisionFrame&) = delete;
    CollisionFrame& operator=(const CollisionFrame&) = delete;

    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // With flipVariants false the three variants are copies of the rectangle.
    void SetBoundingRectangle(const KelRect& rectangle, bool flipVariants);
    const KelRect& GetBoundingRectangle(Flip flip) const;

    void AddLineSegment(const Math::Vector2D& a, const Math::Vector2D& b, std::int32_t userId, bool flipVariants);
    void AddCircle(const Math::Vector2D& center, float radius, std::int32_t userId, bool flipVariants);
    void AddHotSpot(const Math::Vector2D& point, bool flipVariants);
    // Deletes every shape.
    void Clear();

    int GetLineSegmentCount() const { return static_cast<int>(lineSegments.size()); }
    int GetCircleCount() const { return static_cast<int>(circles.size()); }
    int GetHotSpotCount() const { return static_cast<int>(hotSpots.size()); }

    // Rectangles, then the counted segments, circles and hot spots.
    void Write(Core::File& file) const;
    // Appends the shapes it reads; nothing changes when the file fails.
    bool Read(Core::File& file);

    // Smallest stored frame: four rectangles and three zero counts.
    static constexpr int kMinStreamSize = 76;

    KelRect boundingRectangle;
    KelRect hvFlipRectangle;
    KelRect hFlipRectangle;
    KelRect vFlipRectangle;
    std::vector<std::unique_ptr<DynamicCollisionLineSegment>> lineSegments;
    std::vector<std::unique_ptr<DynamicCollisionCircle>> circles;
    std::vector<std::unique_ptr<DynamicCollisionHotSpot>> hotSpots;
};

} // namespace Collision2D
