/*
 * Exercises LuaScript and its master Lua state. Scripts are written into the temporary folder's
 * Resources/Scripts and loaded into per-script threads, whose globals are private but fall back to
 * the master's. The scripts are then driven through CallHook, CallFunction and CopyScriptValues.
 * LuaScriptHost points the executable folder at the temporary folder before each test. After each
 * test it closes the master state and drains any queued quit, so every test starts with no scripts
 * listed. The tests cover compiling once with LoadCompiled, error reports by message box or
 * stderr, stack balance after hooks, thread release, copy rules, base-name path resolution, the
 * master's libraries and prelude, and a script destroyed inside its own call.
 */
#include "script/LuaScript.h"

#include "core/NativePath.h"
#include "core/ScriptBinding.h"
#include "core/ScriptValues.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "tests/support/PlatformHandlers.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Scripts live in a temporary folder set as the executable's folder; every
// test ends with the master state closed and no quit request left queued.
class LuaScriptHost : public ::testing::Test
{
protected:
    // Script paths resolve against the executable directory, so it must be set before any script
    // is written or resolved.
    LuaScriptHost() { PAL::SetExecutableDirectory(folder.Path().c_str()); }
    ~LuaScriptHost() override
    {
        LuaScript::CloseMasterState();
        // A failed compile queues a quit, and PumpMessages returns false while one is pending.
        // Looping until it returns true leaves no quit for the next test.
        while (!PAL::PumpMessages()) {
        }
        PAL::SetExecutableDirectory(nullptr);
    }

    // Writes the script file and returns its engine path.
    std::string WriteScript(const std::string& name, const std::string& code) const
    {
        // ResolveScriptPath gives the engine's form of the path, with backslashes, as
        // ScriptPathsKeepOnlyTheBaseName shows.
        folder.WriteFile("Resources/Scripts/" + name, code);
        return LuaScript::ResolveScriptPath(name);
    }

    LuaScript* LoadScript(const std::string& name, const std::string& code) const
    {
        LuaScript* script = LuaScript::CreateLuaScript();
        script->Load(WriteScript(name, code));
        return script;
    }

    // Runs code in the master state; its error text, or "".
    static std::string RunInMaster(const char* code)
    {
        lua_State* master = LuaScript::GetMasterState();
        // A compile error and a run error each leave one message on the master's stack, which is
        // copied out and popped so the stack stays balanced.
        if (luaL_loadstring(master, code) == 0 && lua_pcall(master, 0, 0, 0) == 0)
            return "";
        std::string error = lua_tostring(master, -1);
        lua_pop(master, 1);
        return error;
    }

    // The script's global name, read the way its own code reads it, as text.
    static std::string Global(LuaScript* script, const char* name)
    {
        lua_State* thread = script->GetThread();
        const int top = lua_gettop(thread);
        // The chunk runs on the script's own thread, so the name is looked up through that
        // script's globals, and a missing global comes back as "nil".
        luaL_loadstring(thread, (std::string("return tostring(") + name + ")").c_str());
        std::string value = lua_pcall(thread, 0, 1, 0) == 0 ? lua_tostring(thread, -1) : "(error)";
        // The top is restored so that the callers' stack-count checks see only their own values.
        lua_settop(thread, top);
        return value;
    }

    // The precompiled form of a chunk that sets ran.
    static std::string PrecompiledChunk()
    {
        lua_State* master = LuaScript::GetMasterState();
        std::vector<unsigned char> bytes;
        if (luaL_loadstring(master, "ran = true") != 0)
            return "";
        // DumpWriter appends the compiled chunk's bytes to the vector. The function was compiled
        // in the master only to get those bytes and is popped afterwards.
        lua_dump(master, &LuaScript::DumpWriter, &bytes);
        lua_pop(master, 1);
        return std::string(bytes.begin(), bytes.end());
    }

    KelTest::TemporaryFolder folder;
};

// Each run adds 1 to the master's Shared.runs, so the count shows how often the file's code ran.
// Mark writes one global directly and one through _G, so both routes can be checked for privacy.
constexpr const char* kCounterScript = R"lua(
    Shared.runs = Shared.runs + 1
    seenMaster = MasterValue
    function Mark() marked = 1 _G.markedThroughG = 1 end
    function WhoAmI() return self end
    function ReplaceSelf() self = 5 end
)lua";

TEST_F(LuaScriptHost, FilesCompileOnceAndEachScriptHasPrivateGlobals)
{
    ASSERT_EQ(RunInMaster("Shared = {runs = 0} MasterValue = 'master'"), "");
    Core::Object objectA, objectB;

    LuaScript* a = LuaScript::CreateLuaScript();
    const std::string path = WriteScript("counter.lua", kCounterScript);
    // A path is not listed until a script has loaded it.
    EXPECT_EQ(LuaScript::FindLuaScript(path), nullptr);
    a->SetGlobal("self", &objectA);
    a->Load(path);
    EXPECT_FALSE(a->IsNotLoaded());
    // With the file deleted, b can only run what a already compiled, which shows the file is read
    // and compiled once.
    ASSERT_EQ(std::remove(Core::NativePath(path).c_str()), 0);

    LuaScript* b = LuaScript::CreateLuaScript();
    EXPECT_TRUE(b->IsNotLoaded());
    ASSERT_EQ(LuaScript::FindLuaScript(path), a);
    b->SetGlobal("self", &objectB);
    // a's compiled chunk runs on b's thread; Shared.runs reaching 2 shows the code ran twice from
    // a single compile.
    b->LoadCompiled(*a);
    EXPECT_EQ(Global(a, "Shared.runs"), "2");
    // LoadCompiled gives b no path, which is why FindLuaScript keeps finding a for this path.
    EXPECT_EQ(b->GetPath(), "");
    EXPECT_EQ(Global(b, "seenMaster"), "master");
    EXPECT_EQ(Global(a, "seenMaster"), "master");

    ASSERT_TRUE(a->CallHook("Mark"));
    EXPECT_EQ(Global(a, "marked"), "1");
    EXPECT_EQ(Global(a, "markedThroughG"), "1");
    EXPECT_EQ(Global(b, "marked"), "nil");
    EXPECT_EQ(Global(b, "markedThroughG"), "nil");
    // Neither of a's writes, direct or through _G, reaches the master's globals.
    EXPECT_EQ(RunInMaster("assert(markedThroughG == nil and marked == nil)"), "");

    // Each script has its own self, and replacing it touches only its own.
    const auto whoAmI = [](LuaScript* script) {
        EXPECT_TRUE(script->CallFunction("WhoAmI", 0, 1));
        // The function returned its self, and ToObject turns that userdata back into the engine
        // object.
        Core::Object* self = Core::Script::ToObject<Core::Object>(script->GetThread(), -1);
        lua_pop(script->GetThread(), 1);
        return self;
    };
    EXPECT_EQ(whoAmI(a), &objectA);
    EXPECT_EQ(whoAmI(b), &objectB);
    ASSERT_TRUE(a->CallHook("ReplaceSelf"));
    EXPECT_EQ(Global(a, "self"), "5");
    // b's self still points to objectB after a replaced its own.
    EXPECT_EQ(whoAmI(b), &objectB);

    // Destroying: the first entry goes; a second destroy, or one of a
    // pointer never listed, changes nothing.
    LuaScript* other = LoadScript("other.lua", "x = 1");
    LuaScript::DestroyLuaScript(a);
    EXPECT_EQ(LuaScript::FindLuaScript(path), nullptr);
    // a is no longer listed, so destroying it again, and destroying nullptr, must leave other in
    // the list.
    LuaScript::DestroyLuaScript(a);
    LuaScript::DestroyLuaScript(nullptr);
    EXPECT_EQ(LuaScript::FindLuaScript(LuaScript::ResolveScriptPath("other.lua")), other);
    EXPECT_EQ(Global(b, "seenMaster"), "master");
}

TEST_F(LuaScriptHost, ScriptsThatDoNotCompileReportOnceAndQuit)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> code; // none: no file at all
        const char* inMessage;
        // An open for reading on a FIFO would block, so the loader must refuse it before opening
        // it.
        bool fifo = false; // a FIFO, which an open for reading would wait on
    };
    const std::string precompiled = PrecompiledChunk();
    ASSERT_FALSE(precompiled.empty());
    const Case cases[] = {
        {"missing.lua", std::nullopt, "missing.lua"},
        {"broken.lua", "x = 1\nx = = 2\n", "broken.lua:2:"},
        {"broken_after_hash.lua", "#!/usr/bin/lua\nx = 1\nx = = 2\n", "broken_after_hash.lua:3:"},
        {"fifo.lua", std::nullopt, "fifo.lua: not a regular file", true},
        {"precompiled.lua", precompiled, "precompiled.lua: a precompiled chunk is refused"},
        {"precompiled_after_hash.lua", "#!/usr/bin/lua\n" + precompiled,
         "precompiled_after_hash.lua: a precompiled chunk is refused"},
    };
    for (const Case& c : cases) {
        // No quit is pending before each case, so the false returned after the box comes from this
        // load.
        ASSERT_TRUE(PAL::PumpMessages()) << c.name;
        const std::size_t boxesBefore = KelTest::RecordedMessageBoxes().size();
        const std::string path = c.code ? WriteScript(c.name, *c.code) : LuaScript::ResolveScriptPath(c.name);
        if (c.fifo) {
            // The FIFO is made at the script's path in place of a file.
            ASSERT_EQ(::mkfifo(Core::NativePath(path).c_str(), 0600), 0);
        }
        LuaScript* script = LuaScript::CreateLuaScript();
        script->Load(path);

        // Exactly one message box is expected for each failed load.
        ASSERT_EQ(KelTest::RecordedMessageBoxes().size(), boxesBefore + 1) << c.name;
        const PAL::MessageBoxRequest& box = KelTest::RecordedMessageBoxes().back();
        EXPECT_EQ(box.caption, "Script Error") << c.name;
        EXPECT_EQ(box.iconKind, 3) << c.name;
        EXPECT_EQ(box.buttonFlags, 32) << c.name;
        EXPECT_NE(box.text.find(c.inMessage), std::string::npos) << box.text;
        // The failure queued a quit, and this pump consumes it.
        EXPECT_FALSE(PAL::PumpMessages()) << c.name;

        EXPECT_FALSE(script->IsNotLoaded()) << c.name;
        const int top = lua_gettop(script->GetThread());
        // A failed compile defines no hooks, and the empty stack stays empty.
        EXPECT_FALSE(script->CallHook("Constructor")) << c.name;
        EXPECT_EQ(lua_gettop(script->GetThread()), top) << c.name;
        EXPECT_EQ(top, 0) << c.name;
        // Each precompiled chunk would set ran if it were executed, so nil shows it never ran.
        EXPECT_EQ(Global(script, "ran"), "nil") << c.name;
    }
}

// A script's own loaders take text, and refuse a precompiled chunk (also one
// after line breaks, or given in pieces) with a message instead of running it.
TEST_F(LuaScriptHost, ScriptLoadersTakeTextOnly)
{
    // Pieces returns a reader that gives three characters per call, so a precompiled chunk reaches
    // load split across calls and must still be caught.
    ASSERT_EQ(RunInMaster("function Pieces(s) local at = 1 return function() local piece = s:sub(at, at + 2) "
                          "at = at + 3 if piece ~= '' then return piece end end end"),
              "");
    const char* loaders[] = {"loadstring(%s)", "loadstring(%s, '=named')", "load(Pieces(%s))"};
    const char* precompiled[] = {"string.dump(function() ran = true end)",
                                 "'\\n\\n' .. string.dump(function() ran = true end)"};
    const auto with = [](const char* loader, const std::string& chunk) {
        std::string code(loader);
        return code.replace(code.find("%s"), 2, chunk);
    };
    for (const char* loader : loaders) {
        // Each loader must still accept and run source text.
        EXPECT_EQ(RunInMaster(("local f = " + with(loader, "'return 7'") + " assert(f() == 7)").c_str()), "")
            << loader;
        for (const char* chunk : precompiled) {
            const std::string code = "local f, message = " + with(loader, chunk) +
                                     " assert(f == nil and message:find('a precompiled chunk is refused'), "
                                     "tostring(message)) assert(ran == nil)";
            EXPECT_EQ(RunInMaster(code.c_str()), "") << loader << ' ' << chunk;
        }
    }
}

TEST_F(LuaScriptHost, RunTimeErrorsAreReportedAndLeaveTheScriptUsable)
{
    struct Case
    {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"raises.lua", "function Before() return 1 end\nerror('top-level failure')\nfunction After() end"},
        {"yields.lua", "function Before() return 1 end\ncoroutine.yield()\nfunction After() end"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        LuaScript* script = LoadScript(c.name, c.code);
        const std::string output = ::testing::internal::GetCapturedStderr();
        // The failed top-level run writes a single line naming the script.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_NE(output.find(c.name), std::string::npos) << output;
        EXPECT_TRUE(script->CallHook("Before")) << c.name;
        EXPECT_FALSE(script->CallHook("After")) << c.name;
        // Calling the hooks leaves nothing on the thread's stack.
        EXPECT_EQ(lua_gettop(script->GetThread()), 0) << c.name;
    }
}

// A hook that fails at every frame says so once per script and hook, and
// how often it failed again when its script goes.
TEST_F(LuaScriptHost, AFailingHookIsReportedOncePerScriptAndHookThenCounted)
{
    const char* code = R"lua(
        function Update(dt) error('update failure ' .. dt) end
        function OnCollision() error('collision failure') end
    )lua";
    LuaScript* first = LoadScript("first.lua", code);
    LuaScript* second = LoadScript("second.lua", code);
    ::testing::internal::CaptureStderr();
    // Over 60 frames, Update fails 60 times per script, and OnCollision, called on even frames
    // only, fails 30 times.
    for (int frame = 0; frame < 60; ++frame) {
        for (LuaScript* script : {first, second}) {
            EXPECT_FALSE(script->CallHook("Update", static_cast<float>(frame)));
            if (frame % 2 == 0) {
                EXPECT_FALSE(script->CallHook("OnCollision"));
            }
        }
    }
    const std::string running = ::testing::internal::GetCapturedStderr();
    // Two scripts times two hooks gives four lines. The first failure of each is reported, so
    // Update's line carries dt 0.
    EXPECT_EQ(std::count(running.begin(), running.end(), '\n'), 4) << running;
    for (const char* name : {"first.lua", "second.lua"}) {
        const std::size_t update = running.find(std::string(name) + ":2: update failure 0");
        EXPECT_NE(update, std::string::npos) << running;
        EXPECT_NE(running.find(std::string(name) + ":3: collision failure"), std::string::npos) << running;
    }

    ::testing::internal::CaptureStderr();
    LuaScript::DestroyLuaScript(first);
    const std::string ended = ::testing::internal::GetCapturedStderr();
    // Destroying first reports its two counters: 60 Update failures minus the one reported leaves
    // 59, and 30 OnCollision failures minus one leaves 29.
    EXPECT_EQ(std::count(ended.begin(), ended.end(), '\n'), 2) << ended;
    EXPECT_NE(ended.find("Update of " + LuaScript::ResolveScriptPath("first.lua") + ": 59 more failures"),
              std::string::npos)
        << ended;
    EXPECT_NE(ended.find("OnCollision of " + LuaScript::ResolveScriptPath("first.lua") + ": 29 more failures"),
              std::string::npos)
        << ended;
}

TEST_F(LuaScriptHost, HooksLeaveTheStackAsTheyFoundIt)
{
    LuaScript* script = LoadScript("hooks.lua", R"lua(
        function Works() calls = (calls or 0) + 1 end
        function Fails() error('hook failure') end
        function Update(dt) lastDt = dt end
        function Touch(object) touched = object end
        notAFunction = 5
    )lua");
    lua_State* thread = script->GetThread();
    // A value sits below the hooks; every call must leave the top at 1.
    lua_pushliteral(thread, "below");
    ::testing::internal::CaptureStderr();
    // A thousand rounds make a leak of even one stack slot per call show in the top.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_FALSE(script->CallHook("Missing"));
        ASSERT_FALSE(script->CallHook("notAFunction"));
        ASSERT_FALSE(script->CallHook("Fails"));
        ASSERT_TRUE(script->CallHook("Works"));
        ASSERT_EQ(lua_gettop(thread), 1);
    }
    const std::string output = ::testing::internal::GetCapturedStderr();
    // Only Fails writes a report, and only once in a thousand calls; the missing hook and the
    // non-function return false without a line.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
    EXPECT_NE(output.find("hook failure"), std::string::npos);
    EXPECT_EQ(Global(script, "calls"), "1000");

    EXPECT_TRUE(script->CallHook("Update", 0.25f));
    // 0.25 is exact in a float, so tostring gives 0.25.
    EXPECT_EQ(Global(script, "lastDt"), "0.25");
    Core::Object object;
    EXPECT_TRUE(script->CallHook("Touch", &object));
    EXPECT_EQ(Global(script, "type(touched)"), "userdata");
    // A null object arrives in the hook as nil.
    EXPECT_TRUE(script->CallHook("Touch", static_cast<Core::Base*>(nullptr)));
    EXPECT_EQ(Global(script, "touched"), "nil");
    // Functions of the master globals answer too; arguments of a failed
    // lookup are popped.
    ASSERT_EQ(RunInMaster("function FromMaster(a) masterSaw = a end"), "");
    lua_pushinteger(thread, 7);
    // FromMaster is not defined in the script, so the lookup goes through the script's globals to
    // the master's.
    EXPECT_TRUE(script->CallFunction("FromMaster", 1, 0));
    lua_pushinteger(thread, 7);
    // When the lookup fails, the pushed argument is popped, so the top goes back to 1, the "below"
    // value.
    EXPECT_FALSE(script->CallFunction("Missing", 1, 0));
    EXPECT_EQ(lua_gettop(thread), 1);
    EXPECT_EQ(Global(script, "masterSaw"), "7");
}

TEST_F(LuaScriptHost, ThreadsAreReleasedWithTheirScripts)
{
    LuaScript* source = LoadScript("small.lua", "function Update(dt) local t = {dt} end value = 1");
    lua_State* master = LuaScript::GetMasterState();
    const int masterTop = lua_gettop(master);
    int countAtRound100 = 0;
    // The script is created, loaded and destroyed ten thousand times, and the memory measured
    // after round 100 is the baseline.
    for (int round = 1; round <= 10000; ++round) {
        LuaScript* script = LuaScript::CreateLuaScript();
        script->LoadCompiled(*source);
        LuaScript::DestroyLuaScript(script);
        if (round == 100) {
            // A full collection runs first, so the count reflects only live memory.
            lua_gc(master, LUA_GCCOLLECT, 0);
            countAtRound100 = lua_gc(master, LUA_GCCOUNT, 0);
        }
    }
    EXPECT_EQ(lua_gettop(master), masterTop);
    lua_gc(master, LUA_GCCOLLECT, 0);
    // LUA_GCCOUNT is in kilobytes. Each of the 9900 later rounds makes a thread, so threads that
    // were never released would soon pass the 64 KB allowance.
    EXPECT_LE(lua_gc(master, LUA_GCCOUNT, 0), countAtRound100 + 64);
}

TEST_F(LuaScriptHost, CopiedValuesFollowTheTypeRules)
{
    // The target's own constructors mark what they make.
    const char* constructors = R"lua(
        function CreatePoint() return {className = 'Point2D', X = 0, Y = 0, marked = true} end
        function CreateColor() return {className = 'Color', R = 0, G = 0, B = 0, A = 1, marked = true} end
    )lua";
    LuaScript* from = LoadScript("from.lua", constructors);
    LuaScript* to = LoadScript("to.lua", constructors);
    Core::Object object;
    // doomed is deleted after being set as a global, so the script is left holding a destroyed
    // object.
    auto* doomed = new Core::Object();
    from->SetGlobal("object", &object);
    from->SetGlobal("doomed", doomed);
    delete doomed;

    struct Case
    {
        const char* name;
        const char* values; // a chunk run on the source thread
        int skip;
        int count;
        int copied;
        const char* check; // a chunk run on the target with the copies as ...
        bool reverse = false;
    };
    const Case cases[] = {
        {"skip 1", "return 'Sum', 1, 'a', 'b'", 1, 0, 2, "local a, b = ... return a == 'a' and b == 'b'"},
        {"count below size", "return 1, 2, 3, 4, 5", 0, 2, 2, "local a, b = ... return a == 4 and b == 5"},
        {"count above size", "return 1, 2", 0, 3, 2, "local a, b = ... return a == 1 and b == 2"},
        {"count 0", "return 1, 2", 0, 0, 0, "return select('#', ...) == 0"},
        {"plain values", "return nil, true, 'text', 2.5", 0, 4, 4,
         "local a, b, c, d = ... return a == nil and b == true and c == 'text' and d == 2.5"},
        {"functions and threads", "return 1, print, coroutine.create(function() end), 2", 0, 4, 2,
         "local a, b = ... return a == 1 and b == 2"},
        {"point", "return {className = 'Point2D', X = 1.5, Y = -2}", 0, 1, 1,
         "local p = ... return p.marked == true and p.className == 'Point2D' and p.X == 1.5 and p.Y == -2"},
        {"color", "return {className = 'Color', R = 0.5, G = 0.25, B = 1, A = 0}", 0, 1, 1,
         "local c = ... return c.marked == true and c.R == 0.5 and c.G == 0.25 and c.B == 1 and c.A == 0"},
        {"vector", "return {className = 'Vector2D', X = 3, Y = 4}", 0, 1, 1,
         "local v = ... return v.className == 'Vector2D' and v.X == 3 and v.Y == 4"},
        {"other tables", "return {className = 'Size'}, {X = 1, Y = 2}, {}", 0, 3, 0, "return true"},
        {"point field not a number", "return {className = 'Point2D', X = 'abc', Y = 1}", 0, 1, 0, "return true"},
        {"point field not a number, way back", "return {className = 'Point2D', X = 'abc', Y = 1}", 0, 1, 0,
         "return true", true},
        {"engine object", "return object", 0, 1, 1, "return type(...) == 'userdata'"},
        {"destroyed object", "return doomed", 0, 1, 0, "return true"},
    };
    for (const Case& c : cases) {
        lua_State* source = c.reverse ? to->GetThread() : from->GetThread();
        lua_State* target = c.reverse ? from->GetThread() : to->GetThread();
        ASSERT_EQ(luaL_loadstring(source, c.values), 0) << c.name;
        ASSERT_EQ(lua_pcall(source, 0, LUA_MULTRET, 0), 0) << c.name;
        const int copied = LuaScript::CopyScriptValues(source, target, c.skip, c.count);
        EXPECT_EQ(copied, c.copied) << c.name;
        // The copies are the only values on the target's stack.
        ASSERT_EQ(lua_gettop(target), copied) << c.name;
        if (std::string(c.name) == "engine object") {
            EXPECT_EQ(Core::Script::ToObject<Core::Object>(target, 1), &object);
        }
        ASSERT_EQ(luaL_loadstring(target, c.check), 0) << c.name;
        // The check chunk is moved below the copies, so pcall passes them to it as its arguments.
        lua_insert(target, 1);
        ASSERT_EQ(lua_pcall(target, copied, 1, 0), 0) << c.name << ": " << lua_tostring(target, -1);
        EXPECT_TRUE(lua_toboolean(target, -1)) << c.name;
        lua_settop(target, 0);
        lua_settop(source, 0);
    }

    // A point is rebuilt, not shared; a foreign userdata is not taken for an
    // engine object.
    lua_State* source = from->GetThread();
    lua_State* target = to->GetThread();
    luaL_loadstring(source, "return {className = 'Point2D', X = 1, Y = 2}");
    lua_call(source, 0, 1);
    // A plain userdata block that is not an engine object is dropped, so only the point arrives.
    lua_newuserdata(source, 64);
    ASSERT_EQ(LuaScript::CopyScriptValues(source, target, 0, 2), 1);
    // Different addresses show the point was rebuilt on the target rather than shared.
    EXPECT_NE(lua_topointer(target, 1), lua_topointer(source, 1));
    lua_settop(target, 0);
    lua_settop(source, 0);
}

TEST_F(LuaScriptHost, ScriptPathsKeepOnlyTheBaseName)
{
    // Expected paths use backslashes behind the folder prefix.
    const std::string scripts = folder.Path() + "\\Resources\\Scripts\\";
    struct Case
    {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"car.lua", scripts + "car.lua"},
        {"..\\..\\Saves\\user.txt", scripts + "user.txt"},
        {"/abs/dir/x.lua", scripts + "x.lua"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"dir\\..", ""},
        {"folder/", ""},
        {std::string("a\0b", 3), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LuaScript::ResolveScriptPath(c.name), c.expected) << c.name;
}

TEST_F(LuaScriptHost, MasterStateHasTheSafeLibrariesAndThePrelude)
{
    // The file, system, package and debug libraries and the file loaders are absent from the
    // master.
    EXPECT_EQ(RunInMaster("assert(io == nil and os == nil and package == nil and debug == nil and "
                          "dofile == nil and loadfile == nil and require == nil)"),
              "");
    EXPECT_EQ(RunInMaster("assert(string.format('%d-%s', 3, 'x') == '3-x') local t = {} table.insert(t, 4) "
                          "assert(t[1] == 4 and math.floor(2.5) == 2) "
                          "assert(coroutine.resume(coroutine.create(function() end)))"),
              "");
    for (const Core::Script::TableConstructor& constructor : Core::Script::GetTableConstructors()) {
        // A constructor with a class name is called with no arguments, and one without is called
        // with a table; two calls must give two distinct tables.
        const std::string call = std::string(constructor.global) + (constructor.className ? "()" : "({})");
        const std::string code = "local a, b = " + call + ", " + call + " assert(type(a) == 'table' and a ~= b) " +
                                 "assert(a.className == " +
                                 (constructor.className ? "'" + std::string(constructor.className) + "'" : "nil") +
                                 ")";
        EXPECT_EQ(RunInMaster(code.c_str()), "") << constructor.global;
    }
    EXPECT_EQ(RunInMaster("local p, c, s, m = CreatePoint(), CreateColor(), CreateSize(), CreateMatrix() "
                          "assert(p.X == 0 and p.Y == 0 and CreateVector().className == 'Vector2D') "
                          "assert(c.R == 0 and c.G == 0 and c.B == 0 and c.A == 1) "
                          "assert(s.Width == 0 and s.Height == 0) "
                          "assert(m.Ma00 == 1 and m.Ma11 == 1 and m.Ma22 == 1 and m.Ma01 == 0 and m.Ma10 == 0 and "
                          "m.Ma02 == 0 and m.Ma12 == 0 and m.Ma20 == 0 and m.Ma21 == 0)"),
              "");
    // CreateArrayTableVar appends its extra arguments, and CreateArrayTable fills and returns the
    // very table it was given.
    EXPECT_EQ(RunInMaster("local t = CreateArrayTableVar({}, 1, 2, 3) assert(#t == 3 and t[1] == 1 and t[3] == 3) "
                          "local u = {} assert(CreateArrayTable(u, 'a', 'b', 'c', 'd') == u and u[4] == 'd')"),
              "");
    // A script may shadow a constructor for itself only.
    LuaScript* script = LoadScript("shadow.lua", "function CreatePoint() return {className = 'Point2D', own = true} end");
    lua_State* thread = script->GetThread();
    // PushScriptPoint goes through the script thread's globals, so the script's own CreatePoint
    // builds the point and own is true.
    const int position = Core::Script::PushScriptPoint(thread, 1, 2);
    lua_getfield(thread, position, "own");
    EXPECT_TRUE(lua_toboolean(thread, -1));
    lua_settop(thread, 0);
    // The master's CreatePoint is unchanged by the script's shadowing.
    EXPECT_EQ(RunInMaster("assert(CreatePoint().own == nil)"), "");
}

// The script a C function was bound for, as its first upvalue.
LuaScript* UpvalueScript(lua_State* state)
{
    return static_cast<LuaScript*>(lua_touserdata(state, lua_upvalueindex(1)));
}

// A hook that ends its own object destroys the script from inside a call
// nested in another: the script leaves the list at once, its thread stays
// usable (and uncollected) until the outermost call returns, and it is
// deleted then. Checked by behaviour, not by an assert, so it holds in
// Release too.
TEST_F(LuaScriptHost, AScriptDestroyedDuringItsOwnCallIsDeletedWhenTheCallReturns)
{
    // Inner destroys the script partway through a call. Outer then allocates and collects garbage,
    // which would fail if the thread had already been freed.
    LuaScript* script = LoadScript("ends-itself.lua", R"lua(
        function Inner() destroySelf() collectgarbage() end
        function Outer()
            local kept = {}
            for i = 1, 100 do kept[i] = {i} end
            callHook("Inner")
            collectgarbage()
            for i = 1, 100 do kept[i] = string.rep("x", i) end
            finished = #kept
        end
    )lua");
    lua_State* thread = script->GetThread();
    const auto bind = [&](const char* name, lua_CFunction function) {
        // The script pointer is stored as a light userdata upvalue, where UpvalueScript reads it
        // back.
        lua_pushlightuserdata(thread, script);
        lua_pushcclosure(thread, function, 1);
        lua_setglobal(thread, name);
    };
    bind("destroySelf", [](lua_State* state) {
        LuaScript::DestroyLuaScript(UpvalueScript(state));
        return 0;
    });
    bind("callHook", [](lua_State* state) {
        lua_pushboolean(state, UpvalueScript(state)->CallHook(luaL_checkstring(state, 1)));
        return 1;
    });

    // The live object count dropping by one after the outer call returns is how the deletion is
    // seen.
    const int objects = Core::Object::GetLiveObjectCount();
    // Outer must finish normally although its script was destroyed inside it.
    EXPECT_TRUE(script->CallHook("Outer"));
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), objects - 1);
    EXPECT_EQ(LuaScript::FindLuaScript(LuaScript::ResolveScriptPath("ends-itself.lua")), nullptr);
    // The thread is released with the script.
    lua_gc(LuaScript::GetMasterState(), LUA_GCCOLLECT, 0);
}

TEST_F(LuaScriptHost, ClosingTheMasterStateDestroysListedScriptsAndStartsAfresh)
{
    const int objects = Core::Object::GetLiveObjectCount();
    LoadScript("one.lua", "x = 1");
    LoadScript("two.lua", "x = 2");
    // Each loaded script counts as one live object.
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), objects + 2);
    LuaScript::CloseMasterState();
    // Closing the master state destroys both listed scripts.
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), objects);
    EXPECT_EQ(LuaScript::FindLuaScript(LuaScript::ResolveScriptPath("one.lua")), nullptr);
    // The master state is made again and has the prelude's constructors.
    EXPECT_EQ(RunInMaster("assert(x == nil and CreatePoint ~= nil)"), "");
}

} // namespace
