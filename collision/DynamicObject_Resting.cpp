// Pair tests that need no swept geometry: the rectangle test, the geometry
// tests of an object that did not move, its static tests, and the dispatch
// that chooses a family and finishes the pair records.

#include "collision/DynamicObject.h"

#include "collision/CollisionFrame.h"
#include "collision/CollisionObjectId.h"
#include "collision/ContactRecording.h"
#include "collision/StaticCollisionCircle.h"
#include "collision/StaticCollisionLineSegment.h"
#include "collision/SweptGeometry.h"
#include "math/Classification.h"

#include <algorithm>

namespace Collision2D {

namespace {

using namespace Math::Classification;

constexpr ShapeKind KindOf(const Math::Circle2D*)
{
    return ShapeKind::Circle;
}

constexpr ShapeKind KindOf(const Math::LineSegment2D*)
{
    return ShapeKind::LineSegment;
}

// Where two shapes touch: one or two points, and the normal that points from
// the other shape towards the first one.
struct ShapeContact
{
    int count = 0;
    Math::Vector2D points[2];
    Math::Vector2D normal;
};

Math::Vector2D LeftNormal(const Math::LineSegment2D& s)
{
    return Perp(Unit(s.Direction()));
}

Math::Vector2D RightNormal(const Math::LineSegment2D& s)
{
    return -LeftNormal(s);
}

// Points for the codes that mean contact; false for every other code.
bool TakePoints(int code, const Math::Vector2D (&points)[2], int onePointCode, int otherOnePointCode,
                int twoPointCode, ShapeContact& contact)
{
    if (code == twoPointCode) {
        contact.count = 2;
        contact.points[0] = points[0];
        contact.points[1] = points[1];
        return true;
    }
    if (code == onePointCode || code == otherOnePointCode) {
        contact.count = 1;
        contact.points[0] = points[0];
        return true;
    }
    return false;
}

// Own segment against another segment: a crossing point, or both ends of a
// collinear overlap; the other segment's front normal.
bool Touch(const Math::LineSegment2D& mine, const Math::LineSegment2D& other, ShapeContact& contact)
{
    Math::Vector2D point;
    Math::LineSegment2D overlap;
    const int code = mine.ClassifyToLineSegment(other, point, overlap);
    const Math::Vector2D points[2] = {code == kOverlapping ? overlap.a : point, overlap.b};
    if (!TakePoints(code, points, kOnePoint, kOnePoint, kOverlapping, contact))
        return false;
    contact.normal = LeftNormal(other);
    return true;
}

// Own segment against a circle: the normal faces away from the segment's front.
bool Touch(const Math::LineSegment2D& mine, const Math::Circle2D& other, ShapeContact& contact)
{
    Math::Vector2D points[2];
    if (!TakePoints(mine.ClassifyToCircle(other, points), points, kTangent, kOneIntersection, kTwoIntersections,
                    contact))
        return false;
    contact.normal = RightNormal(mine);
    return true;
}

// Own circle against a segment: the segment's front normal.
bool Touch(const Math::Circle2D& mine, const Math::LineSegment2D& other, ShapeContact& contact)
{
    Math::Vector2D points[2];
    if (!TakePoints(mine.ClassifyToLineSegment(other, points), points, kTangent, kOneIntersection,
                    kTwoIntersections, contact))
        return false;
    contact.normal = LeftNormal(other);
    return true;
}

// Own circle against a circle: crossing or touching from inside or outside;
// one circle lying within the other is no contact.
bool Touch(const Math::Circle2D& mine, const Math::Circle2D& other, ShapeContact& contact)
{
    Math::Vector2D points[2];
    if (!TakePoints(mine.ClassifyToCircle(other, points), points, kTouchingInside, kTouchingOutside,
                    kTwoIntersections, contact))
        return false;
    contact.normal = Unit(mine.center - other.center);
    return true;
}

std::size_t ShapeCount(const CollisionFrame& frame, ShapeKind kind)
{
    return kind == ShapeKind::Circle ? frame.circles.size() : frame.lineSegments.size();
}

std::uint32_t UserIdOf(const CollisionFrame& frame, ShapeKind kind, std::size_t i)
{
    return kind == ShapeKind::Circle ? frame.circles[i]->GetUserId() : frame.lineSegments[i]->GetUserId();
}

// One record on each object for one touching pair of shapes; the other object
// gets the same points with the normal turned round.
void RecordPairContact(DGEO_C& aPair, ShapeKind aKind, std::uint32_t aId, DGEO_C& bPair, ShapeKind bKind,
                       std::uint32_t bId, const ShapeContact& contact)
{
    ContactRecord& a = CurrentContact(aPair, bKind);
    WritePairContact(a, contact.points, contact.count, contact.normal, 0.0f, bId, aKind, aId);
    MirrorContact(a, aKind, CurrentContact(bPair, aKind), bKind);
    AdvanceContact(aPair, bKind);
    AdvanceContact(bPair, aKind);
}

// Every shape of a's current frame (world form at the old pose) against every
// shape of b's, in the frames' order.
template <typename AList, typename BList>
bool TestShapePairs(DynamicObject& a, const AList& aWorld, DynamicObject& b, const BList& bWorld)
{
    using AGeometry = typename AList::value_type;
    using BGeometry = typename BList::value_type;
    if (!a.currentFrame || !b.currentFrame)
        return false;
    const ShapeKind aKind = KindOf(static_cast<const AGeometry*>(nullptr));
    const ShapeKind bKind = KindOf(static_cast<const BGeometry*>(nullptr));
    const std::size_t aCount = std::min(ShapeCount(*a.currentFrame, aKind), aWorld.size());
    const std::size_t bCount = std::min(ShapeCount(*b.currentFrame, bKind), bWorld.size());
    DGEO_C& aPair = a.collisionResults.geometries.Current();
    DGEO_C& bPair = b.collisionResults.geometries.Current();
    bool hit = false;
    for (std::size_t i = 0; i < aCount; ++i) {
        for (std::size_t j = 0; j < bCount; ++j) {
            ShapeContact contact;
            if (!Touch(aWorld[i], bWorld[j], contact))
                continue;
            RecordPairContact(aPair, aKind, UserIdOf(*a.currentFrame, aKind, i), bPair, bKind,
                              UserIdOf(*b.currentFrame, bKind, j), contact);
            hit = true;
        }
    }
    return hit;
}

// All contacts with one static shape share one record of at most four points;
// once it is full, further contacts overwrite the last slots.
void AddStaticContacts(ContactRecord& record, const ShapeContact& contact, ShapeKind own, std::uint32_t ownId)
{
    AppendStaticContacts(record, contact.points, contact.count, contact.normal, own, ownId);
    record.penetrationDistance = 0.0f;
}

template <typename WorkList, typename StaticGeometry>
bool AddShapesTouching(const CollisionFrame& frame, const WorkList& world, const StaticGeometry& other,
                       ContactRecord& record)
{
    using Geometry = typename WorkList::value_type;
    const ShapeKind kind = KindOf(static_cast<const Geometry*>(nullptr));
    const std::size_t count = std::min(ShapeCount(frame, kind), world.size());
    bool hit = false;
    for (std::size_t i = 0; i < count; ++i) {
        ShapeContact contact;
        if (!Touch(world[i], other, contact))
            continue;
        AddStaticContacts(record, contact, kind, UserIdOf(frame, kind, i));
        hit = true;
    }
    return hit;
}

// The object's segments, then its circles, against one static shape, into
// one record; on any contact the record names the static. True when the
// record is to be kept.
template <typename StaticShape>
bool RecordStaticContacts(const DynamicObject& object, const StaticShape& shape, std::int32_t band,
                          std::uint8_t layer, ContactRecord& record)
{
    if (!object.currentFrame || !shape.GetGeometry())
        return false;
    const bool bySegments = AddShapesTouching(*object.currentFrame, object.oldLineSegments, *shape.GetGeometry(),
                                              record);
    const bool byCircles = AddShapesTouching(*object.currentFrame, object.oldCircles, *shape.GetGeometry(), record);
    if (!bySegments && !byCircles)
        return false;
    NameStatic(record, shape, band, layer);
    record.contactPosition = object.oldPosition;
    record.contactOrientation = object.oldOrientation;
    return true;
}

} // namespace

void DynamicObject::CollideBoundingRectangles(DynamicObject& other, std::uint8_t layer)
{
    subStepBoundingRectangle = oldBoundingRectangle;
    other.subStepBoundingRectangle = other.oldBoundingRectangle;
    const std::int32_t steps = std::max(interpolationSteps, other.interpolationSteps);
    const float dt = 1.0f / static_cast<float>(steps);
    for (std::int32_t i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) * dt;
        subStepPosition = GetTransformAt({}, t);
        other.subStepPosition = other.GetTransformAt({}, t);
        const KelRect mine = GetBoundingRectangleAt(t);
        const KelRect theirs = other.GetBoundingRectangleAt(t);
        KelRect intersection;
        if (IntersectRectangles(mine, theirs, intersection)) {
            for (auto [self, partner] : {std::pair{this, &other}, std::pair{&other, this}}) {
                BRECT_C& record = self->collisionResults.rectangles.Current();
                record.rectangleIntersection = intersection;
                record.id = CollisionObjectId::Pack(partner->index + kDynamicObjectBand, layer,
                                                    partner->zCollision);
                record.contactPosition = self->subStepPosition;
                record.contactOrientation = self->deltaOrientation * t + self->oldOrientation;
                record.otherUserData = partner->userData;
                self->collisionResults.AdvanceRectangles();
            }
            return;
        }
        subStepBoundingRectangle = mine;
        other.subStepBoundingRectangle = theirs;
    }
}

void DynamicObject::CollideDynamic(DynamicObject& other, std::uint8_t layer)
{
    bool hit = false;
    if (!interpolate) {
        if (!updateOnIdle)
            return;
        hit = CollideResting(other);
    } else if (other.interpolate) {
        hit = CollideBothInterpolated(other);
    } else {
        hit = CollideOneInterpolated(other);
    }
    if (hit)
        FinishPairRecords(other, layer);
}

bool DynamicObject::CollideResting(DynamicObject& other)
{
    // All four run whatever the earlier ones found.
    const bool segments = TestSegmentsSegments(other);
    const bool segmentsCircles = TestSegmentsCircles(other);
    const bool circlesSegments = TestCirclesSegments(other);
    const bool circles = TestCirclesCircles(other);
    if (!segments && !segmentsCircles && !circlesSegments && !circles)
        return false;
    for (DynamicObject* self : {this, &other}) {
        DGEO_C& pair = self->collisionResults.geometries.Current();
        pair.contactPosition = self->oldPosition;
        pair.contactOrientation = self->oldOrientation;
    }
    return true;
}

void DynamicObject::FinishPairRecords(DynamicObject& other, std::uint8_t layer)
{
    for (auto [self, partner] : {std::pair{this, &other}, std::pair{&other, this}}) {
        DGEO_C& pair = self->collisionResults.geometries.Current();
        pair.id = CollisionObjectId::Pack(partner->index + kDynamicObjectBand, layer, partner->zCollision);
        pair.otherUserData = partner->userData;
        pair.otherContactPosition = partner->collisionResults.geometries.Current().contactPosition;
    }
    collisionResults.AdvanceGeometries();
    other.collisionResults.AdvanceGeometries();
}

bool DynamicObject::TestSegmentsSegments(DynamicObject& other)
{
    return TestShapePairs(*this, oldLineSegments, other, other.oldLineSegments);
}

bool DynamicObject::TestSegmentsCircles(DynamicObject& other)
{
    return TestShapePairs(*this, oldLineSegments, other, other.oldCircles);
}

bool DynamicObject::TestCirclesSegments(DynamicObject& other)
{
    return TestShapePairs(*this, oldCircles, other, other.oldLineSegments);
}

bool DynamicObject::TestCirclesCircles(DynamicObject& other)
{
    return TestShapePairs(*this, oldCircles, other, other.oldCircles);
}

void DynamicObject::CollideStaticLineSegment(const StaticCollisionLineSegment& segment, std::uint8_t layer)
{
    if (RecordStaticContacts(*this, segment, kStaticLineSegmentBand, layer, collisionResults.lineSegments.Current()))
        collisionResults.AdvanceLineSegments();
}

void DynamicObject::CollideStaticCircle(const StaticCollisionCircle& circle, std::uint8_t layer)
{
    if (RecordStaticContacts(*this, circle, kStaticCircleBand, layer, collisionResults.circles.Current()))
        collisionResults.AdvanceCircles();
}

} // namespace Collision2D
