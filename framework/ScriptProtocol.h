#pragma once

#include "core/Object.h"
#include "core/ScriptBinding.h"
#include "core/SmartPointer.h"

#include <string>
#include <vector>

class LuaScript;

namespace Core {
class File;
}

// What game objects, levels and the game share of their scripts: calls into
// another script, objects owned for a script, and tagged script values on a
// network stream.
namespace Kelvane::ScriptProtocol {

using ManagedObjects = std::vector<Core::SmartPointer<Core::Object>>;

// The script exists and is loaded.
bool IsRunning(const LuaScript* script);

// The "ObjectFunction" row: (function name, number of results n, arguments)
// on caller. n is a checked integer; missing, negative or refused it is 0.
// The arguments are copied to target's thread, the function called there
// with n results, and those copied back and removed from target. No results
// when target is not running or the call fails.
int ObjectFunction(lua_State* caller, LuaScript* target);

// The "AddManagedObject" row: (object, name). Only a live engine object is
// taken; numbers, tables, script-owned values and foreign userdata add
// nothing.
template <typename Owner>
int AddManagedObject(lua_State* state, Owner& owner)
{
    if (lua_gettop(state) < 2)
        return 0;
    Core::Object* object = Core::Script::ToObject<Core::Object>(state, 1);
    std::size_t length = 0;
    const char* name = lua_tolstring(state, 2, &length);
    if (object && name)
        owner.AddManagedObject(object, std::string(name, length));
    return 0;
}

// Each object's own data, in list order (nulls skipped). Objects that hold
// each other through their data would recurse for ever: past a depth the
// file fails instead.
void WriteManagedData(Core::File& file, const ManagedObjects& objects);
void ReadManagedData(Core::File& file, const ManagedObjects& objects);

// "SaveNetworkData": the count of the values on state, then each value as a
// tag and its data. Nothing without a stream or without values. A coroutine
// is written as nil, so the values after it keep their places.
int SaveNetworkData(lua_State* state, Core::File* stream);
// "LoadNetworkData": the values written by SaveNetworkData, pushed on state;
// functions, userdata and tables of other classes give nothing. The stream
// comes from a peer: reading stops at the first value that does not fit in
// the bytes left, at an unknown tag and where the stack cannot grow, and the
// values pushed so far are returned.
int LoadNetworkData(lua_State* state, Core::File* stream);

} // namespace Kelvane::ScriptProtocol
