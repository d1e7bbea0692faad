#pragma once

#include "collision/CollisionObjectId.h"
#include "collision/CollisionRecords.h"
#include "math/Vector2D.h"

#include <cstdint>

// Writing contacts into the result records, shared by the resting and the
// swept pair tests: which array a contact goes to, which own-shape ids it
// names, and how a record is handed to the other object of a pair.
namespace Collision2D {

enum class ShapeKind
{
    Circle,
    LineSegment,
};

// The own-shape ids of a record that name shapes of one kind.
std::uint32_t* OwnShapeIds(ContactRecord& record, ShapeKind own);
const std::uint32_t* OwnShapeIds(const ContactRecord& record, ShapeKind own);

// The contact record of a pair record that a touch of the other object's
// shape of this kind goes into, and moving past it.
ContactRecord& CurrentContact(DGEO_C& pair, ShapeKind touched);
void AdvanceContact(DGEO_C& pair, ShapeKind touched);

// Removes the pair record's contacts that the other object handed over
// (MirrorContact), the later records moving down: the contact they copy gave
// way to an earlier one of that object.
void DropHandedContacts(DGEO_C& pair);

// Names the recording object's own shape in slot `slot`; the other kind's id
// of that slot says "none", so a slot written again in the same frame never
// keeps the id of the contact it replaced.
void SetOwnShape(ContactRecord& record, int slot, ShapeKind own, std::uint32_t ownId);

// Adds `count` contacts (1 or 2) sharing one normal to a static record: the
// point count grows to at most four and the new contacts take the last slots,
// so a contact beyond the fourth overwrites the last one.
void AppendStaticContacts(ContactRecord& record, const Math::Vector2D* points, int count,
                          const Math::Vector2D& normal, ShapeKind own, std::uint32_t ownId);

// One contact of a pair record: the points with their shared normal, the
// depth (a negative one is stored as 0), the other shape's id and the own
// shape's id in slot 0; not a handed-over copy.
void WritePairContact(ContactRecord& record, const Math::Vector2D* points, int count, const Math::Vector2D& normal,
                      float depth, std::uint32_t otherId, ShapeKind own, std::uint32_t ownId);

// The same contact seen from the other object: same points and depth,
// normals turned round, the two shape ids exchanged; marked as handed over.
// `giverOwn` is the kind of the giver's own shape, `receiverOwn` that of the
// receiver's.
void MirrorContact(const ContactRecord& giver, ShapeKind giverOwn, ContactRecord& receiver, ShapeKind receiverOwn);

// A static shape's record names it: its collision object id (its serial
// number in the band of its kind, the layer, its z), its user id and owner.
template <typename StaticShape>
void NameStatic(ContactRecord& record, const StaticShape& shape, std::int32_t band, std::uint8_t layer)
{
    record.id = CollisionObjectId::Pack(shape.GetSerialNumber() + band, layer, shape.GetZCollision());
    record.userId = shape.GetUserId();
    record.otherUserData = shape.GetUserData();
}

} // namespace Collision2D
