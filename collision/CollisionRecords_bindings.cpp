/*
 * Turns collision result records into script tables. Each record builder asks a script constructor
 * global for its table through NewRecordTable, then raw-sets numbers, points and vectors on it.
 * Array fields come from SetArray, which hands the elements to a script filler global when the
 * stack has room and raw-sets them otherwise. Nested records, such as a geometry's contacts or a
 * tile map's entries, are built by calling the same Create functions once per element, so each
 * element's table lands on top of the stack and the array builder consumes it. Builders return -1
 * for a null record, 0 when the stack cannot grow, and otherwise the new table's stack position,
 * leaving the table on the stack.
 */
#include "collision/CollisionRecords.h"

#include "core/ScriptValues.h"

#include <lua.hpp>

namespace Collision2D {

namespace {

using Core::Script::CallTableConstructor;

// Stack room one builder needs besides the elements of one array: the
// table, a key, an array and a nested builder's own.
constexpr int kStackRoom = 16;

// Raw-sets key of the table at position to the value on top, which is popped.
void SetField(lua_State* state, int table, const char* key)
{
    // The key is pushed after the value and then moved beneath it, because lua_rawset expects the
    // key below the value.
    lua_pushstring(state, key);
    lua_insert(state, -2);
    // Pops both key and value and bypasses any metamethods of the table.
    lua_rawset(state, table);
}

void SetNumber(lua_State* state, int table, const char* key, double value)
{
    lua_pushnumber(state, value);
    SetField(state, table, key);
}

// Pushes exactly one value: what push left, or nil when it pushed nothing.
template <typename Push>
void PushOne(lua_State* state, Push push)
{
    // The top is recorded first so the code can see whether push left anything, since the push
    // helpers may leave nothing.
    const int top = lua_gettop(state);
    push();
    // The nil keeps every element at its own index, so element i still lands at key i+1, and it
    // gives SetField a value to take.
    if (lua_gettop(state) == top)
        lua_pushnil(state);
}

void SetPoint(lua_State* state, int table, const char* key, const Math::Vector2D& point)
{
    // PushOne guarantees one value on top, which SetField then pops into the field.
    PushOne(state, [&] { Core::Script::PushScriptPoint(state, point.x, point.y); });
    SetField(state, table, key);
}

void SetVector(lua_State* state, int table, const char* key, const Math::Vector2D& vector)
{
    PushOne(state, [&] { Core::Script::PushScriptVector(state, vector.x, vector.y); });
    SetField(state, table, key);
}

// Sets key to a new array of count values, element i pushed by pushElement,
// filled by the script's filler global. When the stack cannot hold every
// argument of that call the array is filled with raw sets instead.
template <typename PushElement>
void SetArray(lua_State* state, int table, const char* key, const char* filler, int count, PushElement pushElement)
{
    lua_createtable(state, count, 0);
    const int array = lua_gettop(state);
    // The filler call needs all elements on the stack at once. For example, 4 elements need 20
    // slots: the array copy, the 4 elements, and room for the call itself.
    if (lua_checkstack(state, count + kStackRoom)) {
        // This copy is the filler's first argument. The original stays at array for SetField.
        lua_pushvalue(state, array);
        for (int i = 0; i < count; ++i)
            PushOne(state, [&] { pushElement(i); });
        // The count+1 arguments are the array copy followed by the elements. A nonzero result is
        // followed by one pop, which leaves the array made above as the top value SetField takes.
        if (CallTableConstructor(state, filler, count + 1) != 0)
            lua_pop(state, 1);
    } else {
        for (int i = 0; i < count; ++i) {
            PushOne(state, [&] { pushElement(i); });
            // lua_rawseti pops the element and stores it under keys 1 through count.
            lua_rawseti(state, array, i + 1);
        }
    }
    SetField(state, table, key);
}

// The four entries of one contact field.
template <typename PushElement>
void SetFour(lua_State* state, int table, const char* key, PushElement pushElement)
{
    // All kContactSlots entries are exported, whatever numberOfIntersectedPoints says.
    SetArray(state, table, key, "CreateArrayTable", kContactSlots, pushElement);
}

// One table per held record, in buffer order.
template <typename Record, typename Builder>
void SetRecords(lua_State* state, int table, const char* key, const std::vector<Record>& records, Builder build)
{
    // The vector's full size is used, not the record's count field. Geometries therefore export
    // every held entry, and scripts receive the counts as separate fields.
    SetArray(state, table, key, "CreateArrayTableVar", static_cast<int>(records.size()),
             [&](int i) { build(state, &records[static_cast<std::size_t>(i)]); });
}

double Unsigned(std::int32_t value)
{
    // Reinterprets the 32 bits as unsigned; for example, -1 becomes 4294967295.
    return static_cast<double>(static_cast<std::uint32_t>(value));
}

// The record's new table, or 0 when the stack cannot grow.
int NewRecordTable(lua_State* state, const char* constructor)
{
    if (!lua_checkstack(state, kStackRoom))
        return 0;
    return CallTableConstructor(state, constructor, 0);
}

void SetHead(lua_State* state, int table, const COLLISION_C& record)
{
    SetNumber(state, table, "id", record.id);
    SetPoint(state, table, "contactPosition", record.contactPosition);
    SetNumber(state, table, "contactOrientation", record.contactOrientation);
    SetNumber(state, table, "penetrationDistance", record.penetrationDistance);
}

int CreateContactTable(lua_State* state, const ContactRecord* record, const char* constructor)
{
    // -1 is used so a missing record can be told apart from the 0 returned when the stack is full.
    if (!record)
        return -1;
    const int table = NewRecordTable(state, constructor);
    if (table == 0)
        return 0;
    SetHead(state, table, *record);
    SetFour(state, table, "contactPoint", [&](int i) {
        Core::Script::PushScriptPoint(state, record->contactPoint[i].x, record->contactPoint[i].y);
    });
    SetFour(state, table, "normal", [&](int i) {
        Core::Script::PushScriptVector(state, record->normal[i].x, record->normal[i].y);
    });
    SetNumber(state, table, "numberOfIntersectedPoints", record->numberOfIntersectedPoints);
    SetNumber(state, table, "userId", record->userId);
    SetFour(state, table, "myLineSegmentUserId", [&](int i) { lua_pushnumber(state, record->myLineSegmentUserId[i]); });
    SetFour(state, table, "myCircleUserId", [&](int i) { lua_pushnumber(state, record->myCircleUserId[i]); });
    return table;
}

void SetTileEntryFields(lua_State* state, int table, const TMAP_DATA_BASE& record)
{
    SetNumber(state, table, "id", record.id);
    SetNumber(state, table, "cellX", record.cellX);
    SetNumber(state, table, "cellY", record.cellY);
    SetNumber(state, table, "collisionSide", record.collisionSide);
    SetNumber(state, table, "hotSpotIndex", record.hotSpotIndex);
}

} // namespace

int CreateRectangleTable(lua_State* state, const KelRect& rectangle)
{
    // Three slots cover the table, a key and a value.
    if (!lua_checkstack(state, 3))
        return 0;
    // A plain table with four hash slots is made here instead of calling a script constructor.
    lua_createtable(state, 0, 4);
    const int table = lua_gettop(state);
    SetNumber(state, table, "top", rectangle.top);
    SetNumber(state, table, "left", rectangle.left);
    SetNumber(state, table, "right", rectangle.right);
    SetNumber(state, table, "bottom", rectangle.bottom);
    return table;
}

int CreateBRECT_C(lua_State* state, const BRECT_C* record)
{
    if (!record)
        return -1;
    const int table = NewRecordTable(state, "CreateBRECT_C");
    if (table == 0)
        return 0;
    SetNumber(state, table, "id", record->id);
    // CreateRectangleTable pushes nothing when it cannot check the stack, so PushOne stores nil
    // there instead.
    PushOne(state, [&] { CreateRectangleTable(state, record->rectangleIntersection); });
    SetField(state, table, "rectangleIntersection");
    SetPoint(state, table, "contactPosition", record->contactPosition);
    SetNumber(state, table, "contactOrientation", record->contactOrientation);
    return table;
}

int CreateCIR_C(lua_State* state, const CIR_C* record)
{
    return CreateContactTable(state, record, "CreateCIR_C");
}

int CreateLNS_C(lua_State* state, const LNS_C* record)
{
    return CreateContactTable(state, record, "CreateLNS_C");
}

int CreateDGEO_C(lua_State* state, const DGEO_C* record)
{
    if (!record)
        return -1;
    const int table = NewRecordTable(state, "CreateDGEO_C");
    if (table == 0)
        return 0;
    SetHead(state, table, *record);
    // Each held contact is built with its own constructor by CreateLNS_C and CreateCIR_C.
    SetRecords(state, table, "lineSegments", record->lineSegments, &CreateLNS_C);
    SetRecords(state, table, "circles", record->circles, &CreateCIR_C);
    SetNumber(state, table, "currentLineSegmentsNumber", record->currentLineSegmentsNumber);
    SetNumber(state, table, "currentCirclesNumber", record->currentCirclesNumber);
    SetNumber(state, table, "deltaBuffer", record->deltaBuffer);
    SetNumber(state, table, "buffer_LineSegments", record->buffer_LineSegments);
    SetNumber(state, table, "buffer_Circles", record->buffer_Circles);
    return table;
}

int CreateTMAP_C(lua_State* state, const TMAP_C* record)
{
    if (!record)
        return -1;
    const int table = NewRecordTable(state, "CreateTMAP_C");
    if (table == 0)
        return 0;
    SetHead(state, table, *record);
    // The tile map's counters go through Unsigned, so a negative stored value appears as a large
    // number. The geometry's counters above are passed as signed.
    SetNumber(state, table, "deltaBuffer", Unsigned(record->deltaBuffer));
    SetNumber(state, table, "currentNewIdsNumber", Unsigned(record->currentNewIdsNumber));
    SetNumber(state, table, "currentStaticIdsNumber", Unsigned(record->currentStaticIdsNumber));
    SetNumber(state, table, "buffer_NewIds", Unsigned(record->buffer_NewIds));
    SetNumber(state, table, "buffer_StaticIds", Unsigned(record->buffer_StaticIds));
    SetRecords(state, table, "newEntries", record->newEntries, &CreateTMAP_DATA);
    SetRecords(state, table, "staticEntries", record->staticEntries, &CreateTMAP_DATA_BASE);
    return table;
}

int CreateTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE* record)
{
    if (!record)
        return -1;
    const int table = NewRecordTable(state, "CreateTMAP_DATA_BASE");
    if (table == 0)
        return 0;
    SetTileEntryFields(state, table, *record);
    return table;
}

int CreateTMAP_DATA(lua_State* state, const TMAP_DATA* record)
{
    if (!record)
        return -1;
    const int table = NewRecordTable(state, "CreateTMAP_DATA");
    if (table == 0)
        return 0;
    SetTileEntryFields(state, table, *record);
    SetPoint(state, table, "position", record->position);
    SetVector(state, table, "normal", record->normal);
    SetNumber(state, table, "zAngle", record->zAngle);
    return table;
}

} // namespace Collision2D
