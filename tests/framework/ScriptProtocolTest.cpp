/*
 * Gtest cases that drive scripted game objects, levels and the tagged value stream through the
 * engine's script protocol, checking hook order, stack balance, round trips and how bad input is
 * turned away. The ScriptProtocol fixture writes Lua files into the harness's scripts folder,
 * builds objects through Scripted, and reads script globals back as strings with Run and Log.
 * TaggedValues adds Save and Load helpers that work on the master state's stack. Hook scripts
 * record each call into a global "log" table, so a single string shows which hooks ran and in what
 * order. Most cases are table-driven and stream the case text into each failure message.
 */
#include "collision/CollisionResults.h"
#include "collision/DynamicObject.h"
#include "core/MemoryFile.h"
#include "core/ScriptBinding.h"
#include "core/SmartPointer.h"
#include "framework/Camera.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/NetworkString.h"
#include "framework/ScriptProtocol.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "script/LuaScript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameObjectScripts.h"
#include "tests/support/PlatformHandlers.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Kelvane::GameObject;
using Object = Core::SmartPointer<GameObject>;

// The value is exactly representable in binary, so Lua formats the Update argument as "Update
// 0.015625" in the logs compared below.
constexpr float kFrame = 0.015625f;

// Every hook appends its name (and its argument) to the script's own "log".
constexpr const char* kHookScript = R"(
log = {}
local function note(text) log[#log + 1] = text end
function Constructor() note("Constructor") end
function OnStart() note("OnStart") end
function Update(dt) note("Update " .. dt) end
function Destroy() note("Destroy") end
function Save() note("Save") end
function Load() note("Load") end
function OnClone(source) note("OnClone " .. source:GetName()) end
)";

class ScriptProtocol : public KelTest::GameTest
{
protected:
    // The base SetUp runs first so that the harness exists before any file is written. Every test
    // can then rely on hooks.lua being present.
    void SetUp() override
    {
        KelTest::GameTest::SetUp();
        WriteScript("hooks.lua", kHookScript);
    }

    void WriteScript(const std::string& name, const std::string& text)
    {
        // Paths are relative to the harness folder. One test later deletes a file through
        // Folder().Path() plus this same prefix.
        Harness().WriteFile("Resources/Scripts/" + name, text);
    }

    // The name is set before the script runs so that top-level chunk code and Constructor already
    // see it through self:GetName(). The returned smart pointer is the only holder of the new
    // object.
    static Object Scripted(const std::string& file, const std::string& name = "obj")
    {
        Object object = new GameObject();
        object->SetName(name);
        object->SetScript(file);
        object->RunScript(false);
        return object;
    }

    // The script's global "log", joined by commas.
    static std::string Log(lua_State* thread)
    {
        // "log or {}" makes a script with no log read as an empty string instead of raising an
        // error.
        return Run(thread, "return table.concat(log or {}, ',')");
    }

    // Runs code on thread and gives its one result as a string.
    static std::string Run(lua_State* thread, const std::string& code)
    {
        // The top is saved and restored on both paths, so repeated calls leave the thread's stack
        // as it was. An error comes back as "error: " plus the message, which makes a failing
        // EXPECT_EQ show the Lua error.
        const int top = lua_gettop(thread);
        if (luaL_loadstring(thread, code.c_str()) != 0 || lua_pcall(thread, 0, 1, 0) != 0) {
            std::string error = lua_tostring(thread, -1);
            lua_settop(thread, top);
            return "error: " + error;
        }
        // lua_tostring only converts strings and numbers. Any other result, such as nil, a boolean
        // or a table, or no result at all, reads as "nil". This is why calls that return nothing
        // are expected to give "nil".
        const char* text = lua_tostring(thread, -1);
        std::string result = text ? text : "nil";
        lua_settop(thread, top);
        return result;
    }

    static std::vector<std::uint8_t> Bytes(const Core::MemoryFile& file)
    {
        // Copies the buffer's full contents, from its start up to its reported size, into a vector
        // that can be compared byte for byte.
        return {file.GetBuffer().GetData(), file.GetBuffer().GetData() + file.GetBuffer().GetSize()};
    }

};

// The first load reads shared.lua from disk. The file is then deleted, so the second object can
// only get its chunk from what is already held in memory. Each object still runs the chunk against
// its own globals: count is 1 in both, and mine equals that object's self.
TEST_F(ScriptProtocol, ObjectsOfOneFileShareTheChunkButNotTheirGlobals)
{
    WriteScript("shared.lua", "count = (count or 0) + 1 mine = self");
    const Object first = Scripted("shared.lua", "first");
    // The remove must succeed (return 0). Otherwise the second object could simply read the file
    // again, and the test would prove nothing.
    ASSERT_EQ(std::remove((Folder().Path() + "/Resources/Scripts/shared.lua").c_str()), 0);
    const Object second = Scripted("shared.lua", "second");

    for (GameObject* object : {first.Get(), second.Get()}) {
        lua_State* thread = object->GetScriptState();
        ASSERT_NE(thread, nullptr);
        EXPECT_EQ(Run(thread, "return count"), "1") << object->GetName();
        EXPECT_EQ(Run(thread, "return mine:GetName() .. ' ' .. self:GetName()"),
                  object->GetName() + " " + object->GetName());
    }
    // Both objects share one chunk but hold distinct script objects.
    EXPECT_NE(first->GetScript(), second->GetScript());
    // The deleted file must not have produced an error box for the second object.
    EXPECT_TRUE(KelTest::RecordedMessageBoxes().empty());
}

// Hooks by the script flag: clear after RunScript, set by a stream.
TEST_F(ScriptProtocol, HooksRunByTheScriptFlag)
{
    // Only the object whose script flag is set gets Load, OnStart, Update and Save. The object
    // with the flag clear logs only Constructor and a single Destroy, even though it is started,
    // ticked, written and destroyed twice.
    const Core::SmartPointer<Kelvane::Layer> layer = new Kelvane::Layer(0.0f);
    const Object plain = Scripted("hooks.lua", "plain");
    // Reading the flagged stream builds a new object. Its script runs Constructor and then Load,
    // which is the log checked two lines below.
    const Object flagged = KelTest::ReadGameObject(KelTest::ScriptFlaggedStream(*plain));
    ASSERT_FALSE(plain->GetScriptFlag());
    ASSERT_TRUE(flagged->GetScriptFlag());
    EXPECT_EQ(Log(flagged->GetScriptState()), "Constructor,Load");

    // The copy from the stream has the same id: only it goes to the layer.
    layer->AddGameObject(flagged.Get());
    // Two layer updates log OnStart once, followed by two "Update 0.015625" entries. OnStart is
    // not logged again on the second update.
    layer->Update(kFrame);
    layer->Update(kFrame);
    // The flag is clear on this object, so these direct calls add nothing to its log.
    plain->OnStart();
    plain->Tick(kFrame);
    Core::MemoryFile file;
    // Writing the flagged object logs Save. Writing the plain one logs nothing.
    file.WriteObject(plain.Get());
    file.WriteObject(flagged.Get());
    // The second Destroy leaves the log unchanged: the test expects exactly one "Destroy" entry.
    plain->Destroy();
    plain->Destroy();
    flagged->Destroy();

    EXPECT_EQ(Log(plain->GetScriptState()), "Constructor,Destroy");
    // The expected order is Constructor, Load, OnStart, Update, Update, Save, Destroy.
    EXPECT_EQ(Log(flagged->GetScriptState()), "Constructor,Load,OnStart,Update 0.015625,Update 0.015625,Save,Destroy");
    layer->DestroyAll();
}

// A released object has let its script go: neither a call nor its stream
// attaches one again, and one a stream marks released later still takes
// its script along when it goes.
TEST_F(ScriptProtocol, ReleasedObjectsKeepNoScript)
{
    // Release happens before the stream is made, and RunScript is called after it. Neither brings
    // hooks.lua back, and the registry lookup by resolved path finds no script left for that file.
    WriteScript("kept.lua", "x = 1");
    // Returns true while any live script for the resolved path is still registered.
    const auto attached = [](const char* file) {
        return LuaScript::FindLuaScript(LuaScript::ResolveScriptPath(file)) != nullptr;
    };
    const Object source = Scripted("hooks.lua", "source");
    source->Release();
    const std::vector<std::uint8_t> released = KelTest::ScriptFlaggedStream(*source);
    source->RunScript(false);
    const Object read = KelTest::ReadGameObject(released);
    ASSERT_TRUE(read->GetScriptFlag());
    EXPECT_EQ(source->GetScript(), nullptr);
    EXPECT_EQ(read->GetScript(), nullptr);
    EXPECT_FALSE(attached("hooks.lua"));

    // live holds kept.lua until it reads the released stream. Dropping the last pointer afterwards
    // must also unregister kept.lua.
    Object live = Scripted("kept.lua", "live");
    ASSERT_TRUE(attached("kept.lua"));
    Core::MemoryFile file(released.data(), static_cast<int>(released.size()));
    // The object read must be left unfailed. The release mark carried by the stream is what makes
    // the later drop take the script with it.
    live->Read(file);
    ASSERT_FALSE(file.HasFailed());
    live = nullptr;
    EXPECT_FALSE(attached("kept.lua"));
}

// Each hook call must pop whatever it pushed. This holds both when Update raises an error and when
// the script has no Update at all. Over 1000 ticks, a single value leaked per tick would raise the
// top by 1000.
TEST_F(ScriptProtocol, MissingAndRaisingHooksLeaveTheStackAsItWas)
{
    WriteScript("raising.lua", "function Update(dt) error('boom') end");
    WriteScript("silent.lua", "x = 1");
    for (const char* file : {"raising.lua", "silent.lua"}) {
        const Object source = Scripted(file);
        const Object object = KelTest::ReadGameObject(KelTest::ScriptFlaggedStream(*source));
        lua_State* thread = object->GetScriptState();
        const int top = lua_gettop(thread);
        for (int i = 0; i < 1000; ++i)
            object->Tick(kFrame);
        // The stream message names the file whose case failed.
        EXPECT_EQ(lua_gettop(thread), top) << file;
    }
}

// A caller's script invokes a named function in another object's script through ObjectFunction.
// The number after the function name is not passed on: Sum receives 2 and 3 and gives 5. A
// negative or NaN value there, an unknown function, or a target with no script all give no
// results. An object may call into its own script, where Twice(21) gives 42.
TEST_F(ScriptProtocol, ObjectFunctionCallsAnotherObjectsScript)
{
    WriteScript("target.lua", "function Sum(a, b) return a + b end function Two() return 'x', 'y' end");
    WriteScript("caller.lua", "function Call(target, ...) results = {target:ObjectFunction(...)} end "
                              "function Twice(a) return a * 2 end");
    const Object target = Scripted("target.lua", "target");
    const Object bare = new GameObject();
    const Object caller = Scripted("caller.lua", "caller");
    lua_State* thread = caller->GetScriptState();
    lua_State* targetThread = target->GetScriptState();
    const int targetTop = lua_gettop(targetThread);

    struct Case
    {
        GameObject* target;
        std::string arguments;
        std::string expected;
    };
    // Each case lists the target, the argument text placed after "target," in the Call expression,
    // and the comma-joined results expected.
    const Case cases[] = {
        {target.Get(), "'Sum', 1, 2, 3", "5"},
        {target.Get(), "'Two', 3", "x,y"},
        {target.Get(), "'Sum', -1, 2, 3", ""},
        {target.Get(), "'Sum', 0/0, 2, 3", ""},
        {target.Get(), "'Missing', 1", ""},
        {bare.Get(), "'Sum', 1, 2, 3", ""},
        {caller.Get(), "'Twice', 1, 21", "42"},
    };
    for (const Case& c : cases) {
        // The target is pushed into the caller's thread and stored as the global that Call
        // receives as its first argument.
        c.target->PushToScript(thread);
        lua_setglobal(thread, "target");
        // Call returns nothing, so Run reports "nil". A Lua error would instead read "error: ...".
        ASSERT_EQ(Run(thread, "Call(target, " + c.arguments + ")"), "nil") << c.arguments;
        EXPECT_EQ(Run(thread, "return table.concat(results, ',')"), c.expected) << c.arguments;
        // The target's stack must be back at its starting height after every case, including the
        // ones that fail.
        EXPECT_EQ(lua_gettop(targetThread), targetTop) << c.arguments;
    }
}

// The master state gives the script's constructors; each case runs on a
// fresh stack.
class TaggedValues : public ScriptProtocol
{
protected:
    // Each fixture instance takes the master state once, and every helper clears its stack before
    // and after use.
    lua_State* L = LuaScript::GetMasterState();

    // Pushes the values of code on L and writes them to stream.
    void Save(const std::string& code, Core::File* stream)
    {
        // Clearing first means SaveNetworkData sees exactly the values the code returned. For
        // example, "1, true, 'a'" leaves three values on the stack.
        lua_settop(L, 0);
        ASSERT_EQ(luaL_loadstring(L, ("return " + code).c_str()), 0);
        ASSERT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0);
        EXPECT_EQ(Kelvane::ScriptProtocol::SaveNetworkData(L, stream), 0);
        lua_settop(L, 0);
    }

    // The values read from bytes, each described, and the count returned.
    std::string Load(const std::vector<std::uint8_t>& bytes)
    {
        // Values are described through Lua's tostring. A table is instead described by its
        // className followed by X and G, each formatted by std::to_string. A point with X 3 reads
        // "Point2D 3.000000 0.000000", because a point has no G field and lua_tonumber of nil
        // gives 0.
        lua_settop(L, 0);
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        const int count = Kelvane::ScriptProtocol::LoadNetworkData(L, &file);
        // LoadNetworkData must leave exactly the number of values it reports on the stack.
        EXPECT_EQ(lua_gettop(L), count);
        std::string described;
        for (int i = 1; i <= count; ++i) {
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            std::string text = lua_tostring(L, -1);
            lua_pop(L, 1);
            if (lua_istable(L, i)) {
                lua_getfield(L, i, "className");
                lua_getfield(L, i, "X");
                lua_getfield(L, i, "G");
                text = std::string(lua_tostring(L, -3)) + " " + std::to_string(lua_tonumber(L, -2)) + " " +
                       std::to_string(lua_tonumber(L, -1));
                lua_pop(L, 3);
            }
            described += (i > 1 ? "," : "") + text;
        }
        lua_settop(L, 0);
        return described;
    }
};

// The writer's output is compared whole against a fixed byte layout. The same fixed bytes are then
// fed to Load, so the reading side is checked independently of Save.
TEST_F(TaggedValues, NumbersBooleansAndStringsHaveTheirStoredForm)
{
    Core::MemoryFile file;
    Save("1, true, 'a'", &file);
    const std::vector<std::uint8_t> expected{
        0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x74, 0x6E, 0x75, 0x6D, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0xF0, 0x3F, 0x05, 0x00, 0x00, 0x00, 0x74, 0x62, 0x6F, 0x6F, 0x6C, 0x01,
        0x06, 0x00, 0x00, 0x00, 0x73, 0x74, 0x72, 0x69, 0x6E, 0x67, 0x01, 0x00, 0x00, 0x00, 0x61};
    EXPECT_EQ(Bytes(file), expected);
    EXPECT_EQ(Load(expected), "1,true,a");
}

// A value the stream cannot carry must not shift the values after it. A function and a table with
// an unknown className are dropped completely. A coroutine comes back as nil. nil and false keep
// their places.
TEST_F(TaggedValues, EveryValueTypeComesBackOrKeepsTheOthersInPlace)
{
    struct Case
    {
        const char* values;
        const char* expected;
    };
    const Case cases[] = {
        {"CreatePoint(), 7", "Point2D 0.000000 0.000000,7"},
        {"(function() local p = CreatePoint() p.X = 3 p.Y = 4 return p end)()", "Point2D 3.000000 0.000000"},
        {"(function() local c = CreateColor() c.G = 0.5 return c end)()", "Color 0.000000 0.500000"},
        {"function() end, 'after'", "after"},
        {"coroutine.create(function() end), 'after'", "nil,after"},
        {"{className = 'Other'}, 2", "2"},
        {"nil, false", "nil,false"},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        Save(c.values, &file);
        EXPECT_EQ(Load(Bytes(file)), c.expected) << c.values;
    }
    // A point's X survives, whatever the description above reads.
    Core::MemoryFile point;
    Save("(function() local p = CreatePoint() p.X = 3 p.Y = 4 return p end)()", &point);
    lua_settop(L, 0);
    Core::MemoryFile reading(Bytes(point).data(), static_cast<int>(Bytes(point).size()));
    ASSERT_EQ(Kelvane::ScriptProtocol::LoadNetworkData(L, &reading), 1);
    lua_getfield(L, 1, "X");
    lua_getfield(L, 1, "Y");
    EXPECT_EQ(lua_tonumber(L, -2), 3.0);
    EXPECT_EQ(lua_tonumber(L, -1), 4.0);
    lua_settop(L, 0);

    // Without a stream nothing is written or returned.
    Save("1, 2", nullptr);
    // With a null stream, Save still expects 0 from SaveNetworkData. Loading from a null stream
    // must return 0 and push nothing.
    EXPECT_EQ(Kelvane::ScriptProtocol::LoadNetworkData(L, nullptr), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

// An empty string reads as success but leaves the target untouched, so text stays "ab". A count of
// -1 returns false and marks the file failed.
TEST(NetworkStrings, CountsAreCheckedAndAnEmptyStringLeavesTheTarget)
{
    Core::MemoryFile file;
    Kelvane::WriteNetworkString(file, "ab");
    Kelvane::WriteNetworkString(file, "");
    file.WriteInt32(-1);
    std::string text = "kept";
    EXPECT_TRUE(Kelvane::ReadNetworkString(file, text));
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(Kelvane::ReadNetworkString(file, text));
    EXPECT_EQ(text, "ab");
    EXPECT_FALSE(Kelvane::ReadNetworkString(file, text));
    EXPECT_TRUE(file.HasFailed());

    // A declared length of 5 with only 3 bytes following fails, and the target again keeps its old
    // value.
    Core::MemoryFile beyond;
    beyond.WriteInt32(5);
    beyond.Write("abc", 3);
    EXPECT_FALSE(Kelvane::ReadNetworkString(beyond, text));
    EXPECT_EQ(text, "ab");
}

// Each stream holds a count, the given tags, and optionally a "string" tag followed by a length
// and three bytes. Reading stops at the first value it cannot complete and keeps what came before.
// In every case below only the leading nil survives. The unknown tag also stops the read, so the
// third tag is never read. A negative count yields nothing at all.
TEST_F(TaggedValues, HostileStreamsGiveTheValuesReadSoFar)
{
    // A stringLength of 0 means no string entry is appended.
    const auto stream = [](std::int32_t count, const std::vector<std::string>& tags, std::int32_t stringLength) {
        Core::MemoryFile file;
        file.WriteInt32(count);
        for (const std::string& tag : tags)
            Kelvane::WriteNetworkString(file, tag);
        if (stringLength != 0) {
            Kelvane::WriteNetworkString(file, "string");
            file.WriteInt32(stringLength);
            file.Write("abc", 3);
        }
        return Bytes(file);
    };
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"a huge count", stream(0x7FFFFFFF, {"nil"}, 0), "nil"},
        {"a negative string length", stream(3, {"nil"}, -1), "nil"},
        {"a string beyond the bytes", stream(3, {"nil"}, 4), "nil"},
        {"an unknown tag", stream(3, {"nil", "tmystery", "nil"}, 0), "nil"},
        {"a negative count", stream(-5, {"nil"}, 0), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.bytes), c.expected) << c.name;

    // 100,000 nils: the stack stops them.
    const std::vector<std::string> nils(100000, "nil");
    // Every nil is present in the data, yet the test expects the loader to stop before all 100,000
    // are pushed. It must still report exactly what is on the stack.
    lua_settop(L, 0);
    const std::vector<std::uint8_t> many = stream(100000, nils, 0);
    Core::MemoryFile file(many.data(), static_cast<int>(many.size()));
    const int count = Kelvane::ScriptProtocol::LoadNetworkData(L, &file);
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 100000);
    EXPECT_EQ(lua_gettop(L), count);
    lua_settop(L, 0);
}

// The source is given the flagged stream through its GameObject part alone, which sets its script
// running whatever its derived type. Clones of the Sprite, Text and Camera sources then carry
// their own script, and their managed object is cloned with them. A Sound's clone gets no running
// script, and OnClone runs on the source's own script instead.
TEST_F(ScriptProtocol, CopiesRunOnCloneOnTheirOwnScript)
{
    const Core::SmartPointer<GameObject> managed = new GameObject();
    managed->SetName("m-source");
    // The managed object "m" is attached after the script starts, so every clone must carry it
    // over.
    const auto flagged = [&](GameObject& object) {
        object.SetName("source");
        object.SetScript("hooks.lua");
        const std::vector<std::uint8_t> bytes = KelTest::ScriptFlaggedStream(object);
        Core::MemoryFile reading(bytes.data(), static_cast<int>(bytes.size()));
        // The game-object part only: the script flag is all it needs.
        object.GameObject::Read(reading);
        // Reading only the base part must still leave the script running.
        ASSERT_TRUE(object.IsScriptRunning());
        object.AddManagedObject(managed.Get(), "m");
    };

    const Core::SmartPointer<Kelvane::Sprite> sprite = new Kelvane::Sprite();
    const Core::SmartPointer<Kelvane::Text> text = new Kelvane::Text("t", "");
    const Core::SmartPointer<Kelvane::Camera> camera = new Kelvane::Camera();
    for (GameObject* source : std::initializer_list<GameObject*>{sprite.Get(), text.Get(), camera.Get()}) {
        flagged(*source);
        const Object copy = static_cast<GameObject*>(source->Clone());
        ASSERT_TRUE(copy->IsClonedScript());
        // The hook ran before the chunk: only the master globals were there.
        EXPECT_EQ(Log(copy->GetScriptState()), "");
        // The chunk is loaded after the clone's hook has already run. Now self is the copy, m is
        // available, and the file's OnClone is defined.
        copy->LoadSharedChunk();
        lua_State* thread = copy->GetScriptState();
        EXPECT_EQ(Run(thread, "return self == nil and 'none' or tostring(self:GetID())"),
                  std::to_string(copy->GetID()));
        EXPECT_EQ(Run(thread, "return m:GetName()"), "m-source");
        EXPECT_EQ(Run(thread, "return OnClone ~= nil and 'loaded' or 'not'"), "loaded");
        // The managed object of the copy is a clone of the source's.
        lua_getglobal(thread, "m");
        // The copy's m must be a different object from the source's managed object, even though
        // its name "m-source" matches.
        EXPECT_NE(Core::Script::ToObject<GameObject>(thread, -1), managed.Get());
        lua_pop(thread, 1);
    }

    // The copy's hook finds only the master's globals; a master OnClone
    // hears it with the source.
    lua_State* master = LuaScript::GetMasterState();
    // A master-level OnClone sees the source's name. The globals are reset afterwards so later
    // cases are not affected.
    ASSERT_EQ(luaL_dostring(master, "heard = {} function OnClone(source) heard[#heard + 1] = source:GetName() end"), 0);
    const Object copy = static_cast<GameObject*>(sprite->Clone());
    EXPECT_EQ(Run(master, "return table.concat(heard, ',')"), "source");
    ASSERT_EQ(luaL_dostring(master, "OnClone = nil heard = nil"), 0);

    const Core::SmartPointer<Kelvane::Sound> sound = new Kelvane::Sound();
    flagged(*sound);
    const Object soundClone = static_cast<GameObject*>(sound->Clone());
    EXPECT_FALSE(soundClone->IsScriptRunning());
    // The Sound source's log gains "OnClone source" after Constructor and Load, while its clone
    // stays without a running script.
    EXPECT_EQ(Log(sound->GetScriptState()), "Constructor,Load,OnClone source");
}

TEST_F(ScriptProtocol, ManagedObjectsAreLiveEngineObjectsOnly)
{
    WriteScript("manage.lua", "function Try(value) self:AddManagedObject(value, 'x') end");
    const Object owner = Scripted("manage.lua", "owner");
    lua_State* thread = owner->GetScriptState();
    for (const char* value : {"5", "{}", "self:GetMassProperties()", "self", "nil"})
        EXPECT_EQ(Run(thread, std::string("Try(") + value + ")"), "nil") << value;
    // A number, a table, the mass properties value, self and nil are each refused without raising
    // a Lua error, since Run gives "nil". None of them is added to the list.
    EXPECT_EQ(owner->GetManagedObjectsCount(), 0u);

    // A live GameObject pushed into the thread is accepted as a managed object.
    const Object kept = new GameObject();
    kept->PushToScript(thread);
    lua_setglobal(thread, "kept");
    EXPECT_EQ(Run(thread, "Try(kept)"), "nil");
    EXPECT_EQ(owner->GetManagedObjectsCount(), 1u);
    // An object that manages its manager is refused: copies would never end.
    kept->AddManagedObject(owner.Get(), "back");
    // Adding the owner back to the object it manages is refused, so kept's list stays empty.
    EXPECT_EQ(kept->GetManagedObjectsCount(), 0u);

    // Release empties the owner's managed list. The test also expects kept to remain undestroyed.
    owner->Release();
    EXPECT_EQ(owner->GetManagedObjectsCount(), 0u);
    EXPECT_FALSE(kept->IsDestroyed());
}

// Upvalue 1 holds the level as light userdata. The closure adds stack argument 1 to that level
// under the name "m" and returns no Lua results.
int AddToLevel(lua_State* state)
{
    auto* level = static_cast<Kelvane::Level*>(lua_touserdata(state, lua_upvalueindex(1)));
    level->AddManagedObject(Core::Script::ToObject<Core::Object>(state, 1), "m");
    return 0;
}

// An object whose data holds its own list of managed objects.
class Holder : public Core::Object
{
public:
    // The count is written first and then the held list. When the held list contains the holder
    // itself, writing that list reaches this Write again.
    void Write(Core::File& file) override
    {
        file.WriteInt32(1);
        Kelvane::ScriptProtocol::WriteManagedData(file, held);
    }
    Kelvane::ScriptProtocol::ManagedObjects held;
};

// Writing a list that contains the holder itself must mark the file failed instead of recursing
// without end.
TEST_F(ScriptProtocol, ManagedDataHoldingItselfFailsTheFileInsteadOfRecursing)
{
    const Core::SmartPointer<Holder> holder = new Holder();
    holder->held.emplace_back(holder.Get());
    Core::MemoryFile file;
    Kelvane::ScriptProtocol::WriteManagedData(file, holder->held);
    EXPECT_TRUE(file.HasFailed());
    // Emptying the list removes the self entry before the holder is released.
    holder->held.clear();
}

// The script re-adds its managed object in "Constructor"; the stream then
// restores that object's data.
TEST_F(ScriptProtocol, ScriptedObjectsAndLevelsRoundTripWithTheirManagedObjects)
{
    // Constructor adds whatever object the master global "managed" points to at that moment. Load
    // records that object's name. The stream's managed data is therefore applied to the object the
    // test registers just before reading.
    WriteScript("keeper.lua", "function Constructor() self:AddManagedObject(managed, 'm') m = managed end "
                              "function Load() loaded = m:GetName() end");
    lua_State* master = LuaScript::GetMasterState();
    // Registers an object as the master global read by Constructor.
    const auto setManaged = [master](GameObject* object) {
        object->PushToScript(master);
        lua_setglobal(master, "managed");
    };

    const Object written = new GameObject();
    written->SetName("alpha");
    written->SetPosition({5.0f, 6.0f});
    setManaged(written.Get());
    const Object source = Scripted("keeper.lua", "keeper");
    ASSERT_EQ(source->GetManagedObjectsCount(), 1u);
    // A saved running object: its flags, then its managed object's data.
    std::vector<std::uint8_t> bytes = KelTest::ScriptFlaggedStream(*source);
    // The written object's data ("alpha" at 5, 6) is appended after the flagged stream, where the
    // reader expects managed data to follow.
    Core::MemoryFile data;
    written->Write(data);
    for (std::uint8_t byte : Bytes(data))
        bytes.push_back(byte);
    const Object first = new GameObject();
    setManaged(first.Get());
    // Reading runs Constructor, which attaches first, and then applies the appended data to first.
    // This is why first is named "alpha" and Load reports it.
    const Object running = KelTest::ReadGameObject(bytes);
    EXPECT_EQ(first->GetName(), "alpha");
    EXPECT_EQ(Run(running->GetScriptState(), "return loaded"), "alpha");

    // What the running object writes reads back the same way.
    Core::MemoryFile file;
    // The running object's own output must read back with nothing left over and with the position
    // preserved.
    running->Write(file);

    const Object fresh = new GameObject();
    setManaged(fresh.Get());
    const Object read = new GameObject();
    Core::MemoryFile reading(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    read->Read(reading);
    EXPECT_FALSE(reading.HasFailed());
    EXPECT_EQ(reading.GetBytesLeft(), 0);
    EXPECT_EQ(fresh->GetName(), "alpha");
    EXPECT_EQ(fresh->GetPosition(), Math::Vector2D(5.0f, 6.0f));
    EXPECT_EQ(Run(read->GetScriptState(), "return loaded"), "alpha");

    // A level: the script's name and the managed data follow its own items.
    // Its script hands the object over through a function of the test.
    WriteScript("level-keeper.lua", "function Constructor() AddToLevel(managed) m = managed end "
                                    "function Load() loaded = m:GetName() end");
    // Each level gets its own AddToLevel closure bound to its pointer. This has to happen before
    // that level's script runs.
    const auto setLevel = [master](Kelvane::Level* level) {
        lua_pushlightuserdata(master, level);
        lua_pushcclosure(master, &AddToLevel, 1);
        lua_setglobal(master, "AddToLevel");
    };
    // written is registered again so that the level's Constructor hands it to the level.
    setManaged(written.Get());
    const Core::SmartPointer<Kelvane::Level> level = new Kelvane::Level();
    setLevel(level.Get());
    level->SetScript("level-keeper.lua");
    level->RunScript();
    ASSERT_EQ(level->GetManagedObjectsCount(), 1u);
    Core::MemoryFile levelFile;
    level->Write(levelFile);
    const Object levelFresh = new GameObject();
    setManaged(levelFresh.Get());
    const Core::SmartPointer<Kelvane::Level> levelRead = new Kelvane::Level();
    setLevel(levelRead.Get());
    Core::MemoryFile levelReading(levelFile.GetBuffer().GetData(), levelFile.GetBuffer().GetSize());
    // Reading the level restores its script file name and applies the managed data to levelFresh.
    levelRead->Read(levelReading);
    EXPECT_FALSE(levelReading.HasFailed());
    EXPECT_EQ(levelRead->GetScriptFileName(), "level-keeper.lua");
    EXPECT_EQ(levelFresh->GetName(), "alpha");
    EXPECT_EQ(Run(levelRead->GetScript()->GetThread(), "return loaded"), "alpha");
    // The global is cleared and both levels are torn down before the test ends.
    lua_pushnil(master);
    lua_setglobal(master, "managed");
    level->Teardown();
    levelRead->Teardown();
}

// Before a script is attached, OnStart and Update do nothing. After RunScript, the level logs
// Constructor, OnStart and Update, but no Load. Teardown drops the script again.
TEST_F(ScriptProtocol, LevelScriptsRunTheirHooksOnceLoaded)
{
    const Core::SmartPointer<Kelvane::Level> level = new Kelvane::Level();
    level->OnStart();
    level->Update(kFrame);
    EXPECT_EQ(level->GetScript(), nullptr);
    level->SetScript("hooks.lua");
    level->RunScript();
    level->OnStart();
    level->Update(kFrame);
    EXPECT_EQ(Log(level->GetScript()->GetThread()), "Constructor,OnStart,Update 0.015625");
    level->Teardown();
    EXPECT_EQ(level->GetScript(), nullptr);
}

TEST_F(ScriptProtocol, ScriptPathsStayInsideTheScriptsFolder)
{
    WriteScript("x.lua", "where = 'scripts'");
    Harness().WriteFile("Saves/x.lua", "where = 'saves'");
    // The directory parts of the name are ignored, so the scripts-folder copy runs instead of the
    // file under Saves.
    const Object object = Scripted("..\\..\\Saves\\x.lua");
    EXPECT_EQ(Run(object->GetScriptState(), "return where"), "scripts");

    // An empty name attaches no script and loads nothing.
    const Object unnamed = Scripted("");
    EXPECT_EQ(unnamed->GetScript(), nullptr);
    EXPECT_FALSE(unnamed->IsScriptLoaded());

    // A script that does not compile shows no box: the test handler records it.
    WriteScript("broken.lua", "function (");
    // A compile failure is reported through exactly one recorded box.
    const std::size_t boxes = KelTest::RecordedMessageBoxes().size();
    const Object broken = Scripted("broken.lua");
    EXPECT_EQ(KelTest::RecordedMessageBoxes().size(), boxes + 1);
}

// The binding table must pass its audit and hold exactly 111 methods, so adding or removing a
// binding requires updating this count.
TEST_F(ScriptProtocol, GameObjectTableAnswersEveryRowShape)
{
    const Core::Script::BindingTable& table = GameObject::GetScriptTable();
    EXPECT_TRUE(Core::Script::AuditTable(table).empty());
    EXPECT_EQ(table.methods.size(), 111u);

    // Check compiles the code string with loadstring and runs it against this script's globals,
    // where self is the object.
    WriteScript("rows.lua", "function Check(code) return assert(loadstring(code))() end");
    const Core::SmartPointer<Kelvane::Layer> layer = new Kelvane::Layer(0.0f);
    const Object object = Scripted("rows.lua", "rows");
    // Without a collision object there are no results.
    EXPECT_EQ(Run(object->GetScriptState(), "return tostring(self:GetCollidedCircleData(0))"), "nil");
    ASSERT_TRUE(object->AddCollision(new Collision2D::DynamicObject(), layer->GetCollisionId()));
    lua_State* thread = object->GetScriptState();
    struct Case
    {
        const char* code;
        const char* expected;
    };
    // Some calls with too few arguments leave the value unchanged. SetPosition(7) keeps X at 4
    // from the previous case, SetScale(2) keeps X at 1, and SetDirection(5) leaves the rotation at
    // 0. A NaN mount index returns no values at all.
    const Case cases[] = {
        {"self:SetName('n') return self:GetName()", "n"},
        {"self:SetPosition(1, 2) return self:GetPositionX() + self:GetPosition().Y", "3"},
        {"self:SetPosition({X = 4, Y = 5}) return self:GetPositionX()", "4"},
        {"self:SetPosition(7) return self:GetPositionX()", "4"},
        {"self:SetScale(2) return self:GetScaleX()", "1"},
        {"self:SetScale(2, 3) return self:GetScale().Y", "3"},
        {"self:SetModulationG(0.5) return self:GetModulationG()", "0.5"},
        {"self:SetDirection(5) return self:GetRotationAngle()", "0"},
        {"return tostring(self:GetMount(99))", "nil"},
        {"return select('#', self:GetCollidedTileMap())", "0"},
        {"return select('#', self:GetMount(0/0))", "0"},
        {"return tostring(self:GetCollidedCircleData(0))", "nil"},
        {"return self:GetMassProperties() ~= nil", "true"},
        {"return select('#', self:GetCenterOfMass())", "0"},
        {"return self:ChangeNetworkOwner(1)", "false"},
        {"return self:GetNumberOfCollidedCircles()", "0"},
        {"return self:IsMyCircleCollided(3, 4)", "false"},
        {"self:SetLifeTime(2) return self:GetLifeTime()", "2"},
    };
    // The result is passed through Lua's tostring, so booleans compare as "true" or "false".
    for (const Case& c : cases) {
        lua_getglobal(thread, "Check");
        lua_pushstring(thread, c.code);
        ASSERT_EQ(lua_pcall(thread, 1, 1, 0), 0) << c.code << ": " << lua_tostring(thread, -1);
        lua_getglobal(thread, "tostring");
        // Moves tostring below the result so that the call becomes tostring(result).
        lua_insert(thread, -2);
        lua_call(thread, 1, 1);
        EXPECT_STREQ(lua_tostring(thread, -1), c.expected) << c.code;
        lua_pop(thread, 1);
    }

    // With results: a circle record, and every tile-map entry with the "off"
    // values from the first position.
    Collision2D::CollisionResults& results = object->GetCollisionObject()->GetCollisionResults();
    // One circle record with userId 9 is committed. A query for index 1 then finds nothing.
    results.circles.Current().userId = 9;
    results.AdvanceCircles();
    Collision2D::TMAP_C& map = results.tileMaps.Current();
    // Four entries with cellX 0 to 3 are added to one tile-map record before it is committed. The
    // query below is expected to give "1,2,3".
    for (int i = 0; i < 4; ++i) {
        Collision2D::TMAP_DATA entry;
        entry.cellX = i;
        map.AddNewEntry(entry);
    }
    results.AdvanceTileMaps();
    EXPECT_EQ(Run(thread, "return self:GetCollidedCircleData(0).userId"), "9");
    EXPECT_EQ(Run(thread, "return tostring(self:GetCollidedCircleData(1))"), "nil");
    EXPECT_EQ(Run(thread, "return table.concat(self:GetTileMapNewEntries_UsingBoundingRectangle(255, -1, -1, 0, 0, 1), ',')"),
              "1,2,3");
    // The collision object is removed before the object and the layer are released.
    object->RemoveCollision();
}

} // namespace
