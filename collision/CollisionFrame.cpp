/*
 * Builds and stores a sprite frame's collision data: a bounding rectangle plus line segments,
 * circles and hot spots, each held in an unflipped form and three mirrored forms. The Add and Set
 * methods drop non-finite input, then fill every flip slot, either with mirrored geometry or, when
 * flipVariants is false, with the same geometry, so a lookup by any Flip finds a value. Write
 * emits the four rectangles and then each shape list behind its count. Read parses into
 * temporaries and changes the frame only once every part has succeeded.
 */
#include "collision/CollisionFrame.h"

#include "collision/FiniteValues.h"
#include "core/File.h"

namespace Collision2D {

namespace {

// Mirror images of a local point.
Math::Vector2D Mirror(const Math::Vector2D& p, Flip flip)
{
    // Mirroring is about the local origin: HFlip negates x, VFlip negates y and HVFlip negates
    // both, so (3, 2) becomes (-3, 2) under HFlip.
    switch (flip) {
    case Flip::HVFlip:
        return {-p.x, -p.y};
    case Flip::HFlip:
        return {-p.x, p.y};
    case Flip::VFlip:
        return {p.x, -p.y};
    case Flip::NoFlip:
        break;
    }
    return p;
}

// The three non-identity flips; each Add method sets NoFlip itself and then loops over these.
constexpr Flip kMirrored[] = {Flip::HVFlip, Flip::HFlip, Flip::VFlip};

template <typename Shape>
void WriteShapes(Core::File& file, const std::vector<std::unique_ptr<Shape>>& shapes)
{
    // The count goes ahead of the shapes because ReadShapes needs it to know how many shapes to
    // parse.
    file.WriteInt32(static_cast<std::int32_t>(shapes.size()));
    for (const auto& shape : shapes)
        shape->Write(file);
}

template <typename Shape>
bool ReadShapes(Core::File& file, std::vector<std::unique_ptr<Shape>>& shapes)
{
    std::int32_t count = 0;
    if (!file.ReadInt32(count))
        return false;
    // A negative count marks the file failed, so any later HasFailed check on the same file also
    // sees the error.
    if (count < 0) {
        file.MarkFailed();
        return false;
    }
    // The file vets the count against each shape's stream size before that count sizes the
    // reservation below.
    if (!file.CheckCount(count, Shape::kStreamSize))
        return false;
    shapes.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto shape = std::make_unique<Shape>();
        // Shapes read before a failure stay in the vector; Read passes temporaries, so they never
        // reach the frame.
        if (!shape->Read(file))
            return false;
        shapes.push_back(std::move(shape));
    }
    return true;
}

} // namespace

void CollisionFrame::SetBoundingRectangle(const KelRect& r, bool flipVariants)
{
    // A rectangle with any non-finite value is ignored, and all four stored rectangles stay as
    // they were.
    if (!IsFinite(r))
        return;
    boundingRectangle = r;
    if (!flipVariants) {
        hvFlipRectangle = r;
        hFlipRectangle = r;
        vFlipRectangle = r;
        return;
    }
    // Each mirror negates the mirrored axis and swaps its opposite edges, so left stays at or
    // below right and bottom at or below top; under HFlip, left 2 and right 5 become left -5 and
    // right -2.
    hvFlipRectangle = KelRect(-r.bottom, -r.right, -r.left, -r.top);
    hFlipRectangle = KelRect(r.top, -r.right, -r.left, r.bottom);
    vFlipRectangle = KelRect(-r.bottom, r.left, r.right, -r.top);
}

const KelRect& CollisionFrame::GetBoundingRectangle(Flip flip) const
{
    switch (flip) {
    case Flip::HVFlip:
        return hvFlipRectangle;
    case Flip::HFlip:
        return hFlipRectangle;
    case Flip::VFlip:
        return vFlipRectangle;
    case Flip::NoFlip:
        break;
    }
    return boundingRectangle;
}

void CollisionFrame::AddLineSegment(const Math::Vector2D& a, const Math::Vector2D& b, std::int32_t userId,
                                    bool flipVariants)
{
    if (!AreFinite(a, b))
        return;
    auto shape = std::make_unique<DynamicCollisionLineSegment>();
    shape->Set(Flip::NoFlip, Math::LineSegment2D(a, b));
    // With variants, the mirrored ends are swapped for HFlip and VFlip but not for HVFlip; for a =
    // (1, 0) and b = (3, 2), HFlip stores (-3, 2) to (-1, 0).
    for (Flip flip : kMirrored) {
        if (!flipVariants) {
            shape->Set(flip, Math::LineSegment2D(a, b));
        } else if (flip == Flip::HVFlip) {
            // A half turn keeps the turning sense, so the ends keep their order
            // and the left normal still points outward.
            shape->Set(flip, Math::LineSegment2D(Mirror(a, flip), Mirror(b, flip)));
        } else {
            // One mirror reverses the turning sense; exchanging the ends keeps
            // the left normal outward.
            shape->Set(flip, Math::LineSegment2D(Mirror(b, flip), Mirror(a, flip)));
        }
    }
    // The signed id is kept as its unsigned bit pattern, so -1 is stored as 0xFFFFFFFF.
    shape->SetUserId(static_cast<std::uint32_t>(userId));
    lineSegments.push_back(std::move(shape));
}

void CollisionFrame::AddCircle(const Math::Vector2D& center, float radius, std::int32_t userId, bool flipVariants)
{
    if (!AreFinite(center, radius))
        return;
    auto shape = std::make_unique<DynamicCollisionCircle>();
    // Only the centre is mirrored; the radius is the same in all four variants.
    shape->Set(Flip::NoFlip, Math::Circle2D(center, radius));
    for (Flip flip : kMirrored)
        shape->Set(flip, Math::Circle2D(flipVariants ? Mirror(center, flip) : center, radius));
    shape->SetUserId(static_cast<std::uint32_t>(userId));
    circles.push_back(std::move(shape));
}

void CollisionFrame::AddHotSpot(const Math::Vector2D& point, bool flipVariants)
{
    if (!IsFinite(point))
        return;
    auto shape = std::make_unique<DynamicCollisionHotSpot>();
    shape->SetHotSpot(Flip::NoFlip, point);
    for (Flip flip : kMirrored)
        shape->SetHotSpot(flip, flipVariants ? Mirror(point, flip) : point);
    hotSpots.push_back(std::move(shape));
}

// The four bounding rectangles are left as they are.
void CollisionFrame::Clear()
{
    lineSegments.clear();
    circles.clear();
    hotSpots.clear();
}

// The order must match Read exactly: the unflipped, HV, H and V rectangles, then segments, circles
// and hot spots.
void CollisionFrame::Write(Core::File& file) const
{
    boundingRectangle.Write(file);
    hvFlipRectangle.Write(file);
    hFlipRectangle.Write(file);
    vFlipRectangle.Write(file);
    WriteShapes(file, lineSegments);
    WriteShapes(file, circles);
    WriteShapes(file, hotSpots);
}

bool CollisionFrame::Read(Core::File& file)
{
    KelRect rectangles[4];
    for (KelRect& rectangle : rectangles)
        rectangle.Read(file);
    // Non-finite rectangle data counts as a read failure, and the shape lists are then not read at
    // all.
    if (!file.HasFailed() && !AreFinite(rectangles[0], rectangles[1], rectangles[2], rectangles[3]))
        file.MarkFailed();
    std::vector<std::unique_ptr<DynamicCollisionLineSegment>> readSegments;
    std::vector<std::unique_ptr<DynamicCollisionCircle>> readCircles;
    std::vector<std::unique_ptr<DynamicCollisionHotSpot>> readHotSpots;
    if (file.HasFailed() || !ReadShapes(file, readSegments) || !ReadShapes(file, readCircles)
        || !ReadShapes(file, readHotSpots))
        return false;
    // The rectangles are replaced, but the new shapes are appended after any the frame already
    // holds.
    boundingRectangle = rectangles[0];
    hvFlipRectangle = rectangles[1];
    hFlipRectangle = rectangles[2];
    vFlipRectangle = rectangles[3];
    for (auto& shape : readSegments)
        lineSegments.push_back(std::move(shape));
    for (auto& shape : readCircles)
        circles.push_back(std::move(shape));
    for (auto& shape : readHotSpots)
        hotSpots.push_back(std::move(shape));
    return true;
}

} // namespace Collision2D
