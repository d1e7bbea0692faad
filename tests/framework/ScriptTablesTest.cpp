// The framework's binding tables: their rows, and scripts calling them.
#include "collision/CollisionEngine.h"
#include "core/MemoryFile.h"
#include "core/ScriptBinding.h"
#include "engine/BitmapFont.h"
#include "framework/Camera.h"
#include "framework/Circle.h"
#include "framework/Game.h"
#include "framework/JukeBox.h"
#include "framework/KelNet.h"
#include "framework/Line.h"
#include "framework/Playlist.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/SpriteAnimation.h"
#include "framework/Text.h"
#include "framework/Viewport.h"
#include "script/LuaScript.h"
#include "sound/SoundEngine.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameObjectScripts.h"
#include "tests/support/GameSkeleton.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using FrameworkTesting::Probe;
using KelTest::Skeleton;
using KelTest::TestLevelFactory;

// Flattens a colour into its r, g, b and a parts so that EXPECT_EQ can compare two colours as
// vectors and print every component when they differ.
std::vector<float> Components(const Math::Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

// Collects the row names in the table's own row order and keeps duplicates, so a name bound twice
// shows up twice and any reordering of rows changes the result.
std::vector<std::string> Names(const Core::Script::BindingTable& table)
{
    std::vector<std::string> names;
    for (const Core::Script::MethodRow& row : table.methods)
        names.emplace_back(row.name);
    return names;
}

// Checks ten binding tables, from Layer to KelPlayer. For each one it checks the class name, that
// the audit reports nothing, and the exact row names in order. The first six tables then also get
// a row count of their own.
TEST(FrameworkScriptTables, AreSoundAndListTheirNamesInOrder)
{
    // Holds a reference to each table rather than a copy, so the checks below read the very rows
    // that scripts are bound with.
    const struct
    {
        const Core::Script::BindingTable& table;
        const char* className;
        std::vector<std::string> names;
    } tables[] = {
        {Kelvane::Layer::GetScriptTable(),
         "Layer",
         {"SetName",
          "GetName",
          "SetZOrder",
          "GetZOrder",
          "SetScale",
          "GetScale",
          "SetRotation",
          "GetRotation",
          "GetIndex",
          "GetLayerCollision",
          "AddGameObject",
          "AddNetworkGameObject",
          "RemoveGameObject",
          "AddCollisionData",
          "ReadInformation_StaticCollision",
          "SetCollisionProperties",
          "GetCollisionId",
          "GetGameObjects",
          "GetGameObjectsCount",
          "SetVisibleCollisionData",
          "GetVisibleCollisionData",
          "SetCollisionDataColor",
          "GetCollisionDataColor",
          "SetVisibleLayerPartition",
          "GetVisibleLayerPartition",
          "SetLayerPartitionColor",
          "GetLayerPartitionColor"}},
        {Kelvane::Level::GetScriptTable(),
         "Level",
         {"ObjectFunction", "AddManagedObject", "SetName", "GetName", "AddLayer", "GetLayersCount", "GetLayer",
          "AddViewport", "RemoveViewport", "GetViewportsCount", "GetViewport", "CreateJukeBox", "GetJukeBox",
          "SetClearBackBuffer", "GetClearBackBuffer", "SetClearColor", "GetClearColor", "GetGameObjects",
          "GetGameObjectsByName", "SetScript", "RunScript"}},
        {Kelvane::Game::GetScriptTable(),
         "Game",
         {"ObjectFunction",
          "SetTitle",
          "GetTitle",
          "SetIcon",
          "GetIcon",
          "GetDirectory",
          "GetExecutableName",
          "GetExecutableNameNoExtension",
          "GetCurrentLevel",
          "GetCurrentLevelIndex",
          "GetLevelsCount",
          "GoToLevel",
          "GoToNextLevel",
          "GoToPreviousLevel",
          "GoToLastLevel",
          "GoToFirstLevel",
          "GoToStartingLevel",
          "RestartLevel",
          "Save",
          "Load",
          "GetCollisionEngine",
          "GetPhysicsEngine",
          "GetSoundEngine",
          "GetNetworkEngine",
          "GetSceneGraph",
          "SetMasterVolume",
          "GetMasterVolume",
          "GetResolutionWidth",
          "GetResolutionHeight",
          "AddCollisionAssets",
          "GetCollisionAssets",
          "NetworkStart",
          "NetworkShutdown",
          "HostNetworkGame",
          "JoinNetworkGame",
          "IsNetworkGame",
          "IsServer",
          "GetOnlineSessionsCount",
          "GetOnlineSession",
          "ReplayRecordingStart",
          "ReplayRecordingStop",
          "ReplayStart",
          "ReplayStop",
          "SetDesiredFrameRate",
          "LockFrameRate",
          "IsFrameRateLocked",
          "GetDesiredFrameRate",
          "GetCurrentFrameRate",
          "GetKeyboard",
          "GetMouse",
          "SetVSync",
          "IsVSync",
          "ToggleFullScreen",
          "IsFullScreen",
          "AutoToggleFullScreen",
          "Exit",
          "GetReplayFiles",
          "GetSavedGames",
          "SetOneWayCollision",
          "AddManagedObject"}},
        {Kelvane::JukeBox::GetScriptTable(),
         "JukeBox",
         {"PlayMusic", "SetCurrentPlaylist", "StopMusic", "PauseMusic", "RewindMusic", "IsPlaying",
          "SetMusicVolume", "GetMusicVolume", "SetRepeat", "GetRepeat", "SetShuffle", "GetShuffle", "SetFadeTime",
          "GetFadeTime", "GetCurrentTrack", "NextTrack", "PreviousTrack"}},
        {Kelvane::Viewport::GetScriptTable(),
         "Viewport",
         {"GetWidth", "GetHeight", "Set", "Get", "SetWidth", "SetHeight", "SetPosition", "SetPositionX",
          "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY", "SetClearColor", "GetClearColor",
          "SetCamera", "GetCamera", "SetName", "GetName", "SetBackground", "GetBackground"}},
        {Kelvane::SpriteAnimation::GetScriptTable(),
         "SpriteAnimation",
         {"SetName", "SetName", "GetName", "GetFrameWidth", "GetFrameHeight", "GetFramesCount", "GetFrameDelay",
          "SetLoopStartingFrame", "SetLoopEndingFrame", "GetLoopStartingFrame", "GetLoopEndingFrame"}},
        {Kelvane::KelNet::GetScriptTable(),
         "KelNet",
         {"AddBaseNetObject", "RemoveNetObjectsControlledBy", "CreateGroup", "DestroyGroup", "SendTextMessage",
          "SendTextMessageToPlayer", "SendDataMessage", "SendDataMessageToPlayer", "QueryPlayer", "QueryGroup",
          "GetSessionPlayers", "GetSessionPlayersNumber", "GetLocalPlayer", "GetBroadcastTimeOut"}},
        {Kelvane::KelBroadcast::GetScriptTable(),
         "KelBroadcast",
         {"GetNetworkID", "GetHostName", "GetSessionMaxPlayers", "GetSessionPlayersNumber", "IsPasswordProtected"}},
        {Kelvane::KelGroup::GetScriptTable(),
         "KelGroup",
         {"GetName", "GetID", "GetOwner", "GetSize", "AddPlayer", "RemovePlayer", "QueryPlayer"}},
        {Kelvane::KelPlayer::GetScriptTable(), "KelPlayer", {"GetName", "IsLocal", "IsHost", "GetID", "GetPingTime"}},
    };
    // EXPECT_STREQ compares the class name text, not the pointer. An empty audit result means
    // AuditTable reported no problem for the table. Comparing whole name lists means an added,
    // removed or moved row shows up as a mismatch.
    for (const auto& t : tables) {
        EXPECT_STREQ(t.table.className, t.className);
        EXPECT_TRUE(Core::Script::AuditTable(t.table).empty()) << t.className;
        EXPECT_EQ(Names(t.table), t.names) << t.className;
    }
    // These counts repeat the lengths of the lists above, so a row added to both a table and its
    // list still has to change the number here as well.
    EXPECT_EQ(Kelvane::Layer::GetScriptTable().methods.size(), 27u);
    EXPECT_EQ(Kelvane::Level::GetScriptTable().methods.size(), 21u);
    EXPECT_EQ(Kelvane::Game::GetScriptTable().methods.size(), 60u);
    EXPECT_EQ(Kelvane::JukeBox::GetScriptTable().methods.size(), 17u);
    EXPECT_EQ(Kelvane::Viewport::GetScriptTable().methods.size(), 20u);
    // The duplicated "SetName" row is counted, which is why 11 rows hold only 10 distinct names.
    EXPECT_EQ(Kelvane::SpriteAnimation::GetScriptTable().methods.size(), 11u);
}

// The derived objects' tables: the game object's rows without those left
// out, the tagged network values, then their own rows.
TEST(FrameworkScriptTables, DeriveFromTheGameObjectRows)
{
    // The game object's rows are the base that every derived table below is built from. The test
    // stops here if the base has changed, since each expected list would then be wrong.
    const std::vector<std::string> base = Names(Kelvane::GameObject::GetScriptTable());
    ASSERT_EQ(base.size(), 111u);
    // Builds an expected row list in three parts: first the base rows in base order minus those
    // left out, then the two network rows, then the class's own rows. For Sprite this gives 111 -
    // 1 + 2 + 41 = 153 rows.
    const auto derived = [&base](const std::set<std::string>& leftOut, const std::vector<std::string>& own) {
        std::vector<std::string> names;
        for (const std::string& name : base) {
            // std::set::contains comes from C++20. A left-out name missing from the base removes
            // nothing, and the separate row count below then catches that.
            if (!leftOut.contains(name))
                names.push_back(name);
        }
        // The two network rows always sit between the inherited rows and the class's own rows, in
        // this order.
        names.insert(names.end(), {"SaveNetworkData", "LoadNetworkData"});
        names.insert(names.end(), own.begin(), own.end());
        return names;
    };
    // Sound, Text and Camera leave out these five rows. Sprite leaves out only ChangeNetworkOwner,
    // so it keeps the four collided-data getters.
    const std::set<std::string> withoutRecords = {"ChangeNetworkOwner", "GetCollidedCircleData",
                                                  "GetCollidedLineSegmentData", "GetCollidedTileMapData",
                                                  "GetCollidedSpriteData"};
    // The row count is written out on its own as an independent check of the arithmetic in
    // "derived". Text, for example, gives 111 - 5 + 2 + 5 = 113.
    const struct
    {
        const Core::Script::BindingTable& table;
        const char* className;
        std::size_t rows;
        std::vector<std::string> names;
    } tables[] = {
        {Kelvane::Sprite::GetScriptTable(),
         "Sprite",
         153,
         derived({"ChangeNetworkOwner"},
                 {"SetFlipHorizontal",
                  "SetFlipVertical",
                  "GetFlipHorizontal",
                  "GetFlipVertical",
                  "GetCurrentFrameDelay",
                  "GetFrameDelay",
                  "GetFramesCount",
                  "GetFrameWidth",
                  "GetFrameHeight",
                  "SetCurrentFrameIndex",
                  "GetCurrentFrameIndex",
                  "IsEndOfAnimation",
                  "SetLoop",
                  "GetLoop",
                  "GoToFirstFrame",
                  "GoToLastFrame",
                  "SetAnimationSpeed",
                  "GetAnimationSpeed",
                  "Play",
                  "Stop",
                  "IsPlaying",
                  "IsPaused",
                  "Pause",
                  "GetAnimationsCount",
                  "SetCurrentAnimationIndex",
                  "GetCurrentAnimationIndex",
                  "SetCurrentAnimationName",
                  "GetCurrentAnimationName",
                  "IsInViewport",
                  "SetHUDObject",
                  "IsHUDObject",
                  "SetCollisionActorIndex",
                  "SetVisibleCollisionData",
                  "GetVisibleCollisionData",
                  "SetCollisionDataColor",
                  "SetBoundingRectangleColor",
                  "GetCollisionDataColor",
                  "GetBoundingRectangleColor",
                  "SetVisibleBoundingRectangle",
                  "GetVisibleBoundingRectangle",
                  "Clone"})},
        {Kelvane::Sound::GetScriptTable(),
         "Sound",
         123,
         derived(withoutRecords,
                 {"GetFileName", "Play", "Stop", "Pause", "Rewind", "IsPlaying", "SetVolume", "SetPitch", "GetVolume",
                  "GetPitch", "SetIntensity", "GetIntensity", "SetLooping", "GetLooping", "Clone"})},
        {Kelvane::Text::GetScriptTable(),
         "Text",
         113,
         derived(withoutRecords, {"SetText", "GetText", "SetHUDObject", "IsHUDObject", "Clone"})},
        {Kelvane::Camera::GetScriptTable(),
         "Camera",
         114,
         derived(withoutRecords,
                 {"SetFOV", "GetFOV", "UpdateFromKeyboard", "MakeActiveListener", "IsActiveListener", "Clone"})},
    };
    // The same three checks as the first test, plus an explicit row count per class.
    for (const auto& t : tables) {
        EXPECT_STREQ(t.table.className, t.className);
        EXPECT_TRUE(Core::Script::AuditTable(t.table).empty()) << t.className;
        EXPECT_EQ(t.table.methods.size(), t.rows) << t.className;
        EXPECT_EQ(Names(t.table), t.names) << t.className;
    }
}

// A game of the three test levels whose first is a skeleton, started; each
// test runs real script files of the game's Resources/Scripts with the
// objects it names as globals.
class ScriptTables : public KelTest::GameTest
{
protected:
    // Each test starts from a running game whose skeleton level has been built and stepped, so
    // layers, viewport and camera are all in place before any script runs.
    void SetUp() override
    {
        GameTest::SetUp();
        // The factory lambda stores the skeleton it builds in the fixture's field and hands its
        // level to the game, so tests can reach the level's parts by name.
        BuildGame(0, new TestLevelFactory(LevelNames(), {[this](unsigned index) {
                      skeleton = KelTest::BuildSkeleton(index);
                      return skeleton.level;
                  }}));
        // The second pass attaches the skeleton's camera.
        Harness().Step(2);
        // An ASSERT in SetUp ends the test before its body when the factory never produced a
        // level.
        ASSERT_NE(skeleton.level, nullptr);
    }

    // Writes code as a script file, loads it into a new script whose globals
    // are the objects given, and expects it to run to its end.
    void Run(const std::string& code, const std::vector<std::pair<const char*, Core::Base*>>& globals)
    {
        // A counter names each file, so the first Run writes table1.lua and a later Run never
        // loads a file written by an earlier one.
        const std::string name = "table" + std::to_string(++files_) + ".lua";
        // The appended line runs only when every line above it ran without a Lua error, so the
        // "finished" flag shows the script reached its end.
        Harness().WriteFile("Resources/Scripts/" + name, code + "\nfinished = true\n");
        // Each Run replaces script_, so Read and its helpers always see the globals of the most
        // recent script only.
        script_ = LuaScript::CreateLuaScript();
        // A failed SetGlobal returns from Run before loading anything, but the calling test
        // carries on, because ASSERT only leaves the function it is in.
        for (const auto& [global, object] : globals)
            ASSERT_TRUE(script_->SetGlobal(global, object));
        script_->Load(LuaScript::ResolveScriptPath(name));
        EXPECT_TRUE(Flag("finished")) << code;
    }

    // A global of the last script run, converted as asked.
    template <typename F>
    auto Read(const char* name, F convert)
    {
        // Pushes the global onto the script's thread, converts it while it is at index -1, then
        // pops it so that repeated reads leave the stack as they found it. LUA_GLOBALSINDEX is the
        // Lua 5.1 style globals pseudo-index.
        lua_State* thread = script_->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, name);
        auto value = convert(thread);
        lua_pop(thread, 1);
        return value;
    }

    // lua_tonumber gives 0 for a nil or non-number value, so a missing global reads as 0. Tests
    // use Type or select("#") where that difference matters.
    double Number(const char* name) { return Read(name, [](lua_State* s) { return lua_tonumber(s, -1); }); }
    std::string Text(const char* name)
    {
        return Read(name, [](lua_State* s) {
            // lua_tostring gives null for nil, tables and booleans. The placeholder keeps the
            // std::string construction valid and makes a failed comparison readable.
            const char* text = lua_tostring(s, -1);
            return std::string(text ? text : "(not a string)");
        });
    }
    // Only nil and false read as false, so a global the script never set also gives false.
    bool Flag(const char* name) { return Read(name, [](lua_State* s) { return lua_toboolean(s, -1) != 0; }); }
    int Type(const char* name) { return Read(name, [](lua_State* s) { return lua_type(s, -1); }); }
    template <typename T>
    T* Object(const char* name)
    {
        // Reads the value at the top of the stack as the bound object of type T.
        return Read(name, [](lua_State* s) { return Core::Script::ToObject<T>(s, -1); });
    }

    // A short tone under Resources/Sounds; its engine path.
    std::string WriteTone(const std::string& name)
    {
        // Builds the WAV bytes with the sound fixtures and writes them under Resources/Sounds. The
        // tests only need a file the sound engine can open.
        const SoundFixtures::Bytes wav =
            SoundFixtures::PcmWav(1, 8000, 8, SoundFixtures::Pcm(SoundFixtures::Sine(800, 8000, 440.0, 0.5), 8));
        Harness().WriteFile("Resources/Sounds/" + name, std::string(wav.begin(), wav.end()));
        // Returns the path in the engine's form: the game directory joined with backslashes. Sound
        // and JukeBox are constructed from this path.
        return Kelvane::Game::GetDirectory() + "\\Resources\\Sounds\\" + name;
    }

    // Filled by the factory lambda in SetUp. Tests reach the level, layers, viewport and camera
    // through it.
    Skeleton skeleton;

private:
    LuaScript* script_ = nullptr;
    // Only grows, which keeps the script file names unique within one test.
    int files_ = 0;
};

TEST_F(ScriptTables, LayerRows)
{
    // Two probes are added in order a then b. Step(1) lets the layer take them in before the
    // script counts them.
    Kelvane::Layer& layer = *skeleton.layer1;
    Core::SmartPointer<Probe> a = new Probe("a");
    Core::SmartPointer<Probe> b = new Probe("b");
    layer.AddGameObject(a.Get());
    layer.AddGameObject(b.Get());
    Harness().Step(1);
    // Four AddCollisionData calls: a circle, a segment with user id 7, a circle with a NaN radius,
    // and a circle with a 1e20 last argument. Only the first two are expected to be kept.
    Run(R"(
        layer:SetName("renamed")
        name = layer:GetName()
        layer:SetRotation(30)
        layer:SetScale(2)
        scale = layer:GetScale()
        scaleX, scaleClass = scale.X, scale.className
        layer:SetScale(2, 3)
        scaleY = layer:GetScale().Y
        collision = layer:GetLayerCollision()
        count = layer:GetGameObjectsCount()
        second = layer:GetGameObjects()[2]
        layer:AddCollisionData({X = 0, Y = 0}, 5, 0)
        layer:AddCollisionData({X = 0, Y = 0}, {X = 10, Y = 0}, 0, 7)
        layer:AddCollisionData({X = 0, Y = 0}, 0 / 0, 0)
        layer:AddCollisionData({X = 0, Y = 0}, 5, 1e20)
        layer:SetCollisionDataColor("red")
        layer:SetCollisionDataColor({R = 1, G = 0.5, B = 0, A = 1})
        layer:SetLayerPartitionColor({R = 0, G = 1, B = 0, A = 1})
        partitionGreen = layer:GetLayerPartitionColor().G
        layer:SetCollisionProperties({X = 0 / 0, Y = 0}, 640, 480)
        layer:SetVisibleLayerPartition(true)
        visible = layer:GetVisibleCollisionData()
        networked = select("#", layer:AddNetworkGameObject("Kelvane::Sprite"))
    )",
        {{"layer", &layer}});
    EXPECT_EQ(Text("name"), "renamed");
    EXPECT_EQ(layer.GetRotation(), 30.0f);
    // One argument sets nothing.
    EXPECT_EQ(Number("scaleX"), 1.0);
    EXPECT_EQ(Text("scaleClass"), "Vector2D");
    EXPECT_EQ(Number("scaleY"), 3.0);
    // GetLayerCollision pushes the collision engine's layer for this layer's collision id, so both
    // sides are the same pointer.
    EXPECT_EQ(Object<Collision2D::CollisionLayer>("collision"),
              Game().GetCollisionEngine()->GetLayer(layer.GetCollisionId()));
    EXPECT_EQ(Number("count"), 2.0);
    // The Lua table from GetGameObjects is 1-based and keeps the order of adding, so index 2 is b.
    EXPECT_EQ(Object<Probe>("second"), b.Get());
    // Zero values come back, not nil, for the networked add in this non-network game.
    EXPECT_EQ(Number("networked"), 0.0);

    // The statics: a circle of radius 5, a segment of user id 7, and nothing
    // for a radius or a z that is no number to keep.
    const Collision2D::CollisionLayer& statics = *Game().GetCollisionEngine()->GetLayer(layer.GetCollisionId());
    // The first accepted circle has id 1. A null at id 2 shows that neither of the rejected circle
    // calls added a second one.
    ASSERT_NE(statics.GetStaticCircle(1), nullptr);
    EXPECT_EQ(statics.GetStaticCircle(1)->GetGeometry()->radius, 5.0f);
    EXPECT_EQ(statics.GetStaticCircle(2), nullptr);
    ASSERT_NE(statics.GetStaticLineSegment(1), nullptr);
    EXPECT_EQ(statics.GetStaticLineSegment(1)->GetUserId(), 7u);
    // The segment keeps its end point exactly as given, (10, 0).
    EXPECT_EQ(statics.GetStaticLineSegment(1)->GetGeometry()->b, (Math::Vector2D{10.0f, 0.0f}));

    // A colour that is not a table changes nothing; the partition's colour
    // reads as the collision data's.
    EXPECT_EQ(Components(layer.GetCollisionDataColor()), (std::vector<float>{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(Components(layer.GetLayerPartitionColor()), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    // The script reads 0.5 here, the green of the collision data colour, even though the
    // partition's own colour was set to green 1.
    EXPECT_EQ(Number("partitionGreen"), 0.5);
    // The layer's stream could not read a grid origin that is not finite.
    EXPECT_EQ(layer.GetPartitionOrigin(), (Math::Vector2D{-400.0f, -300.0f}));
    EXPECT_TRUE(Flag("visible"));
    // One display for the single static circle that was kept.
    EXPECT_EQ(layer.GetCircleDisplays().size(), 1u);
}

TEST_F(ScriptTables, LevelRows)
{
    Kelvane::Level& level = *skeleton.level;
    // The SmartPointer keeps the extra viewport alive after RemoveViewport drops it from the
    // level.
    Core::SmartPointer<Kelvane::Viewport> extra = new Kelvane::Viewport(0, 0, 10, 10);
    extra->SetName("extra");
    // GetLayer is tried with an index, a name, and three indexes that do not exist. Only the first
    // two should find a layer.
    Run(R"(
        byIndex = level:GetLayer(0)
        byName = level:GetLayer("layer1")
        missing = select("#", level:GetLayer(99))
        negative = select("#", level:GetLayer(-1))
        huge = select("#", level:GetLayer(1e20))
        level:AddViewport(extra)
        viewports = level:GetViewportsCount()
        found = level:GetViewport("extra")
        level:RemoveViewport(extra)
        left = level:GetViewportsCount()
        level:SetClearColor({R = 0.25, G = 0.5, B = 0.75, A = 1})
        level:SetClearColor(3)
        clear = level:GetClearColor()
        clearClass, clearB = clear.className, clear.B
        all = #level:GetGameObjects()
        cameras = #level:GetGameObjectsByName("camera0")
        noName = select("#", level:GetGameObjectsByName())
        jukeBox = level:GetJukeBox()
        level:SetScript("levelscript.lua")
    )",
        {{"level", &level}, {"extra", extra.Get()}});
    // GetLayer accepts either an index or a layer name, and both lead to the skeleton's first
    // layer.
    EXPECT_EQ(Object<Kelvane::Layer>("byIndex"), level.GetLayer(0));
    EXPECT_EQ(Object<Kelvane::Layer>("byName"), skeleton.layer1);
    // An index past the end, a negative one, and one too large for an int all return no values at
    // all, rather than nil.
    EXPECT_EQ(Number("missing"), 0.0);
    EXPECT_EQ(Number("negative"), 0.0);
    EXPECT_EQ(Number("huge"), 0.0);
    // The skeleton's own viewport plus the extra one make 2. After removing the extra, 1 is left.
    EXPECT_EQ(Number("viewports"), 2.0);
    EXPECT_EQ(Object<Kelvane::Viewport>("found"), extra.Get());
    EXPECT_EQ(Number("left"), 1.0);
    // SetClearColor(3) is ignored because 3 is not a table, so the colour set just before it
    // stays.
    EXPECT_EQ(Components(level.GetClearColor()), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(Text("clearClass"), "Color");
    EXPECT_EQ(Number("clearB"), 0.75);
    // The level lists one game object, and one object matches the name "camera0".
    EXPECT_EQ(Number("all"), 1.0);
    EXPECT_EQ(Number("cameras"), 1.0);
    // GetGameObjectsByName with no name returns no values.
    EXPECT_EQ(Number("noName"), 0.0);
    // Reads nil because this level never created a jukebox.
    EXPECT_EQ(Type("jukeBox"), LUA_TNIL);
    // SetScript stores the file name exactly as the script gave it.
    EXPECT_EQ(level.GetScriptFileName(), "levelscript.lua");
}

TEST_F(ScriptTables, GameRows)
{
    // GoToLevel is called with a negative index, a huge index, NaN and a table. None of these may
    // request a level change, as the first check below confirms.
    Run(R"(
        game:GoToLevel(-1)
        game:GoToLevel(1e20)
        game:GoToLevel(0 / 0)
        game:GoToLevel({})
        nothing = select("#", game:GetSoundEngine()) + select("#", game:GetSceneGraph())
            + select("#", game:GetOnlineSession(5)) + select("#", game:ObjectFunction("f", 1))
        sessions = game:GetOnlineSessionsCount()
        set = game:SetMasterVolume(12)
        volume = game:GetMasterVolume()
        level = game:GetCurrentLevel()
        index = game:GetCurrentLevelIndex()
        width = game:GetResolutionWidth()
        directory = game:GetDirectory()
        physics = game:GetPhysicsEngine()
        keyboard = game:GetKeyboard()
        networked = game:IsNetworkGame()
        hosted = game:HostNetworkGame("a", "b", "c", 4)
        game:SetOneWayCollision(true)
        assets = #game:GetCollisionAssets()
        saves = type(game:GetSavedGames())
    )",
        {{"game", &Game()}});
    EXPECT_FALSE(Game().IsLevelChangeRequested());
    EXPECT_EQ(Number("nothing"), 0.0);
    EXPECT_EQ(Number("sessions"), 0.0);
    // SetMasterVolume(12) reports true, but the listener gain reads 10, so 12 is clamped to 10.
    EXPECT_TRUE(Flag("set"));
    EXPECT_EQ(Game().GetSoundEngine()->GetListenerGain(), 10.0f);
    EXPECT_EQ(Number("volume"), 10.0);
    EXPECT_EQ(Object<Kelvane::Level>("level"), skeleton.level);
    EXPECT_EQ(Number("index"), 0.0);
    EXPECT_EQ(Number("width"), 800.0);
    EXPECT_EQ(Text("directory"), Kelvane::Game::GetDirectory());
    EXPECT_EQ(Object<Physics2D::PhysicsEngine>("physics"), Game().GetPhysicsEngine());
    EXPECT_EQ(Object<Input::Keyboard>("keyboard"), Game().GetKeyboard());
    EXPECT_FALSE(Flag("networked"));
    // HostNetworkGame answers with a boolean false, not with no values.
    EXPECT_EQ(Type("hosted"), LUA_TBOOLEAN);
    EXPECT_FALSE(Flag("hosted"));
    // The flag is read through a static accessor on Game.
    EXPECT_TRUE(Kelvane::Game::IsOneWayCollision());
    EXPECT_EQ(Number("assets"), 0.0);
    EXPECT_EQ(Text("saves"), "table");

    // A level name is accepted too. GoToLevel("menu") returns 3 here and requests index 1.
    Run(R"(count = game:GoToLevel("menu"))", {{"game", &Game()}});
    EXPECT_EQ(Number("count"), 3.0);
    EXPECT_TRUE(Game().IsLevelChangeRequested());
    EXPECT_EQ(Game().GetRequestedLevelIndex(), 1u);
    // A fractional index is cut down, so 2.9 requests level 2.
    Run(R"(game:GoToLevel(2.9))", {{"game", &Game()}});
    EXPECT_EQ(Game().GetRequestedLevelIndex(), 2u);
}

TEST_F(ScriptTables, ViewportRows)
{
    Kelvane::Viewport& viewport = *skeleton.viewport;
    // Positions with fractions, a negative width, a table position, a huge y, a non-table colour
    // and a number in place of a camera are each tried once.
    Run(R"(
        viewport:SetPosition(10.7, 20.2)
        x, y = viewport:GetPositionX(), viewport:GetPositionY()
        viewport:Set(1, 2, 3)
        viewport:SetWidth(-5)
        width = viewport:GetWidth()
        viewport:SetPosition({X = -3.5, Y = 4})
        position = viewport:GetPosition()
        px, py, pclass = position.X, position.Y, position.className
        viewport:SetPositionY(1e20)
        gx, gy, gw, gh = viewport:Get()
        viewport:SetClearColor(5)
        camera = viewport:GetCamera()
        viewport:SetCamera(7)
        viewport:SetName("main")
        name = viewport:GetName()
    )",
        {{"viewport", &viewport}});
    // SetPosition(10.7, 20.2) reads back as 10 and 20, and -3.5 below reads back as -3, so
    // coordinates are truncated toward zero.
    EXPECT_EQ(Number("x"), 10.0);
    EXPECT_EQ(Number("y"), 20.0);
    // SetWidth(-5) leaves a width of 0.
    EXPECT_EQ(Number("width"), 0.0);
    EXPECT_EQ(Number("px"), -3.0);
    EXPECT_EQ(Number("py"), 4.0);
    // GetPosition returns a table whose className is "Point2D".
    EXPECT_EQ(Text("pclass"), "Point2D");
    // Get returns four values: x, y, width and height. The y of 4 shows that SetPositionY(1e20)
    // changed nothing.
    EXPECT_EQ(Number("gx"), -3.0);
    EXPECT_EQ(Number("gy"), 4.0);
    EXPECT_EQ(Number("gw"), 0.0);
    EXPECT_EQ(Number("gh"), 600.0);
    // SetClearColor(5) is ignored, so the skeleton's blue stays.
    EXPECT_EQ(Components(viewport.GetClearColor()), Components(KelTest::kSkeletonBlue));
    EXPECT_EQ(Object<Kelvane::Camera>("camera"), skeleton.camera);
    // SetCamera(7) is ignored, so the skeleton's camera stays on the viewport.
    EXPECT_EQ(viewport.GetCamera(), skeleton.camera);
    EXPECT_EQ(Text("name"), "main");

    // Without a camera "GetCamera" gives nothing, not nil.
    Core::SmartPointer<Kelvane::Viewport> bare = new Kelvane::Viewport();
    // An unnamed viewport built in C++ with no camera attached.
    Run(R"(results = select("#", bare:GetCamera()))", {{"bare", bare.Get()}});
    EXPECT_EQ(Number("results"), 0.0);
}

TEST_F(ScriptTables, SpriteAnimationRows)
{
    const std::string image = KelTest::WriteSolidImage(Harness(), "frames.png", 64, {255, 0, 0});
    // A 2 by 2 grid with four frame delays. The script reads four frames and a frame width of 32.
    Core::SmartPointer<Kelvane::SpriteAnimation> animation =
        new Kelvane::SpriteAnimation(image, 2, 2, {0.1f, 0.2f, 0.3f, 0.4f});
    Run(R"(
        animation:SetName("run")
        name = animation:GetName()
        frames, width = animation:GetFramesCount(), animation:GetFrameWidth()
        delay = animation:GetFrameDelay(2)
        noFrame = animation:GetFrameDelay(9)
        noArgument = select("#", animation:GetFrameDelay())
        animation:SetLoopStartingFrame(1)
        animation:SetLoopStartingFrame(0 / 0)
        loopStart = animation:GetLoopStartingFrame()
    )",
        {{"animation", animation.Get()}});
    EXPECT_EQ(Text("name"), "run");
    EXPECT_EQ(Number("frames"), 4.0);
    EXPECT_EQ(Number("width"), 32.0);
    // GetFrameDelay counts from zero, so 2 picks 0.3 from {0.1, 0.2, 0.3, 0.4}. EXPECT_FLOAT_EQ is
    // used because the float 0.3f widened to double is not exactly 0.3.
    EXPECT_FLOAT_EQ(Number("delay"), 0.3f);
    // An index past the last frame reads 0, while a missing argument returns no values.
    EXPECT_EQ(Number("noFrame"), 0.0);
    EXPECT_EQ(Number("noArgument"), 0.0);
    // SetLoopStartingFrame(NaN) is ignored, and the value 1 reaches the render animation as well.
    EXPECT_EQ(Number("loopStart"), 1.0);
    EXPECT_EQ(animation->GetRenderAnimation()->GetLoopStartingFrame(), 1);
}

TEST_F(ScriptTables, JukeBoxRows)
{
    // The jukebox is built from one track, which ends up in a playlist named "Default".
    Core::SmartPointer<Kelvane::JukeBox> jukeBox = new Kelvane::JukeBox({WriteTone("music.wav")});
    Run(R"(
        found = jukeBox:SetCurrentPlaylist("Default")
        missing = jukeBox:SetCurrentPlaylist("none")
        jukeBox:SetRepeat(true)
        jukeBox:SetFadeTime(-2)
        jukeBox:SetFadeTime(1.5)
        fade = jukeBox:GetFadeTime()
        jukeBox:PlayMusic(1e20)
        unplayed = jukeBox:GetCurrentTrack()
        jukeBox:PlayMusic()
        track = jukeBox:GetCurrentTrack()
        playing = jukeBox:IsPlaying()
        jukeBox:SetMusicVolume(0.5)
        volume = jukeBox:GetMusicVolume()
        jukeBox:NextTrack()
        jukeBox:StopMusic()
    )",
        {{"jukeBox", jukeBox.Get()}});
    EXPECT_TRUE(Flag("found"));
    EXPECT_FALSE(Flag("missing"));
    // A missing playlist is answered with the boolean false, not nil.
    EXPECT_EQ(Type("missing"), LUA_TBOOLEAN);
    EXPECT_TRUE(jukeBox->GetRepeat());
    // The later SetFadeTime(1.5) decides the value read. The negative call before it leaves no
    // trace.
    EXPECT_EQ(Number("fade"), 1.5);
    // -1 stands for no current track, which still holds after PlayMusic(1e20).
    EXPECT_EQ(Number("unplayed"), -1.0);
    // A track the int range cannot hold plays nothing; none means track 0.
    EXPECT_EQ(Number("track"), 0.0);
    EXPECT_TRUE(Flag("playing"));
    // The gain glides at the next update.
    EXPECT_EQ(Type("volume"), LUA_TNUMBER);
    // StopMusic puts the current track back to -1.
    EXPECT_EQ(jukeBox->GetCurrentTrack(), -1);
}

// An entry given an argument of the wrong kind does nothing, returns
// nothing, and the script goes on.
TEST_F(ScriptTables, ArgumentsOfTheWrongKindDoNothingAndTheScriptGoesOn)
{
    // Records the layer's z order and the listener gain first, so the checks after the loop can
    // show that the calls with wrong arguments changed nothing.
    const std::string image = KelTest::WriteSolidImage(Harness(), "sprite.png", 16, {0, 255, 0});
    Kelvane::Sprite* sprite = KelTest::AddSprite(*skeleton.layer1, "s", image, {0.0f, 0.0f});
    const Core::SmartPointer<Kelvane::JukeBox> jukeBox = new Kelvane::JukeBox({WriteTone("music.wav")});
    Kelvane::Layer& layer = *skeleton.layer1;
    const float zOrder = layer.GetZOrder();
    const float gain = Game().GetSoundEngine()->GetListenerGain();
    const std::vector<std::pair<const char*, Core::Base*>> globals = {
        {"game", &Game()},          {"layer", &layer},   {"level", skeleton.level},
        {"jukeBox", jukeBox.Get()}, {"sprite", sprite}, {"network", Game().GetNetworkEngine()},
    };
    // Each call runs in a fresh script of its own. Run's "finished" check shows the script went on
    // past the call.
    for (const char* call : {
             "game:SetMasterVolume({})",
             "game:NetworkStart({})",
             "game:HostNetworkGame({}, 'player', '', 4)",
             "layer:SetScale({}, 2)",
             "layer:SetZOrder('front')",
             "level:GetGameObjects({})",
             "jukeBox:SetCurrentPlaylist({})",
             "jukeBox:SetMusicVolume('loud')",
             "jukeBox:SetMusicVolume(1, 'slowly')",
             "sprite:SetCurrentAnimationName({})",
             "network:SendTextMessage(true, {})",
             "network:QueryGroup({})",
         }) {
        // Wrapping the call in select('#', ...) reads how many values it returned. Zero means
        // nothing came back, not even nil.
        Run(std::string("results = select('#', ") + call + ")", globals);
        EXPECT_EQ(Number("results"), 0.0) << call;
    }
    EXPECT_EQ(Game().GetSoundEngine()->GetListenerGain(), gain);
    EXPECT_FALSE(Game().GetNetworkEngine()->IsActive());
    EXPECT_EQ(layer.GetScaleX(), 1.0f);
    EXPECT_EQ(layer.GetZOrder(), zOrder);
    // The jukebox keeps its "Default" playlist after SetCurrentPlaylist({}).
    EXPECT_EQ(jukeBox->GetCurrentPlaylist()->GetName(), "Default");
}

TEST_F(ScriptTables, SpriteRows)
{
    const std::string image = KelTest::WriteSolidImage(Harness(), "sprite.png", 16, {0, 255, 0});
    // The sprite goes on the second layer. Step(1) runs a pass before the script uses it.
    Kelvane::Sprite* sprite = KelTest::AddSprite(*skeleton.layer2, "s", image, {0.0f, 0.0f});
    Harness().Step(1);
    Run(R"(
        sprite:SetName("runner")
        name = sprite:GetName()
        sprite:SetAnimationSpeed(-2)
        speed = sprite:GetAnimationSpeed()
        sprite:SetFlipHorizontal(true)
        flipped = sprite:GetFlipHorizontal()
        sprite:SetFlipHorizontal()
        unflipped = sprite:GetFlipHorizontal()
        frames = sprite:GetFramesCount(0)
        noAnimation = select("#", sprite:GetFramesCount())
        delay = select("#", sprite:GetFrameDelay(0))
        sprite:Stop()
        stopped = sprite:IsPlaying()
        sprite:Play()
        playing = sprite:IsPlaying()
        sprite:SetCurrentFrameIndex(0 / 0)
        frame = sprite:GetCurrentFrameIndex()
        animationName = sprite:GetCurrentAnimationName()
        byObject = sprite:IsInViewport(viewport)
        byIndex = sprite:IsInViewport(0)
        missingIndex = sprite:IsInViewport(5)
        byString = select("#", sprite:IsInViewport("x"))
        byOther = select("#", sprite:IsInViewport(sprite))
        sprite:SetBoundingRectangleColor({R = 1, G = 0, B = 1, A = 1})
        sprite:SetBoundingRectangleColor(true)
        rectangleG = sprite:GetBoundingRectangleColor().G
        nothing = select("#", sprite:SaveNetworkData(1)) + select("#", sprite:LoadNetworkData())
        copy = sprite:Clone()
        copyFlipped = copy:GetFlipHorizontal()
    )",
        {{"sprite", sprite}, {"viewport", skeleton.viewport}});
    EXPECT_EQ(Text("name"), "runner");
    // SetAnimationSpeed(-2) leaves a speed of 0, both in the script and on the C++ side.
    EXPECT_EQ(Number("speed"), 0.0);
    EXPECT_EQ(sprite->GetAnimationSpeed(), 0.0f);
    EXPECT_TRUE(Flag("flipped"));
    // SetFlipHorizontal with no argument sets the flip back to false.
    EXPECT_FALSE(Flag("unflipped"));
    // Animation 0 reports one frame. GetFramesCount with no index and GetFrameDelay(0) both return
    // no values.
    EXPECT_EQ(Number("frames"), 1.0);
    EXPECT_EQ(Number("noAnimation"), 0.0);
    EXPECT_EQ(Number("delay"), 0.0);
    EXPECT_FALSE(Flag("stopped"));
    EXPECT_TRUE(Flag("playing"));
    // SetCurrentFrameIndex(NaN) leaves the frame index at 0.
    EXPECT_EQ(Number("frame"), 0.0);
    EXPECT_EQ(Type("animationName"), LUA_TSTRING);
    // IsInViewport accepts a viewport object or a viewport index. Index 5 gives false, while a
    // string or a non-viewport object gives no values.
    EXPECT_TRUE(Flag("byObject"));
    EXPECT_TRUE(Flag("byIndex"));
    EXPECT_EQ(Type("missingIndex"), LUA_TBOOLEAN);
    EXPECT_FALSE(Flag("missingIndex"));
    EXPECT_EQ(Number("byString"), 0.0);
    EXPECT_EQ(Number("byOther"), 0.0);
    EXPECT_EQ(Components(sprite->GetBoundingRectangleColor()), (std::vector<float>{1.0f, 0.0f, 1.0f, 1.0f}));
    // SetBoundingRectangleColor(true) is ignored, so the magenta colour stays and its green reads
    // 0.
    EXPECT_EQ(Number("rectangleG"), 0.0);
    // Without a network stream the tagged values neither go nor come.
    EXPECT_EQ(Number("nothing"), 0.0);

    // The clone is a sprite of its own, pushed as one.
    Core::SmartPointer<Kelvane::Sprite> copy = Object<Kelvane::Sprite>("copy");
    ASSERT_NE(copy.Get(), nullptr);
    EXPECT_NE(copy.Get(), sprite);
    // The clone copies the sprite's state at the time of Clone: the flip was already reset, and
    // the name is "runner".
    EXPECT_FALSE(Flag("copyFlipped"));
    EXPECT_EQ(copy->GetName(), "runner");
}

TEST_F(ScriptTables, SoundTextAndCameraRows)
{
    // The sound is built from the tone written under Resources/Sounds, so GetFileName should
    // contain "tone.wav".
    Core::SmartPointer<Kelvane::Sound> sound =
        new Kelvane::Sound(WriteTone("tone.wav"), Kelvane::Sound::kNonPositional, 10.0f, false, 0.0f, false);
    Core::SmartPointer<Kelvane::Text> text =
        new Kelvane::Text("Lap 1", Engine::BitmapFont::MakeFontPath("DefaultFont"));
    Run(R"(
        file = sound:GetFileName()
        sound:Play()
        soundPlaying = sound:IsPlaying()
        sound:Stop()
        sound:SetVolume(0.5)
        volume = sound:GetVolume()
        sound:SetLooping(true)
        looping = sound:GetLooping()
        sound:SetName("engine")
        soundName = sound:GetName()
        soundCopy = sound:Clone()

        text:SetText("Lap 2")
        shown = text:GetText()
        text:SetHUDObject(true)
        hud = text:IsHUDObject()
        text:SetPosition(3, 4)
        textX = text:GetPositionX()
        textCopy = text:Clone()

        camera:SetFOV(60)
        camera:SetFOV(200)
        fov = camera:GetFOV()
        listening = camera:IsActiveListener()
        cameraName = camera:GetName()
    )",
        {{"sound", sound.Get()}, {"text", text.Get()}, {"camera", skeleton.camera}});
    EXPECT_EQ(Text("file"), sound->GetFileName());
    EXPECT_NE(Text("file").find("tone.wav"), std::string::npos);
    EXPECT_TRUE(Flag("soundPlaying"));
    EXPECT_EQ(Number("volume"), 0.5);
    EXPECT_TRUE(Flag("looping"));
    EXPECT_EQ(Text("soundName"), "engine");
    Core::SmartPointer<Kelvane::Sound> soundCopy = Object<Kelvane::Sound>("soundCopy");
    ASSERT_NE(soundCopy.Get(), nullptr);
    // The clone carries the name that was set from the script before Clone.
    EXPECT_EQ(soundCopy->GetName(), "engine");

    EXPECT_EQ(Text("shown"), "Lap 2");
    EXPECT_TRUE(Flag("hud"));
    EXPECT_EQ(Number("textX"), 3.0);
    Core::SmartPointer<Kelvane::Text> textCopy = Object<Kelvane::Text>("textCopy");
    ASSERT_NE(textCopy.Get(), nullptr);
    // The clone carries the text as it was set from the script, "Lap 2".
    EXPECT_EQ(textCopy->GetText(), "Lap 2");

    // SetFOV(200) is ignored, so the 60 set before it remains.
    EXPECT_EQ(Number("fov"), 60.0);
    EXPECT_EQ(skeleton.camera->GetFOV(), 60.0f);
    // The skeleton's camera is the active listener.
    EXPECT_TRUE(Flag("listening"));
    EXPECT_EQ(Text("cameraName"), "camera0");
}

// Each object is pushed with its class's table; lines and circles answer as
// game objects and playlists as plain objects.
TEST_F(ScriptTables, ObjectsArePushedWithTheirTables)
{
    const std::string image = KelTest::WriteSolidImage(Harness(), "push.png", 8, {0, 0, 255});
    Core::SmartPointer<Kelvane::SpriteAnimation> animation = new Kelvane::SpriteAnimation(image, 1, 1, {0.1f});
    Core::SmartPointer<Kelvane::JukeBox> jukeBox = new Kelvane::JukeBox();
    Core::SmartPointer<Kelvane::Playlist> playlist = jukeBox->AddPlaylist("Default");
    Core::SmartPointer<Kelvane::Text> text = new Kelvane::Text("t", Engine::BitmapFont::MakeFontPath("DefaultFont"));
    Core::SmartPointer<Kelvane::Sound> sound = new Kelvane::Sound();
    Core::SmartPointer<Kelvane::Line> line = new Kelvane::Line({0.0f, 0.0f}, {1.0f, 1.0f});
    Core::SmartPointer<Kelvane::Circle> circle = new Kelvane::Circle(2.0f);
    Kelvane::Sprite* sprite = KelTest::AddSprite(*skeleton.layer1, "s", image, {0.0f, 0.0f});
    // Each object is paired with the class name its pushed userdata should carry.
    const std::vector<std::pair<Core::Base*, std::string>> objects = {
        {&Game(), "Game"},           {skeleton.level, "Level"},     {skeleton.layer1, "Layer"},
        {skeleton.viewport, "Viewport"}, {skeleton.camera, "Camera"}, {animation.Get(), "SpriteAnimation"},
        {jukeBox.Get(), "JukeBox"},  {playlist.Get(), "Object"},    {sprite, "Sprite"},
        {text.Get(), "Text"},        {sound.Get(), "Sound"},        {line.Get(), "GameObject"},
        {circle.Get(), "GameObject"}};
    // Objects are pushed straight onto the master state, without any script file.
    lua_State* state = LuaScript::GetMasterState();
    for (const auto& [object, className] : objects) {
        // PushToScript leaves one userdata on top. Its table names the class, and ToObject gives
        // back the same pointer. The pop keeps the master state's stack balanced across the loop.
        object->PushToScript(state);
        const Core::Script::Detail::Userdata* userdata = Core::Script::Detail::ToUserdata(state, -1);
        ASSERT_NE(userdata, nullptr) << className;
        EXPECT_STREQ(userdata->table->className, className.c_str());
        EXPECT_EQ(Core::Script::ToObject<Core::Base>(state, -1), object);
        lua_pop(state, 1);
    }
}

// "Clone" of a scripted object: the copy's own script runs the source's
// chunk with the copy as "self", beside a clone of each managed object.
TEST_F(ScriptTables, CloneRowsRunTheSharedChunkOnTheCopy)
{
    // The chunk sets a marker and counts its own runs in whichever state it runs in.
    Harness().WriteFile("Resources/Scripts/cloned.lua", "marker = 'chunk'\nruns = (runs or 0) + 1\n");
    // One managed object is shared by all three sources. Each copy must get its own clone of it.
    const Core::SmartPointer<Kelvane::GameObject> managed = new Kelvane::GameObject();
    managed->SetName("m-source");
    const Core::SmartPointer<Kelvane::Sprite> sprite = new Kelvane::Sprite();
    const Core::SmartPointer<Kelvane::Text> text = new Kelvane::Text("t", "");
    const Core::SmartPointer<Kelvane::Camera> camera = new Kelvane::Camera();
    for (Kelvane::GameObject* source :
         std::initializer_list<Kelvane::GameObject*>{sprite.Get(), text.Get(), camera.Get()}) {
        source->SetScript("cloned.lua");
        // Reading a stream with the script flag through GameObject's own Read, named explicitly,
        // starts the source's script. The ASSERT below checks this.
        const std::vector<std::uint8_t> bytes = KelTest::ScriptFlaggedStream(*source);
        Core::MemoryFile reading(bytes.data(), static_cast<int>(bytes.size()));
        source->Kelvane::GameObject::Read(reading);
        ASSERT_TRUE(source->IsScriptRunning());
        // The managed object becomes the global "m" in the source's script.
        source->AddManagedObject(managed.Get(), "m");

        // Clone is called from Lua, so the copy comes back as a pushed object.
        Run("copy = source:Clone()", {{"source", source}});
        const Core::SmartPointer<Kelvane::GameObject> copy = Object<Kelvane::GameObject>("copy");
        ASSERT_NE(copy.Get(), nullptr);
        // The copy has the same class as its source.
        EXPECT_STREQ(copy->GetClassName(), source->GetClassName());
        ASSERT_TRUE(copy->IsScriptRunning());
        // The checks below read the copy's own script state, not the source's.
        lua_State* thread = copy->GetScriptState();
        lua_getglobal(thread, "self");
        EXPECT_EQ(Core::Script::ToObject<Kelvane::GameObject>(thread, -1), copy.Get());
        lua_getglobal(thread, "m");
        const Kelvane::GameObject* m = Core::Script::ToObject<Kelvane::GameObject>(thread, -1);
        ASSERT_NE(m, nullptr);
        // "m" in the copy is a different object from the original, but it keeps the original's
        // name.
        EXPECT_NE(m, managed.Get());
        EXPECT_EQ(m->GetName(), "m-source");
        lua_getglobal(thread, "marker");
        EXPECT_STREQ(lua_tostring(thread, -1), "chunk");
        // Its own globals: the chunk ran once there.
        lua_getglobal(thread, "runs");
        // A run count of 1 shows the chunk ran once in the copy's state and did not pick up a
        // count from the source.
        EXPECT_EQ(lua_tonumber(thread, -1), 1.0);
        // Pops the four globals pushed above.
        lua_pop(thread, 4);
    }
}

// Scripts reach the actors the game holds; one added again is not held
// twice, so it is deleted once.
TEST_F(ScriptTables, CollisionAssetsAreHeldOnce)
{
    const std::string image = KelTest::WriteSolidImage(Harness(), "box.png", 16, {255, 255, 0});
    // The falling box gives the game one collision actor, which the script reads as element 1.
    KelTest::AddFallingBox(*skeleton.layer1, "box", image, {0.0f, 0.0f}, 8.0f);
    Run(R"(
        local actor = game:GetCollisionAssets()[1]
        game:AddCollisionAssets(actor)
        game:AddCollisionAssets(nil)
        game:AddCollisionAssets(game)
        count = #game:GetCollisionAssets()
    )",
        {{"game", &Game()}});
    EXPECT_EQ(Number("count"), 1.0);
}

} // namespace
