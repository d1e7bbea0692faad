#include "script/LuaScript.h"

#include "core/NativePath.h"
#include "core/RegularFile.h"
#include "core/ScriptBinding.h"
#include "core/ScriptValues.h"
#include "core/String.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"

#include <lua.hpp>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

lua_State* master = nullptr;

// Every live instance, in creation order.
std::vector<LuaScript*>& Scripts()
{
    static std::vector<LuaScript*> scripts;
    return scripts;
}

// The bytecode handed to lua_load, in one piece.
struct ChunkSource
{
    const std::vector<unsigned char>* bytes;
    bool given;
};

// One stderr line for a failed script call; pops the error value.
void ReportError(lua_State* thread, const char* where)
{
    const char* message = lua_tostring(thread, -1);
    std::fprintf(stderr, "Script error in %s: %s\n", where, message ? message : "(an error value that is not a string)");
    lua_pop(thread, 1);
}

// Opens the libraries of the master state, as a protected call. No io, os,
// package or debug, and no file loading: script names come from saved games
// and peers.
int OpenLibraries(lua_State* state)
{
    static const luaL_Reg libraries[] = {
        {"", &luaopen_base}, // with coroutine
        {LUA_TABLIBNAME, &luaopen_table},
        {LUA_STRLIBNAME, &luaopen_string},
        {LUA_MATHLIBNAME, &luaopen_math},
    };
    for (const luaL_Reg& library : libraries) {
        lua_pushcfunction(state, library.func);
        lua_pushstring(state, library.name);
        lua_call(state, 1, 0);
    }
    for (const char* name : {"dofile", "loadfile"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    return 0;
}

// luaL_loadfile on a FIFO would wait for a writer for ever: only a regular
// file is loaded. Leaves the chunk or the error message on the thread.
int LoadFile(lua_State* thread, const std::string& path)
{
    Core::FileError error;
    std::FILE* file = Core::OpenRegularFile(path, &error);
    if (!file) {
        lua_pushstring(thread, error.message.c_str());
        return LUA_ERRFILE;
    }
    std::fclose(file);
    return luaL_loadfile(thread, path.c_str());
}

} // namespace

// Counts a call running on an instance's thread for its duration; the last
// one to end deletes an instance destroyed meanwhile.
class LuaScript::RunningCall
{
public:
    explicit RunningCall(LuaScript& script)
        : script_(script)
    {
        ++script_.runningCalls_;
    }
    ~RunningCall()
    {
        if (--script_.runningCalls_ == 0 && script_.destroyPending_)
            delete &script_;
    }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;

private:
    LuaScript& script_;
};

LuaScript* LuaScript::CreateLuaScript()
{
    auto* script = new LuaScript();
    Scripts().push_back(script);
    return script;
}

void LuaScript::DestroyLuaScript(LuaScript* script)
{
    auto& scripts = Scripts();
    auto entry = std::find(scripts.begin(), scripts.end(), script);
    if (entry == scripts.end())
        return;
    scripts.erase(entry);
    // Deleting now would free the thread that is running the call.
    if (script->runningCalls_ > 0)
        script->destroyPending_ = true;
    else
        delete script;
}

LuaScript* LuaScript::FindLuaScript(const std::string& path)
{
    if (path.empty())
        return nullptr;
    for (LuaScript* script : Scripts()) {
        if (script->path_ == path)
            return script;
    }
    return nullptr;
}

lua_State* LuaScript::GetMasterState()
{
    if (master)
        return master;
    master = luaL_newstate();
    if (!master)
        throw std::bad_alloc();
    int status = lua_cpcall(master, &OpenLibraries, nullptr);
    if (status == 0)
        status = luaL_loadbuffer(master, kPrelude, std::strlen(kPrelude), "=prelude");
    if (status == 0)
        status = lua_pcall(master, 0, 0, 0);
    if (status != 0)
        ReportError(master, "the master state's set-up");
    assert(status == 0 && "the master state's libraries and prelude load");
    return master;
}

void LuaScript::CloseMasterState()
{
    auto& scripts = Scripts();
    while (!scripts.empty()) {
        LuaScript* script = scripts.back();
        scripts.pop_back();
        delete script;
    }
    if (master) {
        lua_close(master);
        master = nullptr;
    }
}

LuaScript::LuaScript()
    : threadReference_(LUA_NOREF)
{
    lua_State* masterState = GetMasterState();
    if (!lua_checkstack(masterState, 1))
        return;
    // The registry reference keeps the thread from being collected; the
    // master stack stays as it was.
    lua_State* thread = lua_newthread(masterState);
    threadReference_ = luaL_ref(masterState, LUA_REGISTRYINDEX);
    if (!lua_checkstack(thread, 4))
        return;
    // Private globals: reads of names the script did not assign fall through
    // to the master's, every assignment stays here. _G names the private
    // table, so _G.x = 1 stays private too.
    lua_newtable(thread);
    lua_createtable(thread, 0, 1);
    lua_pushliteral(thread, "__index");
    lua_pushvalue(thread, LUA_GLOBALSINDEX);
    lua_rawset(thread, -3);
    lua_setmetatable(thread, -2);
    lua_pushliteral(thread, "_G");
    lua_pushvalue(thread, -2);
    lua_rawset(thread, -3);
    lua_replace(thread, LUA_GLOBALSINDEX);
    thread_ = thread;
}

LuaScript::~LuaScript()
{
    assert(runningCalls_ == 0 && "a script is destroyed while its thread runs a call");
    for (const auto& [name, repeats] : repeatedFailures_) {
        if (repeats > 0)
            std::fprintf(stderr, "Script error in %s%s%s: %lld more failures after the one reported\n", name.c_str(),
                         path_.empty() ? "" : " of ", path_.c_str(), static_cast<long long>(repeats));
    }
    if (master)
        luaL_unref(master, LUA_REGISTRYINDEX, threadReference_);
}

void LuaScript::Load(const std::string& path, CompileFailure failure)
{
    if (path.empty())
        return;
    path_ = path;
    const bool compiled = Compile(path, failure);
    loadState_ = 1;
    if (compiled)
        Run();
}

bool LuaScript::Compile(const std::string& path, CompileFailure failure)
{
    if (path.empty() || !thread_ || !lua_checkstack(thread_, 1))
        return false;
    if (LoadFile(thread_, Core::NativePath(path)) != 0) {
        const char* message = lua_tostring(thread_, -1);
        if (failure == CompileFailure::kReportOnly) {
            std::fprintf(stderr, "Script error: %s\n", message ? message : path.c_str());
        } else {
            PAL::MessageBox("Script Error", message ? message : path, PAL::MessageBoxIconKind::Error,
                            PAL::MessageBoxFlag::OK);
            PAL::PostQuit();
        }
        lua_pop(thread_, 1);
        return false;
    }
    // The dump keeps the debug information, so run-time errors still name
    // the file and line.
    std::vector<unsigned char> buffer;
    if (lua_dump(thread_, &DumpWriter, &buffer) != 0) {
        lua_pop(thread_, 1);
        std::fprintf(stderr, "Script error in %s: out of memory while keeping its bytecode\n", path.c_str());
        return false;
    }
    bytecode_ = std::move(buffer);
    return true;
}

void LuaScript::LoadCompiled(const LuaScript& source)
{
    if (!thread_ || !lua_checkstack(thread_, 1))
        return;
    loadState_ = 1;
    ChunkSource chunk{&source.bytecode_, false};
    if (lua_load(thread_, &ChunkReader, &chunk, "loaded_chunk") != 0) {
        ReportError(thread_, "loaded_chunk");
        return;
    }
    bytecode_ = source.bytecode_;
    Run();
}

void LuaScript::Run()
{
    RunningCall running(*this);
    if (lua_pcall(thread_, 0, 0, 0) != 0)
        ReportError(thread_, path_.empty() ? "loaded_chunk" : path_.c_str());
}

bool LuaScript::CallFunction(const char* name, int nargs, int nresults)
{
    if (!thread_)
        return false;
    if (!lua_checkstack(thread_, std::max(nresults, 0) + 2) || !lua_checkstack(master, 1)) {
        lua_pop(thread_, nargs);
        return false;
    }
    // Raw lookups: private globals, then the master's. Nothing a script
    // attached to either table runs here, outside any protected call.
    lua_pushstring(thread_, name);
    lua_rawget(thread_, LUA_GLOBALSINDEX);
    if (lua_isnil(thread_, -1)) {
        lua_pop(thread_, 1);
        lua_pushvalue(master, LUA_GLOBALSINDEX);
        lua_xmove(master, thread_, 1);
        lua_pushstring(thread_, name);
        lua_rawget(thread_, -2);
        lua_remove(thread_, -2);
    }
    if (!lua_isfunction(thread_, -1)) {
        lua_pop(thread_, nargs + 1);
        return false;
    }
    lua_insert(thread_, -(nargs + 1));
    RunningCall running(*this);
    if (lua_pcall(thread_, nargs, nresults, 0) != 0) {
        ReportCallFailure(name);
        return false;
    }
    return true;
}

void LuaScript::ReportCallFailure(const char* name)
{
    // Past this many functions, failures are reported each time rather
    // than remembered.
    constexpr std::size_t kMaximumFailingFunctions = 64;
    const auto repeated = repeatedFailures_.find(name);
    if (repeated != repeatedFailures_.end()) {
        ++repeated->second;
        lua_pop(thread_, 1);
        return;
    }
    if (repeatedFailures_.size() < kMaximumFailingFunctions)
        repeatedFailures_.emplace(name, 0);
    ReportError(thread_, name);
}

bool LuaScript::CallHook(const char* name)
{
    return CallFunction(name, 0, 0);
}

bool LuaScript::CallHook(const char* name, float value)
{
    if (!thread_ || !lua_checkstack(thread_, 1))
        return false;
    lua_pushnumber(thread_, value);
    return CallFunction(name, 1, 0);
}

bool LuaScript::CallHook(const char* name, Core::Base* object)
{
    return PushObjectOrNil(object) && CallFunction(name, 1, 0);
}

bool LuaScript::SetGlobal(const char* name, Core::Base* object)
{
    if (!thread_ || !lua_checkstack(thread_, 1))
        return false;
    lua_pushstring(thread_, name);
    if (!PushObjectOrNil(object)) {
        lua_pop(thread_, 1);
        return false;
    }
    lua_rawset(thread_, LUA_GLOBALSINDEX);
    return true;
}

bool LuaScript::PushObjectOrNil(Core::Base* object)
{
    if (!thread_)
        return false;
    const int top = lua_gettop(thread_);
    if (object)
        object->PushToScript(thread_);
    else if (lua_checkstack(thread_, 1))
        lua_pushnil(thread_);
    if (lua_gettop(thread_) == top + 1)
        return true;
    lua_settop(thread_, top);
    return false;
}

int LuaScript::CopyScriptValues(lua_State* from, lua_State* to, int skip, int count)
{
    const int size = lua_gettop(from);
    if (!lua_checkstack(to, size + 1) || !lua_checkstack(from, 1))
        return 0;
    int first = 1;
    int last = std::min(count, size);
    if (skip != 0) {
        first = skip + 2;
        last = size;
    } else if (count != 0 && size > count) {
        first = size - count + 1;
        last = size;
    }
    first = std::max(first, 1);
    int pushed = 0;
    for (int position = first; position <= last; ++position) {
        switch (lua_type(from, position)) {
        case LUA_TNIL:
        case LUA_TBOOLEAN:
        case LUA_TLIGHTUSERDATA:
        case LUA_TNUMBER:
        case LUA_TSTRING:
            lua_pushvalue(from, position);
            lua_xmove(from, to, 1);
            ++pushed;
            break;
        case LUA_TTABLE:
            pushed += Core::Script::CopyValueTable(from, position, to) ? 1 : 0;
            break;
        case LUA_TUSERDATA:
            pushed += Core::Script::CopyUserdata(from, position, to) ? 1 : 0;
            break;
        default: // functions and threads stay behind
            break;
        }
    }
    return pushed;
}

std::string LuaScript::ResolveScriptPath(const std::string& fileName)
{
    if (fileName.find('\0') != std::string::npos)
        return {};
    const Core::String baseName = Core::GetFileName(fileName);
    if (baseName.empty() || baseName == "." || baseName == "..")
        return {};
    return std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Scripts\\" + baseName;
}

const char* LuaScript::ChunkReader(lua_State*, void* data, std::size_t* size)
{
    auto* chunk = static_cast<ChunkSource*>(data);
    if (chunk->given || chunk->bytes->empty()) {
        *size = 0;
        return nullptr;
    }
    chunk->given = true;
    *size = chunk->bytes->size();
    return reinterpret_cast<const char*>(chunk->bytes->data());
}

int LuaScript::DumpWriter(lua_State*, const void* bytes, std::size_t size, void* buffer)
{
    auto* out = static_cast<std::vector<unsigned char>*>(buffer);
    const auto* first = static_cast<const unsigned char*>(bytes);
    try {
        out->insert(out->end(), first, first + size);
    } catch (const std::bad_alloc&) {
        return 1; // stops the dump; Compile reports it
    }
    return 0;
}
