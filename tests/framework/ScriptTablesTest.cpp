// The framework's binding tables: their rows, and scripts calling them.
#include "collision/CollisionEngine.h"
#include "core/ScriptBinding.h"
#include "framework/Camera.h"
#include "framework/Circle.h"
#include "framework/Game.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/SpriteAnimation.h"
#include "framework/Viewport.h"
#include "script/LuaScript.h"
#include "sound/SoundEngine.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using FrameworkTesting::Probe;
using KelTest::Skeleton;
using KelTest::TestLevelFactory;

std::vector<float> Components(const Math::Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

std::vector<std::string> Names(const Core::Script::BindingTable& table)
{
    std::vector<std::string> names;
    for (const Core::Script::MethodRow& row : table.methods)
        names.emplace_back(row.name);
    return names;
}

TEST(FrameworkScriptTables, AreSoundAndListTheirNamesInOrder)
{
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
    };
    for (const auto& t : tables) {
        EXPECT_STREQ(t.table.className, t.className);
        EXPECT_TRUE(Core::Script::AuditTable(t.table).empty()) << t.className;
        EXPECT_EQ(Names(t.table), t.names) << t.className;
    }
    EXPECT_EQ(Kelvane::Layer::GetScriptTable().methods.size(), 27u);
    EXPECT_EQ(Kelvane::Level::GetScriptTable().methods.size(), 21u);
    EXPECT_EQ(Kelvane::Game::GetScriptTable().methods.size(), 60u);
    EXPECT_EQ(Kelvane::JukeBox::GetScriptTable().methods.size(), 17u);
    EXPECT_EQ(Kelvane::Viewport::GetScriptTable().methods.size(), 20u);
    EXPECT_EQ(Kelvane::SpriteAnimation::GetScriptTable().methods.size(), 11u);
}

// A game of the three test levels whose first is a skeleton, started; each
// test runs real script files of the game's Resources/Scripts with the
// objects it names as globals.
class ScriptTables : public KelTest::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        BuildGame(0, new TestLevelFactory(LevelNames(), {[this](unsigned index) {
                      skeleton = KelTest::BuildSkeleton(index);
                      return skeleton.level;
                  }}));
        // The second pass attaches the skeleton's camera.
        Harness().Step(2);
        ASSERT_NE(skeleton.level, nullptr);
    }

    void TearDown() override
    {
        LuaScript::CloseMasterState();
        GameTest::TearDown();
    }

    // Writes code as a script file, loads it into a new script whose globals
    // are the objects given, and expects it to run to its end.
    void Run(const std::string& code, const std::vector<std::pair<const char*, Core::Base*>>& globals)
    {
        const std::string name = "table" + std::to_string(++files_) + ".lua";
        Harness().WriteFile("Resources/Scripts/" + name, code + "\nfinished = true\n");
        script_ = LuaScript::CreateLuaScript();
        for (const auto& [global, object] : globals)
            ASSERT_TRUE(script_->SetGlobal(global, object));
        script_->Load(LuaScript::ResolveScriptPath(name));
        EXPECT_TRUE(Flag("finished")) << code;
    }

    // A global of the last script run, converted as asked.
    template <typename F>
    auto Read(const char* name, F convert)
    {
        lua_State* thread = script_->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, name);
        auto value = convert(thread);
        lua_pop(thread, 1);
        return value;
    }

    double Number(const char* name) { return Read(name, [](lua_State* s) { return lua_tonumber(s, -1); }); }
    std::string Text(const char* name)
    {
        return Read(name, [](lua_State* s) {
            const char* text = lua_tostring(s, -1);
            return std::string(text ? text : "(not a string)");
        });
    }
    bool Flag(const char* name) { return Read(name, [](lua_State* s) { return lua_toboolean(s, -1) != 0; }); }
    int Type(const char* name) { return Read(name, [](lua_State* s) { return lua_type(s, -1); }); }
    template <typename T>
    T* Object(const char* name)
    {
        return Read(name, [](lua_State* s) { return Core::Script::ToObject<T>(s, -1); });
    }

    Skeleton skeleton;

private:
    LuaScript* script_ = nullptr;
    int files_ = 0;
};

TEST_F(ScriptTables, LayerRows)
{
    Kelvane::Layer& layer = *skeleton.layer1;
    Core::SmartPointer<Probe> a = new Probe("a");
    Core::SmartPointer<Probe> b = new Probe("b");
    layer.AddGameObject(a.Get());
    layer.AddGameObject(b.Get());
    Harness().Step(1);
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
    EXPECT_EQ(Object<Collision2D::CollisionLayer>("collision"),
              Game().GetCollisionEngine()->GetLayer(layer.GetCollisionId()));
    EXPECT_EQ(Number("count"), 2.0);
    EXPECT_EQ(Object<Probe>("second"), b.Get());
    EXPECT_EQ(Number("networked"), 0.0);

    // The statics: a circle of radius 5, a segment of user id 7, and nothing
    // for a radius or a z that is no number to keep.
    const Collision2D::CollisionLayer& statics = *Game().GetCollisionEngine()->GetLayer(layer.GetCollisionId());
    ASSERT_NE(statics.GetStaticCircle(1), nullptr);
    EXPECT_EQ(statics.GetStaticCircle(1)->GetGeometry()->radius, 5.0f);
    EXPECT_EQ(statics.GetStaticCircle(2), nullptr);
    ASSERT_NE(statics.GetStaticLineSegment(1), nullptr);
    EXPECT_EQ(statics.GetStaticLineSegment(1)->GetUserId(), 7u);
    EXPECT_EQ(statics.GetStaticLineSegment(1)->GetGeometry()->b, (Math::Vector2D{10.0f, 0.0f}));

    // A colour that is not a table changes nothing; the partition's colour
    // reads as the collision data's.
    EXPECT_EQ(Components(layer.GetCollisionDataColor()), (std::vector<float>{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(Components(layer.GetLayerPartitionColor()), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Number("partitionGreen"), 0.5);
    // The layer's stream could not read a grid origin that is not finite.
    EXPECT_EQ(layer.GetPartitionOrigin(), (Math::Vector2D{-400.0f, -300.0f}));
    EXPECT_TRUE(Flag("visible"));
    EXPECT_EQ(layer.GetCircleDisplays().size(), 1u);
}

TEST_F(ScriptTables, LevelRows)
{
    Kelvane::Level& level = *skeleton.level;
    Core::SmartPointer<Kelvane::Viewport> extra = new Kelvane::Viewport(0, 0, 10, 10);
    extra->SetName("extra");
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
    EXPECT_EQ(Object<Kelvane::Layer>("byIndex"), level.GetLayer(0));
    EXPECT_EQ(Object<Kelvane::Layer>("byName"), skeleton.layer1);
    EXPECT_EQ(Number("missing"), 0.0);
    EXPECT_EQ(Number("negative"), 0.0);
    EXPECT_EQ(Number("huge"), 0.0);
    EXPECT_EQ(Number("viewports"), 2.0);
    EXPECT_EQ(Object<Kelvane::Viewport>("found"), extra.Get());
    EXPECT_EQ(Number("left"), 1.0);
    EXPECT_EQ(Components(level.GetClearColor()), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(Text("clearClass"), "Color");
    EXPECT_EQ(Number("clearB"), 0.75);
    EXPECT_EQ(Number("all"), 1.0);
    EXPECT_EQ(Number("cameras"), 1.0);
    EXPECT_EQ(Number("noName"), 0.0);
    EXPECT_EQ(Type("jukeBox"), LUA_TNIL);
    EXPECT_EQ(level.GetScriptFileName(), "levelscript.lua");
}

TEST_F(ScriptTables, GameRows)
{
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
    EXPECT_EQ(Type("hosted"), LUA_TBOOLEAN);
    EXPECT_FALSE(Flag("hosted"));
    EXPECT_TRUE(Kelvane::Game::IsOneWayCollision());
    EXPECT_EQ(Number("assets"), 0.0);
    EXPECT_EQ(Text("saves"), "table");

    Run(R"(count = game:GoToLevel("menu"))", {{"game", &Game()}});
    EXPECT_EQ(Number("count"), 3.0);
    EXPECT_TRUE(Game().IsLevelChangeRequested());
    EXPECT_EQ(Game().GetRequestedLevelIndex(), 1u);
    Run(R"(game:GoToLevel(2.9))", {{"game", &Game()}});
    EXPECT_EQ(Game().GetRequestedLevelIndex(), 2u);
}

TEST_F(ScriptTables, ViewportRows)
{
    Kelvane::Viewport& viewport = *skeleton.viewport;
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
    EXPECT_EQ(Number("x"), 10.0);
    EXPECT_EQ(Number("y"), 20.0);
    EXPECT_EQ(Number("width"), 0.0);
    EXPECT_EQ(Number("px"), -3.0);
    EXPECT_EQ(Number("py"), 4.0);
    EXPECT_EQ(Text("pclass"), "Point2D");
    EXPECT_EQ(Number("gx"), -3.0);
    EXPECT_EQ(Number("gy"), 4.0);
    EXPECT_EQ(Number("gw"), 0.0);
    EXPECT_EQ(Number("gh"), 600.0);
    EXPECT_EQ(Components(viewport.GetClearColor()), Components(KelTest::kSkeletonBlue));
    EXPECT_EQ(Object<Kelvane::Camera>("camera"), skeleton.camera);
    EXPECT_EQ(viewport.GetCamera(), skeleton.camera);
    EXPECT_EQ(Text("name"), "main");

    // Without a camera "GetCamera" gives nothing, not nil.
    Core::SmartPointer<Kelvane::Viewport> bare = new Kelvane::Viewport();
    Run(R"(results = select("#", bare:GetCamera()))", {{"bare", bare.Get()}});
    EXPECT_EQ(Number("results"), 0.0);
}

TEST_F(ScriptTables, SpriteAnimationRows)
{
    const std::string image = KelTest::WriteSolidImage(Harness(), "frames.png", 64, {255, 0, 0});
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
    EXPECT_FLOAT_EQ(Number("delay"), 0.3f);
    EXPECT_EQ(Number("noFrame"), 0.0);
    EXPECT_EQ(Number("noArgument"), 0.0);
    EXPECT_EQ(Number("loopStart"), 1.0);
    EXPECT_EQ(animation->GetRenderAnimation()->GetLoopStartingFrame(), 1);
}

TEST_F(ScriptTables, JukeBoxRows)
{
    Core::SmartPointer<Kelvane::JukeBox> jukeBox = new Kelvane::JukeBox();
    jukeBox->AddPlaylist("Default");
    Run(R"(
        found = jukeBox:SetCurrentPlaylist("Default")
        missing = jukeBox:SetCurrentPlaylist("none")
        jukeBox:SetRepeat(true)
        jukeBox:SetFadeTime(-2)
        jukeBox:SetFadeTime(1.5)
        fade = jukeBox:GetFadeTime()
        jukeBox:PlayMusic(1e20)
        jukeBox:PlayMusic()
        track = jukeBox:GetCurrentTrack()
        playing = jukeBox:IsPlaying()
        volume = jukeBox:GetMusicVolume()
        jukeBox:SetMusicVolume(0.5, 2)
        jukeBox:NextTrack()
        jukeBox:StopMusic()
    )",
        {{"jukeBox", jukeBox.Get()}});
    EXPECT_TRUE(Flag("found"));
    EXPECT_FALSE(Flag("missing"));
    EXPECT_EQ(Type("missing"), LUA_TBOOLEAN);
    EXPECT_TRUE(jukeBox->GetRepeat());
    EXPECT_EQ(Number("fade"), 1.5);
    EXPECT_EQ(Number("track"), -1.0);
    EXPECT_FALSE(Flag("playing"));
    EXPECT_EQ(Number("volume"), 0.0);
}

} // namespace
