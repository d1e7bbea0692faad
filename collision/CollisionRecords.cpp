/*
 * Streams the contact records and manages their growable result buffers. Each record writes the
 * shared head first and then its own fields, in the same order its reader expects. The buffered
 * records read into locals through ReadRecordBuffer and commit only after every part has passed,
 * so counts and sizes stay within bounds. User-data pointers are never streamed and are set to
 * null on read. The adders advance a buffer and then fill the entry at count - 1, and
 * ClearContacts resets a geometry record for a new frame.
 */
#include "collision/CollisionRecords.h"

#include "core/File.h"

#include <algorithm>

namespace Collision2D {

void BRECT_C::Write(Core::File& file) const
{
    file.WriteInt32(id);
    rectangleIntersection.Write(file);
    Math::WriteVector2D(file, contactPosition);
    file.WriteFloat(contactOrientation);
}

bool BRECT_C::Read(Core::File& file)
{
    // Fields are overwritten as they are read, so after a failure the record may hold a mix of old
    // and read values.
    file.ReadInt32(id);
    rectangleIntersection.Read(file);
    Math::ReadVector2D(file, contactPosition);
    file.ReadFloat(contactOrientation);
    // The pointer is not part of the stream, so it is cleared rather than left pointing where the
    // record's previous contents pointed.
    otherUserData = nullptr;
    return !file.HasFailed();
}

void COLLISION_C::Write(Core::File& file) const
{
    file.WriteInt32(id);
    Math::WriteVector2D(file, contactPosition);
    file.WriteFloat(contactOrientation);
    file.WriteFloat(penetrationDistance);
}

bool COLLISION_C::Read(Core::File& file)
{
    file.ReadInt32(id);
    Math::ReadVector2D(file, contactPosition);
    file.ReadFloat(contactOrientation);
    file.ReadFloat(penetrationDistance);
    return !file.HasFailed();
}

ContactRecord::ContactRecord()
{
    // Every own-shape slot starts out as none.
    std::fill(std::begin(myCircleUserId), std::end(myCircleUserId), kNoOwnShape);
    std::fill(std::begin(myLineSegmentUserId), std::end(myLineSegmentUserId), kNoOwnShape);
}

void ContactRecord::ResetOwnShapes()
{
    std::fill(std::begin(myCircleUserId), std::end(myCircleUserId), kNoOwnShape);
    std::fill(std::begin(myLineSegmentUserId), std::end(myLineSegmentUserId), kNoOwnShape);
    // Unlike the constructor, which relies on the member initializer, this also zeroes the point
    // count.
    numberOfIntersectedPoints = 0;
}

void ContactRecord::Write(Core::File& file) const
{
    COLLISION_C::Write(file);
    // All four slots are written whatever the point count, each as point, normal and both
    // own-shape ids, followed by the count and the user id.
    for (int i = 0; i < kContactSlots; ++i) {
        Math::WriteVector2D(file, contactPoint[i]);
        Math::WriteVector2D(file, normal[i]);
        file.WriteUInt32(myCircleUserId[i]);
        file.WriteUInt32(myLineSegmentUserId[i]);
    }
    file.WriteInt32(numberOfIntersectedPoints);
    file.WriteUInt32(userId);
}

bool ContactRecord::Read(Core::File& file)
{
    // The head's result is not checked here; the HasFailed test below covers it together with the
    // slot reads.
    COLLISION_C::Read(file);
    for (int i = 0; i < kContactSlots; ++i) {
        Math::ReadVector2D(file, contactPoint[i]);
        Math::ReadVector2D(file, normal[i]);
        file.ReadUInt32(myCircleUserId[i]);
        file.ReadUInt32(myLineSegmentUserId[i]);
    }
    std::int32_t points = 0;
    file.ReadInt32(points);
    file.ReadUInt32(userId);
    if (file.HasFailed())
        return false;
    // Readers of the record index the points by this count.
    if (points < 0 || points > kContactSlots) {
        file.MarkFailed();
        return false;
    }
    numberOfIntersectedPoints = points;
    otherUserData = nullptr;
    return true;
}

// Each buffer starts with the one default entry at count 0, because the entry at the count must
// always exist; the sizes start at kResultBufferStep.
DGEO_C::DGEO_C()
    : lineSegments(1)
    , circles(1)
{
}

void DGEO_C::Write(Core::File& file) const
{
    COLLISION_C::Write(file);
    // Each buffer is stored as its size, its count and only the entries in use; Read rebuilds
    // count + 1 entries.
    file.WriteInt32(buffer_LineSegments);
    file.WriteInt32(currentLineSegmentsNumber);
    for (std::int32_t i = 0; i < currentLineSegmentsNumber; ++i)
        lineSegments[static_cast<std::size_t>(i)].Write(file);
    file.WriteInt32(buffer_Circles);
    file.WriteInt32(currentCirclesNumber);
    for (std::int32_t i = 0; i < currentCirclesNumber; ++i)
        circles[static_cast<std::size_t>(i)].Write(file);
    file.WriteInt32(deltaBuffer);
}

bool DGEO_C::Read(Core::File& file)
{
    if (!COLLISION_C::Read(file))
        return false;
    std::int32_t segmentBuffer = 0;
    std::int32_t segmentCount = 0;
    file.ReadInt32(segmentBuffer);
    file.ReadInt32(segmentCount);
    std::vector<LNS_C> segments;
    if (!ReadRecordBuffer(file, segmentBuffer, segmentCount, LNS_C::kStreamSize, segments))
        return false;
    std::int32_t circleBuffer = 0;
    std::int32_t circleCount = 0;
    file.ReadInt32(circleBuffer);
    file.ReadInt32(circleCount);
    std::vector<CIR_C> readCircles;
    if (!ReadRecordBuffer(file, circleBuffer, circleCount, CIR_C::kStreamSize, readCircles))
        return false;
    std::int32_t step = 0;
    if (!file.ReadInt32(step))
        return false;
    // The step must lie in 1..65536, since a later AdvanceBuffer grows the buffer size by it.
    if (!IsValidStoredStep(step)) {
        file.MarkFailed();
        return false;
    }
    // Nothing is assigned until both buffers and the step have passed. The reached counts equal
    // the read counts because those entries are the ones a later clear may need to reset.
    lineSegments = std::move(segments);
    buffer_LineSegments = segmentBuffer;
    currentLineSegmentsNumber = segmentCount;
    circles = std::move(readCircles);
    buffer_Circles = circleBuffer;
    currentCirclesNumber = circleCount;
    reachedLineSegments = segmentCount;
    reachedCircles = circleCount;
    deltaBuffer = step;
    otherUserData = nullptr;
    // The other object's position is working state and is not in the stream, so it is zeroed.
    otherContactPosition = {};
    return true;
}

void DGEO_C::AdvanceLineSegments()
{
    // For example, with count 4 and size 5, the count becomes 5, the size 10 and the vector is
    // resized to 6 entries.
    AdvanceBuffer(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer);
}

void DGEO_C::AdvanceCircles()
{
    AdvanceBuffer(circles, currentCirclesNumber, buffer_Circles, deltaBuffer);
}

void DGEO_C::ClearContacts()
{
    // Only entries up to the larger of the reached count and the count are reset, and only their
    // first own-shape ids; entries beyond were untouched since the last clear.
    for (LNS_C& segment : ReachedEntries(lineSegments, currentLineSegmentsNumber, reachedLineSegments)) {
        segment.myCircleUserId[0] = kNoOwnShape;
        segment.myLineSegmentUserId[0] = kNoOwnShape;
    }
    for (CIR_C& circle : ReachedEntries(circles, currentCirclesNumber, reachedCircles)) {
        circle.myCircleUserId[0] = kNoOwnShape;
        circle.myLineSegmentUserId[0] = kNoOwnShape;
    }
    // The reached counts go back to 0 with the counts, so the next clear covers only what this
    // frame takes.
    currentLineSegmentsNumber = 0;
    currentCirclesNumber = 0;
    reachedLineSegments = 0;
    reachedCircles = 0;
}

void TMAP_DATA_BASE::Write(Core::File& file) const
{
    // One byte followed by four 32-bit values gives the 17 bytes of kStreamSize.
    file.WriteByte(id);
    file.WriteInt32(cellX);
    file.WriteInt32(cellY);
    file.WriteInt32(collisionSide);
    file.WriteInt32(hotSpotIndex);
}

bool TMAP_DATA_BASE::Read(Core::File& file)
{
    file.ReadByte(id);
    file.ReadInt32(cellX);
    file.ReadInt32(cellY);
    file.ReadInt32(collisionSide);
    file.ReadInt32(hotSpotIndex);
    return !file.HasFailed();
}

void TMAP_DATA::Write(Core::File& file) const
{
    // The base fields come first, so a TMAP_DATA record starts with the same fields as a
    // TMAP_DATA_BASE record.
    TMAP_DATA_BASE::Write(file);
    Math::WriteVector2D(file, position);
    Math::WriteVector2D(file, normal);
    file.WriteFloat(zAngle);
}

bool TMAP_DATA::Read(Core::File& file)
{
    TMAP_DATA_BASE::Read(file);
    Math::ReadVector2D(file, position);
    Math::ReadVector2D(file, normal);
    file.ReadFloat(zAngle);
    return !file.HasFailed();
}

// Each vector holds one entry, the one at count 0, while its size counter starts at
// kTileMapEntryBuffer (20); further entries are made as the count reaches them.
TMAP_C::TMAP_C()
    : newEntries(1)
    , staticEntries(1)
{
}

void TMAP_C::Write(Core::File& file) const
{
    COLLISION_C::Write(file);
    // The step, both counts and both sizes come before any entries, so Read can check all five
    // counters first.
    file.WriteInt32(deltaBuffer);
    file.WriteInt32(currentNewIdsNumber);
    file.WriteInt32(currentStaticIdsNumber);
    file.WriteInt32(buffer_NewIds);
    file.WriteInt32(buffer_StaticIds);
    for (std::int32_t i = 0; i < currentNewIdsNumber; ++i)
        newEntries[static_cast<std::size_t>(i)].Write(file);
    for (std::int32_t i = 0; i < currentStaticIdsNumber; ++i)
        staticEntries[static_cast<std::size_t>(i)].Write(file);
}

bool TMAP_C::Read(Core::File& file)
{
    if (!COLLISION_C::Read(file))
        return false;
    std::int32_t step = 0;
    std::int32_t newCount = 0;
    std::int32_t staticCount = 0;
    std::int32_t newBuffer = 0;
    std::int32_t staticBuffer = 0;
    file.ReadInt32(step);
    file.ReadInt32(newCount);
    file.ReadInt32(staticCount);
    file.ReadInt32(newBuffer);
    file.ReadInt32(staticBuffer);
    // One check after the five reads covers all of them.
    if (file.HasFailed())
        return false;
    if (!IsValidStoredStep(step)) {
        file.MarkFailed();
        return false;
    }
    std::vector<TMAP_DATA> readNew;
    if (!ReadRecordBuffer(file, newBuffer, newCount, TMAP_DATA::kStreamSize, readNew))
        return false;
    std::vector<TMAP_DATA_BASE> readStatic;
    if (!ReadRecordBuffer(file, staticBuffer, staticCount, TMAP_DATA_BASE::kStreamSize, readStatic))
        return false;
    // Assigned only after the step and both buffers have passed, so a failed read leaves the
    // record as it was.
    deltaBuffer = step;
    currentNewIdsNumber = newCount;
    currentStaticIdsNumber = staticCount;
    buffer_NewIds = newBuffer;
    buffer_StaticIds = staticBuffer;
    newEntries = std::move(readNew);
    staticEntries = std::move(readStatic);
    otherUserData = nullptr;
    return true;
}

void TMAP_C::AdvanceNewEntries()
{
    AdvanceBuffer(newEntries, currentNewIdsNumber, buffer_NewIds, deltaBuffer);
}

void TMAP_C::AdvanceStaticEntries()
{
    AdvanceBuffer(staticEntries, currentStaticIdsNumber, buffer_StaticIds, deltaBuffer);
}

void TMAP_C::AddNewEntry(const TMAP_DATA& entry)
{
    // Advancing first makes the entry at count - 1 the new one. From count 0, the count becomes 1,
    // entry 0 is written, and the vector grows to 2 so that entry 1 exists.
    AdvanceNewEntries();
    newEntries[static_cast<std::size_t>(currentNewIdsNumber - 1)] = entry;
}

void TMAP_C::AddStaticEntry(std::uint8_t tileId, std::int32_t cellX, std::int32_t cellY,
                            std::int32_t collisionSide, std::int32_t hotSpotIndex)
{
    AdvanceStaticEntries();
    // As with new entries, the reference is taken after the advance, because AdvanceBuffer may
    // resize the vector.
    TMAP_DATA_BASE& entry = staticEntries[static_cast<std::size_t>(currentStaticIdsNumber - 1)];
    entry.id = tileId;
    entry.cellX = cellX;
    entry.cellY = cellY;
    entry.collisionSide = collisionSide;
    entry.hotSpotIndex = hotSpotIndex;
}

} // namespace Collision2D
