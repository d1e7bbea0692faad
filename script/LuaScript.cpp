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
#include <string_view>

namespace {

lua_State* master = nullptr;

// Every live instance, in creation order.
std::vector<LuaScript*>& Scripts()
{
    static std::vector<LuaScript*> scripts;
    return scripts;
}

// Bytes handed to lua_load in one piece.
struct ChunkSource
{
    const char* bytes;
    std::size_t size;
    bool given;
};

// The largest script file read: far beyond any script the game has.
constexpr std::size_t kMaximumScriptBytes = 16u << 20;

// lua_load takes a chunk whose first byte is the escape of the bytecode
// signature for a precompiled one, which the interpreter runs unchecked: a
// crafted one reaches past what the host opens. Every load of a script, from
// a file or from a script's own loadstring and load, reads through this
// reader, which refuses such a chunk before the library looks at it. Line
// breaks before it count too: a file's '#' first line leaves one.
struct TextOnlySource
{
    lua_Reader reader;
    void* data;
    const char* chunkName;
    bool checked;
};

const char* ReadTextOnly(lua_State* state, void* data, std::size_t* size)
{
    auto& source = *static_cast<TextOnlySource*>(data);
    const char* block = source.reader(state, source.data, size);
    if (source.checked || !block)
        return block;
    const std::string_view text(block, *size);
    const std::size_t first = text.find_first_not_of('\n');
    if (first == std::string_view::npos)
        return block;
    source.checked = true;
    if (text[first] != LUA_SIGNATURE[0])
        return block;
    // A file's name follows '@', a given name '='; a string is not named.
    const char* name = source.chunkName;
    const bool named = name[0] == '@' || name[0] == '=';
    luaL_error(state, "%s%sa precompiled chunk is refused: scripts load as source text only", named ? name + 1 : "",
               named ? ": " : "");
    return nullptr;
}

int LoadText(lua_State* state, lua_Reader reader, void* data, const char* chunkName)
{
    TextOnlySource source{reader, data, chunkName, false};
    return lua_load(state, &ReadTextOnly, &source, chunkName);
}

// What loadstring and load answer: the chunk, or nil and the message.
int LoadResult(lua_State* state, int status)
{
    if (status == 0)
        return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

// loadstring (text [, chunk name]), for text only.
int LoadStringText(lua_State* state)
{
    std::size_t size = 0;
    const char* text = luaL_checklstring(state, 1, &size);
    const char* chunkName = luaL_optstring(state, 2, text);
    ChunkSource chunk{text, size, false};
    return LoadResult(state, LoadText(state, &LuaScript::ChunkReader, &chunk, chunkName));
}

// The pieces load's function gives; the last one is kept at stack slot 3
// while the library reads it.
const char* ReadPieces(lua_State* state, void*, std::size_t* size)
{
    luaL_checkstack(state, 2, "too many nested functions");
    lua_pushvalue(state, 1);
    lua_call(state, 0, 1);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(state, -1))
        luaL_error(state, "reader function must return a string");
    lua_replace(state, 3);
    return lua_tolstring(state, 3, size);
}

// load (function [, chunk name]), for text only.
int LoadPieces(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    lua_settop(state, 3);
    return LoadResult(state, LoadText(state, &ReadPieces, nullptr, chunkName));
}

// One stderr line for a failed script call; pops the error value.
void ReportError(lua_State* thread, const char* where)
{
    const char* message = lua_tostring(thread, -1);
    std::fprintf(stderr, "Script error in %s: %s\n", where, message ? message : "(an error value that is not a string)");
    lua_pop(thread, 1);
}

// Opens the libraries of the master state, as a protected call. No io, os,
// package or debug, and no file loading: script names come from saved games
// and peers. loadstring and load take text only.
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
    lua_register(state, "loadstring", &LoadStringText);
    lua_register(state, "load", &LoadPieces);
    return 0;
}

// Only a regular file is read (one on a FIFO would wait for a writer for
// ever), as text. A '#' first line is skipped, as the library's file loader
// does, leaving its line break so that line numbers hold. Leaves the chunk or
// the error message on the thread.
int LoadFile(lua_State* thread, const std::string& path)
{
    Core::FileError error;
    std::string text;
    if (!Core::ReadRegularFile(path, text, kMaximumScriptBytes, &error)) {
        lua_pushstring(thread, error.message.c_str());
        return LUA_ERRFILE;
    }
    if (text.starts_with('#'))
        text.erase(0, std::min(text.find('\n'), text.size()));
    ChunkSource chunk{text.data(), text.size(), false};
    const std::string chunkName = "@" + path;
    return LoadText(thread, &LuaScript::ChunkReader, &chunk, chunkName.c_str());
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
    // Dumped by Compile from text, so the one chunk loaded unchecked.
    ChunkSource chunk{reinterpret_cast<const char*>(source.bytecode_.data()), source.bytecode_.size(), false};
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
    if (chunk->given || chunk->size == 0) {
        *size = 0;
        return nullptr;
    }
    chunk->given = true;
    *size = chunk->size;
    return chunk->bytes;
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
