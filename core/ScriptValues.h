#pragma once

#include <cstdint>
#include <span>

struct lua_State;

// Points, vectors and colours cross into scripts as plain tables made by the
// script's own constructors ("CreatePoint", "CreateVector", "CreateColor"),
// which tag them with a "className" so values can be recognised when they are
// copied between scripts. Numbers cross as the script's doubles: floats are
// widened when pushed and narrowed when read.
namespace Core::Script {

// The components of a script point or vector. The math layer's vector is
// built from these where it takes a script argument.
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// A script value table: its class name, the global that makes it and its
// numeric fields in reading order.
struct ValueKind
{
    const char* className;
    const char* constructor;
    const char* fields[4];
    int fieldCount;
};

inline constexpr ValueKind kPointKind{"Point2D", "CreatePoint", {"X", "Y"}, 2};
inline constexpr ValueKind kVectorKind{"Vector2D", "CreateVector", {"X", "Y"}, 2};
inline constexpr ValueKind kColorKind{"Color", "CreateColor", {"R", "G", "B", "A"}, 4};

// The kind whose class name is className, or null.
const ValueKind* FindValueKind(const char* className);

// A global constructor that engine code calls by name, and the className of
// the table it makes (null for the array fillers, which fill their first
// argument).
struct TableConstructor
{
    const char* global;
    const char* className;
};

// Every constructor the engine calls, the same set the master state defines.
std::span<const TableConstructor> GetTableConstructors();

// position made absolute, for positions counted from the top.
int AbsolutePosition(lua_State* state, int position);

// Calls the global constructor globalName with the nargs values on top of the
// stack (they are consumed) and one result, as a protected call: a missing or
// raising constructor, or one that returns anything but a table, costs its
// result and gives a fresh table carrying the constructor's "className"
// instead. Leaves exactly one table and returns its position; 0 (and nothing
// left, the arguments popped) when the stack cannot grow. Never raises except
// when memory runs out.
int CallTableConstructor(lua_State* state, const char* globalName, int nargs);

// A new value of the kind through its constructor, with its fields set by raw
// sets (a script's __newindex never runs) from values[0 .. fieldCount - 1].
// Returns its position, or 0 when the stack cannot grow.
int PushScriptValue(lua_State* state, const ValueKind& kind, const double* values);

int PushScriptPoint(lua_State* state, float x, float y);
int PushScriptVector(lua_State* state, float x, float y);
int PushScriptColor(lua_State* state, float r, float g, float b, float a);

// A script number as a float, without the undefined conversion of a number
// beyond the float range: that becomes the infinity of its sign, and NaN stays
// NaN, so the setter behind a row sees what the script gave and refuses it
// as it refuses it from C++ (and from its stream reader).
float ToFloat(double value);
// Whether the script number is one a float field may hold: finite and within
// the float range.
bool IsFiniteFloat(double value);

// The value at position, for a binding's argument. A non-table gives
// (0, 0) or opaque black; a table whose field is missing or not a number
// raises a script error. Fields are read in order X, Y (R, G, B, A) and
// narrowed with ToFloat.
Point ScriptToPoint(lua_State* state, int position);
Point ScriptToVector(lua_State* state, int position);
Color ScriptToColor(lua_State* state, int position);

// Pushes on to a new value of the same kind as the Point2D, Vector2D or Color
// table at position of from, made by to's own constructor, with the same
// fields. False, nothing pushed, for any other value or a field that is not a
// number. Reads raw and never raises except when memory runs out, so it may
// run outside a protected call.
bool CopyValueTable(lua_State* from, int position, lua_State* to);

// Property thunks: the getters push the field and return 1, the setters store
// the value at stack position 3 (object, key, value) and return 0. The float
// and int setters raise a script error for a value that is not a number and
// then leave the field unchanged; the float setter, the field's only door,
// also leaves it unchanged for a number that is not a finite float. The bool
// setter takes anything, true unless nil or false. Byte fields hold 0 or 1.
int GetFloatField(lua_State* state, const float* field);
int SetFloatField(lua_State* state, float* field);
int GetBoolField(lua_State* state, const bool* field);
int SetBoolField(lua_State* state, bool* field);
int GetBoolField(lua_State* state, const std::uint8_t* field);
int SetBoolField(lua_State* state, std::uint8_t* field);
int GetIntField(lua_State* state, const std::int32_t* field);
int SetIntField(lua_State* state, std::int32_t* field);

} // namespace Core::Script
