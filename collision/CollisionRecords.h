#pragma once

#include "collision/KelRect.h"
#include "math/Vector2D.h"

#include "core/File.h"

struct lua_State;

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Collision2D {

// Own-shape id meaning that no shape of the recording object is involved.
inline constexpr std::uint32_t kNoOwnShape = 192038273u;
// Growth step of every result buffer, and the size a new buffer starts with.
inline constexpr std::int32_t kResultBufferStep = 5;
// Tile-map records start with room for this many cell entries.
inline constexpr std::int32_t kTileMapEntryBuffer = 20;
// Largest buffer size or growth step a stream may ask for: these allocate
// without stored bytes behind them.
inline constexpr std::int32_t kMaximumStoredBufferSize = 65536;
// Contact points of one record.
inline constexpr int kContactSlots = 4;

// A stored buffer is usable only when the entry at its count exists.
constexpr bool IsValidStoredBuffer(std::int32_t count, std::int32_t bufferSize)
{
    return count >= 0 && count < bufferSize && bufferSize <= kMaximumStoredBufferSize;
}

constexpr bool IsValidStoredStep(std::int32_t step)
{
    return step >= 1 && step <= kMaximumStoredBufferSize;
}

// Appending to a result buffer: the caller filled the entry at count; the
// count moves on and, when it reaches the buffer size, the size grows by a
// fixed step. The size is a number: entries are made only as the count first
// reaches them, so the entry at the count always exists and a buffer holds no
// more than its owner has used. A moving object has many buffers; kept this
// small, the ones a frame touches lie close together in memory.
template <typename Record>
void AdvanceBuffer(std::vector<Record>& entries, std::int32_t& count, std::int32_t& bufferSize,
                   std::int32_t step)
{
    ++count;
    if (count >= bufferSize)
        bufferSize += step;
    if (static_cast<std::size_t>(count) >= entries.size())
        entries.resize(static_cast<std::size_t>(count) + 1);
}

// The entries of a buffer a writer may have changed since its count last went
// back to 0: those in use and every one taken as the current entry since then
// (reached, kept by the buffer's owner), within the buffer. The entries past
// them are as that restart left them.
template <typename Record>
std::span<Record> ReachedEntries(std::vector<Record>& entries, std::int32_t count, std::int32_t reached)
{
    const auto size = static_cast<std::size_t>(std::max(reached, count));
    return {entries.data(), std::min(size, entries.size())};
}

// Reads count stored records into a new buffer, after checking that the pair
// is usable and that the records fit in what is left. The buffer holds the
// read entries and the default one at the count; the rest of its size is
// made when it is reached, so a stream cannot make the reader allocate far
// beyond its own length. out changes only when everything was read.
template <typename Record>
bool ReadRecordBuffer(Core::File& file, std::int32_t bufferSize, std::int32_t count, int minBytesEach,
                      std::vector<Record>& out);

// Contact of two moving objects tested by their rectangles only.
struct BRECT_C
{
    // Stream size in bytes.
    static constexpr int kStreamSize = 32;

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    void* otherUserData = nullptr;
    std::int32_t id = 0;
    KelRect rectangleIntersection;
    Math::Vector2D contactPosition;
    float contactOrientation = 0.0f;
};

// Head shared by every contact record with another shape or object.
class COLLISION_C
{
public:
    virtual ~COLLISION_C() = default;

    virtual void Write(Core::File& file) const;
    virtual bool Read(Core::File& file);

    // Collision object id of the other party.
    std::int32_t id = 0;
    // The recording object's reference point and orientation at the contact.
    Math::Vector2D contactPosition;
    float contactOrientation = 0.0f;
    float penetrationDistance = 0.0f;

protected:
    COLLISION_C() = default;
    COLLISION_C(const COLLISION_C&) = default;
    COLLISION_C& operator=(const COLLISION_C&) = default;
};

// Contact with one circle or one segment: up to four points.
class ContactRecord : public COLLISION_C
{
public:
    static constexpr int kStreamSize = 124;

    ContactRecord();

    void Write(Core::File& file) const override;
    bool Read(Core::File& file) override;

    // Every own-shape id back to "none" and no point in use.
    void ResetOwnShapes();

    // First, so it fills the head's tail padding: a reader of the contacts
    // finds the count, the depth and the first points on the same lines.
    std::int32_t numberOfIntersectedPoints = 0;
    void* otherUserData = nullptr;
    Math::Vector2D contactPoint[kContactSlots];
    Math::Vector2D normal[kContactSlots];
    // User id of the other shape.
    std::uint32_t userId = 0;
    // User ids of the recording object's own shapes, per contact point.
    std::uint32_t myCircleUserId[kContactSlots];
    std::uint32_t myLineSegmentUserId[kContactSlots];
    // Working state of the pair tests, never streamed: the record is a copy
    // the other object of the pair handed over, withdrawn when the contact it
    // copies gives way to an earlier one.
    bool handed = false;
};

// The recording object touched a circle.
class CIR_C : public ContactRecord
{
};

// The recording object touched a line segment.
class LNS_C : public ContactRecord
{
};

// Contact with another moving object's geometry: one record per other object.
class DGEO_C : public COLLISION_C
{
public:
    // Head, both buffer sizes and counts, and the step.
    static constexpr int kMinStreamSize = 40;

    DGEO_C();

    void Write(Core::File& file) const override;
    bool Read(Core::File& file) override;

    void AdvanceLineSegments();
    void AdvanceCircles();
    // Start of a frame: counts to 0 and the first own-shape ids of the
    // records to "none".
    void ClearContacts();

    void* otherUserData = nullptr;
    // The other object's reference point at the contact, as its own record
    // of the pair holds it, so a reader of the pair needs no search through
    // the other object's records. Working state, never streamed.
    Math::Vector2D otherContactPosition;
    std::vector<LNS_C> lineSegments;
    std::vector<CIR_C> circles;
    std::int32_t currentLineSegmentsNumber = 0;
    std::int32_t currentCirclesNumber = 0;
    std::int32_t deltaBuffer = kResultBufferStep;
    std::int32_t buffer_LineSegments = kResultBufferStep;
    std::int32_t buffer_Circles = kResultBufferStep;
    // Highest count + 1 a record was taken as current at since the last
    // clear, so a clear touches only those records (see ReachedEntries).
    std::int32_t reachedLineSegments = 0;
    std::int32_t reachedCircles = 0;
};

// A tile-map cell touched by an object.
struct TMAP_DATA_BASE
{
    static constexpr int kStreamSize = 17;

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    // The tile's id, one byte in memory and in streams.
    std::uint8_t id = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t collisionSide = 0;
    std::int32_t hotSpotIndex = 0;
};

// A tile-map cell the object has just entered, with where and how.
struct TMAP_DATA : TMAP_DATA_BASE
{
    static constexpr int kStreamSize = 37;

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Math::Vector2D position;
    Math::Vector2D normal;
    float zAngle = 0.0f;
};

// Contact with one tile map.
class TMAP_C : public COLLISION_C
{
public:
    // Head and the five counters.
    static constexpr int kMinStreamSize = 40;

    TMAP_C();

    void Write(Core::File& file) const override;
    bool Read(Core::File& file) override;

    void AdvanceNewEntries();
    void AdvanceStaticEntries();
    // These advance first, then write the entry at count - 1.
    void AddNewEntry(const TMAP_DATA& entry);
    void AddStaticEntry(std::uint8_t tileId, std::int32_t cellX, std::int32_t cellY,
                        std::int32_t collisionSide, std::int32_t hotSpotIndex);

    void* otherUserData = nullptr;
    std::int32_t deltaBuffer = kResultBufferStep;
    std::int32_t currentNewIdsNumber = 0;
    std::int32_t currentStaticIdsNumber = 0;
    std::int32_t buffer_NewIds = kTileMapEntryBuffer;
    std::int32_t buffer_StaticIds = kTileMapEntryBuffer;
    std::vector<TMAP_DATA> newEntries;
    std::vector<TMAP_DATA_BASE> staticEntries;
};

// Script tables of the records, for the game's scripts. Each builds a new
// table through the script global of its name ("CreateCIR_C" and the others)
// and raw-sets the record's keys on it; arrays are filled by the globals
// "CreateArrayTable" (four values) and "CreateArrayTableVar" and cover every
// entry a buffer holds, scripts reading the counts to know which are in use.
// They return the table's stack position, -1 (nothing pushed) for a null
// record and 0 (nothing pushed) when the stack cannot grow. A missing or
// failing global costs nothing but its result: a fresh table stands in.
int CreateBRECT_C(lua_State* state, const BRECT_C* record);
int CreateCIR_C(lua_State* state, const CIR_C* record);
int CreateLNS_C(lua_State* state, const LNS_C* record);
int CreateDGEO_C(lua_State* state, const DGEO_C* record);
int CreateTMAP_C(lua_State* state, const TMAP_C* record);
int CreateTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE* record);
int CreateTMAP_DATA(lua_State* state, const TMAP_DATA* record);
// A plain new table with "top", "left", "right" and "bottom".
int CreateRectangleTable(lua_State* state, const KelRect& rectangle);

template <typename Record>
bool ReadRecordBuffer(Core::File& file, std::int32_t bufferSize, std::int32_t count, int minBytesEach,
                      std::vector<Record>& out)
{
    if (!IsValidStoredBuffer(count, bufferSize)) {
        file.MarkFailed();
        return false;
    }
    if (!file.CheckCount(count, minBytesEach))
        return false;
    std::vector<Record> entries(static_cast<std::size_t>(count) + 1);
    for (std::int32_t i = 0; i < count; ++i) {
        if (!entries[static_cast<std::size_t>(i)].Read(file))
            return false;
    }
    out = std::move(entries);
    return true;
}

} // namespace Collision2D
