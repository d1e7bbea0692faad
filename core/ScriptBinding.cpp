#include "core/ScriptBinding.h"

#include "core/ScriptHandleTable.h"

#include <cassert>

namespace Core::Script {

namespace {

// Engine metatables carry this key's address as a light-userdata key. No
// script can make a light userdata, so no table a script builds, and no
// metatable of a standard library, passes for an engine one.
const char kEngineMark = 0;

void PushMarkKey(lua_State* state)
{
    lua_pushlightuserdata(state, const_cast<char*>(&kEngineMark));
}

// Whether the value at position is an engine metatable. Needs one slot.
bool IsEngineMetatable(lua_State* state, int position)
{
    if (!lua_istable(state, position))
        return false;
    PushMarkKey(state);
    lua_rawget(state, position);
    const bool marked = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return marked;
}

// Upvalues of the closures made for rows: the row's name and its table, to
// name a refused self, and the metatable built from the table, to know a
// self pushed with it.
constexpr int kRowName = 1;
constexpr int kRowTable = 2;
constexpr int kRowMetatable = 3;

// __index of a class with properties: upvalue 1 the methods, upvalue 2 the
// property getters. A class without properties has its methods as __index.
int Index(lua_State* state)
{
    lua_settop(state, 2);
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(1));
    if (!lua_isnil(state, -1))
        return 1;
    lua_pop(state, 1);
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(2));
    if (lua_isnil(state, -1))
        return 1;
    lua_pushvalue(state, 1);
    lua_pushvalue(state, 2);
    lua_call(state, 2, 1);
    return 1;
}

// __newindex: upvalue 1 the property setters, upvalue 2 the class name.
int NewIndex(lua_State* state)
{
    lua_settop(state, 3);
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(1));
    if (lua_isnil(state, -1)) {
        const char* key = lua_type(state, 2) == LUA_TSTRING ? lua_tostring(state, 2) : luaL_typename(state, 2);
        return luaL_error(state, "%s has no property '%s'", lua_tostring(state, lua_upvalueindex(2)), key);
    }
    lua_insert(state, 1);
    lua_call(state, 3, 0);
    return 0;
}

// __gc: destroys a script-owned value once; engine objects are not owned. A
// collected part names no owner, so it never passes for one.
int CollectValue(lua_State* state)
{
    auto* userdata = static_cast<Detail::Userdata*>(lua_touserdata(state, 1));
    if (userdata && userdata->ops) {
        const Detail::ValueOps* ops = userdata->ops;
        userdata->ops = nullptr;
        userdata->handle = 0;
        ops->destroy(Detail::Payload(userdata));
    }
    return 0;
}

// Adds to the table on top one closure per row, with the row upvalues above
// (the metatable at position metatable). When a name stands twice, the first
// row wins. Needs five slots.
template <typename Row, typename Callable>
void AddRows(lua_State* state, std::span<const Row> rows, Callable callable, const BindingTable& table,
             int metatable)
{
    for (const Row& row : rows) {
        const lua_CFunction function = callable(row);
        if (!row.name || !function)
            continue;
        lua_pushstring(state, row.name);
        lua_rawget(state, -2);
        const bool present = !lua_isnil(state, -1);
        lua_pop(state, 1);
        if (present)
            continue;
        lua_pushstring(state, row.name);
        lua_pushstring(state, row.name);
        lua_pushlightuserdata(state, const_cast<BindingTable*>(&table));
        lua_pushvalue(state, metatable);
        lua_pushcclosure(state, function, 3);
        lua_rawset(state, -3);
    }
}

// Pushes registry[table.className], built from the table at the first push of
// the name; a value left there by anything else is replaced. Needs nine
// slots.
void PushMetatable(lua_State* state, const BindingTable& table)
{
    lua_pushstring(state, table.className);
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (IsEngineMetatable(state, lua_gettop(state)))
        return;
    lua_pop(state, 1);

    lua_createtable(state, 0, 5);
    PushMarkKey(state);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    // Scripts see the class name in place of the metatable, so none can change
    // what every script's objects share.
    lua_pushliteral(state, "__metatable");
    lua_pushstring(state, table.className);
    lua_rawset(state, -3);

    const int metatable = lua_gettop(state);
    lua_pushliteral(state, "__index");
    lua_createtable(state, 0, static_cast<int>(table.methods.size()));
    AddRows(state, table.methods, [](const MethodRow& row) { return row.function; }, table, metatable);
    // Without properties the methods are __index itself: a script's lookup
    // of a method is then a table read, with no C call.
    if (!table.properties.empty()) {
        lua_createtable(state, 0, static_cast<int>(table.properties.size()));
        AddRows(state, table.properties, [](const PropertyRow& row) { return row.getter; }, table, metatable);
        lua_pushcclosure(state, &Index, 2);
    }
    lua_rawset(state, -3);

    lua_pushliteral(state, "__newindex");
    lua_createtable(state, 0, static_cast<int>(table.properties.size()));
    AddRows(state, table.properties, [](const PropertyRow& row) { return row.setter; }, table, metatable);
    lua_pushstring(state, table.className);
    lua_pushcclosure(state, &NewIndex, 2);
    lua_rawset(state, -3);

    lua_pushliteral(state, "__gc");
    lua_pushcfunction(state, &CollectValue);
    lua_rawset(state, -3);

    lua_pushstring(state, table.className);
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

} // namespace

namespace Detail {

Userdata* NewUserdata(lua_State* state, const BindingTable& table, std::size_t payloadSize)
{
    assert(table.className && *table.className && "a binding table names its class");
    if (!lua_checkstack(state, 10))
        return nullptr;
    auto* userdata = new (lua_newuserdata(state, sizeof(Userdata) + payloadSize)) Userdata{&table, nullptr, 0};
    PushMetatable(state, table);
    lua_setmetatable(state, -2);
    return userdata;
}

Userdata* ToUserdata(lua_State* state, int position)
{
    position = AbsolutePosition(state, position);
    if (lua_type(state, position) != LUA_TUSERDATA || !lua_checkstack(state, 2) || !lua_getmetatable(state, position))
        return nullptr;
    const bool marked = IsEngineMetatable(state, lua_gettop(state));
    lua_pop(state, 1);
    return marked ? static_cast<Userdata*>(lua_touserdata(state, position)) : nullptr;
}

Base* ToBase(const Userdata& userdata)
{
    return ScriptHandleTable::Find(userdata.handle);
}

Userdata* ToRowUserdata(lua_State* state)
{
    // Rows are called with at least LUA_MINSTACK free slots; a row called
    // without upvalues (not through a metatable) compares with none.
    auto* userdata = static_cast<Userdata*>(lua_touserdata(state, 1));
    if (!userdata || !lua_getmetatable(state, 1))
        return nullptr;
    const bool own = lua_rawequal(state, -1, lua_upvalueindex(kRowMetatable)) != 0;
    lua_pop(state, 1);
    return own && userdata->table == lua_touserdata(state, lua_upvalueindex(kRowTable)) ? userdata : nullptr;
}

int RaiseSelfError(lua_State* state)
{
    const auto* table = static_cast<const BindingTable*>(lua_touserdata(state, lua_upvalueindex(kRowTable)));
    const char* className = table ? table->className : nullptr;
    const char* method = lua_tostring(state, lua_upvalueindex(kRowName));
    if (!className || !method)
        className = method = "?";
    const Userdata* userdata = ToUserdata(state, 1);
    if (userdata && userdata->handle != 0 && !ToBase(*userdata))
        return luaL_error(state, "%s:%s: the object no longer exists", className, method);
    const char* given = userdata ? userdata->table->className : luaL_typename(state, 1);
    return luaL_error(state, "%s:%s: self must be a %s, got %s", className, method, className, given);
}

} // namespace Detail

bool CopyUserdata(lua_State* from, int position, lua_State* to)
{
    const Detail::Userdata* userdata = Detail::ToUserdata(from, position);
    if (!userdata)
        return false;
    if (!userdata->ops) {
        Base* object = Detail::ToBase(*userdata);
        if (!object)
            return false;
        const int top = lua_gettop(to);
        object->PushToScript(to);
        if (lua_gettop(to) == top + 1)
            return true;
        lua_settop(to, top);
        return false;
    }
    if (!userdata->ops || !userdata->ops->copy)
        return false;
    return userdata->ops->copy(to, Detail::Payload(const_cast<Detail::Userdata*>(userdata)), *userdata->table);
}

std::vector<std::string> AuditTable(const BindingTable& table)
{
    std::vector<std::string> problems;
    const std::string className = table.className ? table.className : "";
    if (className.empty())
        problems.push_back("the table has no class name");
    const auto check = [&](const char* kind, std::size_t index, const char* name, bool callable) {
        const std::string row = className + ": " + kind + " row " + std::to_string(index + 1);
        if (!name || !*name)
            problems.push_back(row + " has no name");
        if (!callable)
            problems.push_back(row + " (" + (name ? name : "") + ") has no callable");
    };
    for (std::size_t i = 0; i < table.methods.size(); ++i)
        check("method", i, table.methods[i].name, table.methods[i].function != nullptr);
    for (std::size_t i = 0; i < table.properties.size(); ++i) {
        const PropertyRow& row = table.properties[i];
        check("property", i, row.name, row.getter && row.setter);
    }
    return problems;
}

} // namespace Core::Script

namespace Core {

bool PushObject(lua_State* state, Base* object, const Script::BindingTable& table)
{
    if (!object) {
        if (!lua_checkstack(state, 1))
            return false;
        lua_pushnil(state);
        return true;
    }
    Script::Detail::Userdata* userdata = Script::Detail::NewUserdata(state, table, 0);
    if (!userdata)
        return false;
    userdata->handle = object->GetScriptHandle();
    return true;
}

} // namespace Core
