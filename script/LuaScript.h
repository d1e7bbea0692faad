#pragma once

#include "core/Object.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct lua_State;

// The script host: one instance per scripted level or game object, running
// its script in its own thread (a coroutine) of one master state. Each
// thread has private globals that fall back on the master's for reading, so
// scripts never see each other's globals but all see the prelude's
// constructors. A file is compiled once: later instances of the same file run
// a copy of the first one's bytecode. Main thread only. Keeps the plain object
// push and class name ("Object"); not registered, as nothing rebuilds one
// from a stream.
class LuaScript : public Core::Object
{
public:
    // A new instance, entered in the list of instances.
    static LuaScript* CreateLuaScript();
    // Removes the first listed entry equal to script and destroys it; a
    // script that is not listed is left alone. A script destroyed from inside
    // its own call (a hook that ends its object) keeps its thread until the
    // outermost call returns and is deleted then: the caller of that call
    // must not use it afterwards.
    static void DestroyLuaScript(LuaScript* script);
    // The first listed instance loaded from exactly this path (the engine's
    // Windows form), or null. Instances loaded from bytecode have no path.
    static LuaScript* FindLuaScript(const std::string& path);

    // The master state, made at first use with the base (with coroutines),
    // table, string and math libraries, without file loading, and the prelude.
    static lua_State* GetMasterState();
    // Destroys the instances still listed, then the master state and every
    // script-owned value in it. The next GetMasterState starts afresh.
    static void CloseMasterState();

    // Copies the values of one script thread onto another, for calls between
    // scripts: with skip non-zero, positions skip + 2 to the top; otherwise
    // the last count values (all of them when there are fewer). Nil, booleans,
    // light userdata, numbers and strings are copied; Point2D, Vector2D and
    // Color tables are rebuilt by the target's own constructors; an engine
    // object is pushed again and a script-owned value copied. Anything else
    // (functions, threads, other tables, foreign or stale userdata) is
    // dropped. Returns the number of values pushed on to. Never raises.
    static int CopyScriptValues(lua_State* from, lua_State* to, int skip, int count);

    // The path of a script file: the executable's folder, "\Resources\Scripts\"
    // and the base name of fileName (what follows the last '\' or '/'). Names
    // come from saved games and peers, so only the base name is kept; "",
    // ".", ".." and names holding a NUL are refused with an empty result.
    static std::string ResolveScriptPath(const std::string& fileName);

    // How a file that is missing or does not compile is reported.
    enum class CompileFailure
    {
        // The "Script Error" box, then the application is asked to quit.
        kShowAndQuit,
        // One line on stderr and nothing else: for scripts a peer starts.
        kReportOnly,
    };

    // Compiles the file at path, keeps its bytecode and runs it once. An
    // empty path does nothing. The instance counts as loaded even when the
    // file does not compile.
    void Load(const std::string& path, CompileFailure failure = CompileFailure::kShowAndQuit);
    // Compiles the file into this instance's bytecode and leaves the compiled
    // chunk on the thread for Load to run.
    bool Compile(const std::string& path, CompileFailure failure = CompileFailure::kShowAndQuit);
    // Runs a copy of source's bytecode in this instance, without a path. A
    // chunk that does not load is reported on stderr and nothing runs; the
    // instance counts as loaded either way, as with Load.
    void LoadCompiled(const LuaScript& source);
    bool IsNotLoaded() const { return loadState_ != 1; }

    // The thread every call into the script runs on; null when the master
    // state had no room to make one.
    lua_State* GetThread() const { return thread_; }
    const std::string& GetPath() const { return path_; }

    // Calls the script function name with the nargs values on top of the
    // thread as arguments, as a protected call. The name is looked up raw
    // in the private globals, then in the master's. False (arguments popped)
    // when it is not a function or the call fails. The first failure of each
    // function of an instance is reported on stderr; later ones are only
    // counted, and their number reported when the instance goes, so a hook
    // that fails at every frame says so once. On success nresults values are
    // left on the thread.
    bool CallFunction(const char* name, int nargs, int nresults);
    // Hooks: the function called with no results and nothing left behind.
    bool CallHook(const char* name);
    bool CallHook(const char* name, float value);
    bool CallHook(const char* name, Core::Base* object);
    // Stores object (pushed as its class; nil for null) as the private global
    // name of this script, as "self" or a managed object. False when the
    // thread has no room.
    bool SetGlobal(const char* name, Core::Base* object);

    // The chunk reader and dump writer handed to the library.
    static const char* ChunkReader(lua_State* state, void* data, std::size_t* size);
    static int DumpWriter(lua_State* state, const void* bytes, std::size_t size, void* buffer);

private:
    class RunningCall;

    LuaScript();
    ~LuaScript() override;
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    // Runs the chunk on top of the thread as a protected call.
    void Run();
    // Reports the failure of the call of name (or counts a repeat of it) and
    // pops the error value.
    void ReportCallFailure(const char* name);
    // Pushes object as its class, or nil for null; false, nothing pushed,
    // when the thread has no room.
    bool PushObjectOrNil(Core::Base* object);

    // The prelude run into the master globals: the value constructors the
    // engine calls by name.
    static const char* const kPrelude;

    lua_State* thread_ = nullptr;
    // The registry reference that keeps the thread alive while the instance is.
    int threadReference_;
    std::int32_t loadState_ = 0;
    std::vector<unsigned char> bytecode_;
    std::string path_;
    // Calls running on the thread; the instance is never deleted under one.
    int runningCalls_ = 0;
    // Destroyed during a call: the outermost call deletes it on return.
    bool destroyPending_ = false;
    // Per function that failed: the failures since the one reported.
    std::map<std::string, std::int64_t> repeatedFailures_;
};
