/*
 * Fills the contact records that a DGEO_C pair holds per touched shape kind. A caller takes the
 * record to fill with CurrentContact, writes it with WritePairContact, AppendStaticContacts or
 * MirrorContact, and then calls AdvanceContact to move the pair's count past it.
 * DropHandedContacts later removes the records marked handed. Each contact slot names its own
 * shape in one of two parallel id arrays, circle or segment, and sets the other array's slot to
 * kNoOwnShape.
 */
#include "collision/ContactRecording.h"

#include <algorithm>
#include <vector>

namespace Collision2D {

std::uint32_t* OwnShapeIds(ContactRecord& record, ShapeKind own)
{
    // Any kind other than Circle selects the segment ids.
    return own == ShapeKind::Circle ? record.myCircleUserId : record.myLineSegmentUserId;
}

const std::uint32_t* OwnShapeIds(const ContactRecord& record, ShapeKind own)
{
    return own == ShapeKind::Circle ? record.myCircleUserId : record.myLineSegmentUserId;
}

ContactRecord& CurrentContact(DGEO_C& pair, ShapeKind touched)
{
    // Noted as reached, for the next clear.
    if (touched == ShapeKind::Circle) {
        // reached is raised to count + 1 so a later clear knows this entry was written.
        pair.reachedCircles = std::max(pair.reachedCircles, pair.currentCirclesNumber + 1);
        return pair.circles[static_cast<std::size_t>(pair.currentCirclesNumber)];
    }
    pair.reachedLineSegments = std::max(pair.reachedLineSegments, pair.currentLineSegmentsNumber + 1);
    return pair.lineSegments[static_cast<std::size_t>(pair.currentLineSegmentsNumber)];
}

void AdvanceContact(DGEO_C& pair, ShapeKind touched)
{
    if (touched == ShapeKind::Circle)
        pair.AdvanceCircles();
    else
        pair.AdvanceLineSegments();
}

namespace {

template <typename Record>
void DropHanded(std::vector<Record>& records, std::int32_t& count)
{
    const auto first = records.begin();
    // Only the first count records are examined, and the records that stay keep their order.
    const auto kept = std::remove_if(first, first + count, [](const Record& record) { return record.handed; });
    // For example, 5 records with 2 handed leave a count of 3.
    count = static_cast<std::int32_t>(kept - first);
}

} // namespace

void DropHandedContacts(DGEO_C& pair)
{
    DropHanded(pair.circles, pair.currentCirclesNumber);
    DropHanded(pair.lineSegments, pair.currentLineSegmentsNumber);
}

void SetOwnShape(ContactRecord& record, int slot, ShapeKind own, std::uint32_t ownId)
{
    const ShapeKind other = own == ShapeKind::Circle ? ShapeKind::LineSegment : ShapeKind::Circle;
    OwnShapeIds(record, own)[slot] = ownId;
    OwnShapeIds(record, other)[slot] = kNoOwnShape;
}

void AppendStaticContacts(ContactRecord& record, const Math::Vector2D* points, int count,
                          const Math::Vector2D& normal, ShapeKind own, std::uint32_t ownId)
{
    // The count is capped at kContactSlots, and the new points take the last count slots. For
    // example, with 4 slots, 3 held points and 2 new ones, the count becomes 4 and points[0] and
    // points[1] go to slots 2 and 3.
    record.numberOfIntersectedPoints = std::min(record.numberOfIntersectedPoints + count, kContactSlots);
    for (int k = 0; k < count; ++k) {
        const int slot = record.numberOfIntersectedPoints - count + k;
        record.contactPoint[slot] = points[k];
        record.normal[slot] = normal;
        SetOwnShape(record, slot, own, ownId);
    }
}

void WritePairContact(ContactRecord& record, const Math::Vector2D* points, int count, const Math::Vector2D& normal,
                      float depth, std::uint32_t otherId, ShapeKind own, std::uint32_t ownId)
{
    // This replaces the earlier points rather than appending to them.
    record.numberOfIntersectedPoints = count;
    for (int k = 0; k < count; ++k) {
        record.contactPoint[k] = points[k];
        record.normal[k] = normal;
    }
    // A negative depth is stored as 0.
    record.penetrationDistance = std::max(depth, 0.0f);
    record.userId = otherId;
    // Only slot 0 receives the own shape id.
    SetOwnShape(record, 0, own, ownId);
    // A directly written record is never handed, so DropHandedContacts keeps it.
    record.handed = false;
}

void MirrorContact(const ContactRecord& giver, ShapeKind giverOwn, ContactRecord& receiver, ShapeKind receiverOwn)
{
    receiver.numberOfIntersectedPoints = giver.numberOfIntersectedPoints;
    for (int k = 0; k < giver.numberOfIntersectedPoints; ++k) {
        receiver.contactPoint[k] = giver.contactPoint[k];
        // The normal is negated so that it faces the receiver.
        receiver.normal[k] = -giver.normal[k];
    }
    receiver.penetrationDistance = giver.penetrationDistance;
    // The ids swap roles: the giver's own shape becomes the receiver's other shape, and the
    // giver's userId becomes the receiver's own id.
    receiver.userId = OwnShapeIds(giver, giverOwn)[0];
    SetOwnShape(receiver, 0, receiverOwn, giver.userId);
    // Marking it handed lets DropHandedContacts remove this mirrored copy.
    receiver.handed = true;
}

} // namespace Collision2D
