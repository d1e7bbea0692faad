/*
 * Shared script plumbing for game objects, levels and the game. ObjectFunction copies a call's
 * arguments onto another script's thread and copies the results back. WriteManagedData and
 * ReadManagedData walk an owner's object list under one shared nesting guard. SaveNetworkData and
 * LoadNetworkData turn the values on a Lua stack into a tagged stream and back. Each stored value
 * is a network-string tag followed by its data, and the writer and ReadValue must agree on that
 * layout for every tag. Functions and userdata store a bare tag, and a table of unknown class
 * stores only its tag and class name, so a reader passes over them without losing its place.
 */
#include "framework/ScriptProtocol.h"

#include "core/File.h"
#include "core/ScriptValues.h"
#include "framework/NetworkString.h"
#include "script/LuaScript.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Kelvane::ScriptProtocol {

namespace {

// Managed objects holding each other through their data stop here.
constexpr int kMaxManagedDepth = 64;
// Shared by every managed write and read in this file. Nesting through objects' own Write or Read
// calls therefore counts toward one limit.
int managedDepth = 0;

// The smallest stored value: a tag of three bytes ("nil") and its count.
constexpr int kMinValueBytes = 4 + 3;

// Tags of the stored values.
constexpr const char* kNil = "nil";
constexpr const char* kBoolean = "tbool";
constexpr const char* kLightUserdata = "tldata";
constexpr const char* kNumber = "tnum";
constexpr const char* kString = "string";
constexpr const char* kTable = "ttable";
constexpr const char* kFunction = "tfun";
constexpr const char* kUserdata = "tuser";

// Counts one level of managed-data nesting for its lifetime. The constructor always increments and
// the destructor always decrements, so the count stays balanced even for a refused level. With a
// limit of 64, nested calls that see counts 0 to 63 proceed. The next one sees 64, is refused and
// fails the file.
class ManagedDepth
{
public:
    explicit ManagedDepth(Core::File& file)
        : within_(managedDepth < kMaxManagedDepth)
    {
        ++managedDepth;
        if (!within_)
            file.MarkFailed();
    }
    ~ManagedDepth() { --managedDepth; }
    ManagedDepth(const ManagedDepth&) = delete;
    ManagedDepth& operator=(const ManagedDepth&) = delete;

    bool Within() const { return within_; }

private:
    bool within_;
};

void WriteDouble(Core::File& file, double value)
{
    file.Write(&value, static_cast<int>(sizeof(value)));
}

// Success is taken from the file's failed state after the read, so an earlier failure on the same
// file also returns false.
bool ReadDouble(Core::File& file, double& value)
{
    file.Read(&value, static_cast<int>(sizeof(value)));
    return !file.HasFailed();
}

// The raw string field "className" of the table at position, or "".
std::string ClassNameOf(lua_State* state, int position)
{
    lua_pushliteral(state, "className");
    lua_rawget(state, position);
    std::size_t length = 0;
    // Any field that is not a string, including a missing one, gives an empty name. lua_tolstring
    // runs only on real strings, so a number field is never converted in place.
    const char* name = lua_type(state, -1) == LUA_TSTRING ? lua_tolstring(state, -1, &length) : nullptr;
    std::string className = name ? std::string(name, length) : std::string();
    lua_pop(state, 1);
    return className;
}

// The class name is always written. Only for a known value kind does each field follow, as a
// double in the kind's field order. A missing or non-numeric field is written as 0, since
// lua_tonumber returns 0 for it. A table of unknown class stores just its name, which matches
// ReadValue reading no fields for it.
void WriteTable(lua_State* state, int position, Core::File& stream)
{
    const std::string className = ClassNameOf(state, position);
    WriteNetworkString(stream, className);
    const Core::Script::ValueKind* kind = Core::Script::FindValueKind(className.c_str());
    if (!kind)
        return;
    for (int i = 0; i < kind->fieldCount; ++i) {
        lua_pushstring(state, kind->fields[i]);
        lua_rawget(state, position);
        WriteDouble(stream, lua_tonumber(state, -1));
        lua_pop(state, 1);
    }
}

// One stored value pushed on state; false to stop reading.
bool ReadValue(lua_State* state, Core::File& stream)
{
    std::string tag;
    // Each value needs one stack slot. Reading stops if the tag cannot be read or the stack cannot
    // grow.
    if (!ReadNetworkString(stream, tag) || !lua_checkstack(state, 1))
        return false;
    if (tag == kString) {
        std::string text;
        if (!ReadNetworkString(stream, text))
            return false;
        lua_pushlstring(state, text.data(), text.size());
    } else if (tag == kNil) {
        lua_pushnil(state);
    } else if (tag == kBoolean) {
        bool value = false;
        if (!stream.ReadBool(value))
            return false;
        lua_pushboolean(state, value);
    } else if (tag == kNumber) {
        double value = 0.0;
        if (!ReadDouble(stream, value))
            return false;
        lua_pushnumber(state, value);
    } else if (tag == kTable) {
        std::string className;
        if (!ReadNetworkString(stream, className))
            return false;
        const Core::Script::ValueKind* kind = Core::Script::FindValueKind(className.c_str());
        // An unknown class was written without fields, so nothing is pushed and reading goes on
        // with the next value.
        if (!kind)
            return true;
        std::array<double, 4> fields{};
        for (int i = 0; i < kind->fieldCount; ++i) {
            if (!ReadDouble(stream, fields[static_cast<std::size_t>(i)]))
                return false;
        }
        // One value is built from the kind and the fields read. A zero result from PushScriptValue
        // stops reading.
        return Core::Script::PushScriptValue(state, *kind, fields.data()) != 0;
    } else if (tag != kUserdata && tag != kLightUserdata && tag != kFunction) {
        return false;
    }
    return true;
}

} // namespace

bool IsRunning(const LuaScript* script)
{
    return script && !script->IsNotLoaded() && script->GetThread();
}

int ObjectFunction(lua_State* caller, LuaScript* target)
{
    const char* name = lua_tostring(caller, 1);
    if (!IsRunning(target) || !name)
        return 0;
    // A count is only looked for when a second argument exists. A missing, refused or negative
    // count becomes 0: for example, -3 gives max(-3, 0) = 0.
    const std::optional<int> count = lua_gettop(caller) >= 2 ? Core::Script::CheckedInt(caller, 2) : std::nullopt;
    const int results = std::max(count.value_or(0), 0);
    // The name is copied because lua_tostring's pointer is only valid while that value stays on
    // the caller's stack, and the call runs before the name is used again.
    const std::string function(name);
    lua_State* thread = target->GetThread();
    // This is the thread's top before the arguments go on. It is restored after the results are
    // copied back, so the target's stack ends where it started.
    const int top = lua_gettop(thread);
    const int arguments = LuaScript::CopyScriptValues(caller, thread, 1, 0);
    if (!target->CallFunction(function.c_str(), arguments, results))
        return 0;
    // A script calling its own object finds the results where they are.
    if (thread == caller)
        return results;
    const int returned = LuaScript::CopyScriptValues(thread, caller, 0, results);
    lua_settop(thread, top);
    return returned;
}

void WriteManagedData(Core::File& file, const ManagedObjects& objects)
{
    const ManagedDepth depth(file);
    if (!depth.Within())
        return;
    // Objects are written in list order, which ReadManagedData relies on; null entries write
    // nothing.
    for (const auto& object : objects) {
        if (object)
            object->Write(file);
    }
}

void ReadManagedData(Core::File& file, const ManagedObjects& objects)
{
    const ManagedDepth depth(file);
    if (!depth.Within())
        return;
    // A copy: a managed object's reading may run script that changes the list.
    const ManagedObjects reading = objects;
    for (const auto& object : reading) {
        // Reading stops at the first failure, so later objects never read from a stream that is
        // already out of step.
        if (file.HasFailed())
            return;
        if (object)
            object->Read(file);
    }
}

int SaveNetworkData(lua_State* state, Core::File* stream)
{
    const int count = lua_gettop(state);
    // Two extra slots are reserved for the field lookups WriteTable pushes. The function always
    // returns 0: the stream is the output, and nothing is pushed back to the script.
    if (!stream || count == 0 || !lua_checkstack(state, 2))
        return 0;
    // The count covers every position, including those stored as nil, so the reader sees one tag
    // per position.
    stream->WriteInt32(count);
    for (int position = 1; position <= count; ++position) {
        switch (lua_type(state, position)) {
        case LUA_TBOOLEAN:
            WriteNetworkString(*stream, kBoolean);
            stream->WriteBool(lua_toboolean(state, position) != 0);
            break;
        case LUA_TLIGHTUSERDATA:
            WriteNetworkString(*stream, kLightUserdata);
            break;
        case LUA_TNUMBER:
            WriteNetworkString(*stream, kNumber);
            WriteDouble(*stream, lua_tonumber(state, position));
            break;
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(state, position, &length);
            WriteNetworkString(*stream, kString);
            WriteNetworkString(*stream, std::string(text, length));
            break;
        }
        case LUA_TTABLE:
            WriteNetworkString(*stream, kTable);
            WriteTable(state, position, *stream);
            break;
        case LUA_TFUNCTION:
            WriteNetworkString(*stream, kFunction);
            break;
        case LUA_TUSERDATA:
            WriteNetworkString(*stream, kUserdata);
            break;
        default: // nil, and a coroutine, which has no stored form
            WriteNetworkString(*stream, kNil);
            break;
        }
    }
    return 0;
}

int LoadNetworkData(lua_State* state, Core::File* stream)
{
    if (!stream)
        return 0;
    std::int32_t count = 0;
    if (!stream->ReadInt32(count) || count <= 0)
        return 0;
    // A peer's count is believed only as far as the bytes left could hold.
    const std::int64_t values = std::min<std::int64_t>(count, stream->GetBytesLeft() / kMinValueBytes);
    // With 70 bytes left, values becomes min(count, 70 / 7 = 10), so a claimed count of 1000 runs
    // at most 10 reads.
    const int top = lua_gettop(state);
    for (std::int64_t i = 0; i < values; ++i) {
        if (!ReadValue(state, *stream))
            break;
    }
    // The number of values actually pushed becomes the result count. Values pushed before a failed
    // read stay on the stack.
    return lua_gettop(state) - top;
}

} // namespace Kelvane::ScriptProtocol
