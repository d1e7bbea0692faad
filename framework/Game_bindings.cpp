/*
 * Exposes the game to Lua scripts as a binding table named Game. Each row pairs a script name with
 * a handler. Call and Set rows wrap a member function directly. Function rows use the adapters
 * here, which read and check the Lua stack, call the game, push results and return how many values
 * they pushed. GetScriptTable hands out the single kTable, and PushToScript pushes this game with
 * it.
 */
#include "framework/Game.h"

#include "collision/CollisionActor.h"
#include "collision/CollisionEngine.h"
#include "core/ScriptBinding.h"
#include "framework/ScriptProtocol.h"
#include "framework/ScriptRows.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"
#include "sound/SoundEngine.h"

#include <optional>
#include <string>
#include <vector>

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::NumberArgument;
using Core::Script::Set;
using Core::Script::StringArgument;
using Self = Game;
using Engine::RenderingApplication;

// Rows that take anything and give nothing: the game has no script of its
// own to call, and it keeps the sound engine and the scene graph from
// scripts.
int Nothing(lua_State*, Self&)
{
    // Pushes no value, so a script that assigns the result of a row mapped here gets nil.
    return 0;
}

// Adapts a static string getter. The text is pushed with its length, so any bytes after an
// embedded zero are kept.
template <std::string (*F)()>
int PushStaticString(lua_State* state, Self&)
{
    const std::string text = F();
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

int GetCurrentLevel(lua_State* state, Self& self)
{
    return Core::Script::PushOwnClass(state, self.GetCurrentLevel());
}

// (index or name): an index the int range cannot hold, or a negative one,
// requests nothing.
int GoToLevel(lua_State* state, Self& self)
{
    if (lua_type(state, 1) == LUA_TNUMBER) {
        const std::optional<int> index = Core::Script::CheckedInt(state, 1);
        if (!index || *index < 0)
            return 0;
        // The script receives the level count, not whether the request was accepted.
        lua_pushinteger(state, self.GoToLevel(static_cast<unsigned>(*index)));
        return 1;
    }
    // A numeric string such as "2" has the string type here, so it goes to the name lookup; any
    // other type returns nothing.
    if (lua_type(state, 1) != LUA_TSTRING)
        return 0;
    lua_pushinteger(state, self.GoToLevel(std::string(lua_tostring(state, 1))));
    return 1;
}

int SetMasterVolume(lua_State* state, Self& self)
{
    // A call without an argument pushes nothing; otherwise the script receives whether the volume
    // was set.
    if (lua_gettop(state) < 1)
        return 0;
    lua_pushboolean(state, self.SetMasterVolume(Core::Script::ToFloat(NumberArgument(state, 1))));
    return 1;
}

int GetMasterVolume(lua_State* state, Self& self)
{
    const SoundEngine* sound = self.GetSoundEngine();
    // Without a sound engine the script receives nothing; with one, the listener gain is reported
    // as the master volume.
    if (!sound)
        return 0;
    lua_pushnumber(state, sound->GetListenerGain());
    return 1;
}

int GetCollisionAssets(lua_State* state, Self& self)
{
    std::vector<Collision2D::CollisionActor*> assets;
    self.GetCollisionAssets(assets);
    return ScriptRows::PushObjectList(state, assets);
}

int GetNetworkEngine(lua_State* state, Self& self)
{
    // Pushes one value, the script object that the network engine's own PushToScript builds.
    self.GetNetworkEngine()->PushToScript(state);
    return 1;
}

int NetworkStart(lua_State* state, Self& self)
{
    // The result of NetworkStart is not passed back, so the script gets no value whether or not
    // the start succeeded.
    if (lua_gettop(state) >= 1)
        self.NetworkStart(StringArgument(state, 1));
    return 0;
}

int NetworkShutdown(lua_State* state, Self& self)
{
    // Unlike NetworkStart, this row hands Shutdown's result to the script.
    lua_pushboolean(state, self.GetNetworkEngine()->Shutdown());
    return 1;
}

// (session name, player name, password, maximum players)
int HostNetworkGame(lua_State* state, Self& self)
{
    // Fewer than four arguments give nil rather than false.
    if (lua_gettop(state) < 4)
        return 0;
    const std::optional<int> maxPlayers = Core::Script::CheckedInt(state, 4);
    // A player count outside the int range gives false without hosting, because the && stops
    // before HostNetworkGame is called.
    lua_pushboolean(state, maxPlayers
                               && self.HostNetworkGame(StringArgument(state, 1), StringArgument(state, 2),
                                                       StringArgument(state, 3), *maxPlayers));
    return 1;
}

// (player name, online session, password)
int JoinNetworkGame(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 3)
        return 0;
    // The second argument must be a session object, such as GetOnlineSession pushes. When it does
    // not convert, the script gets false and no join is tried.
    const KelBroadcast* session = Core::Script::ToObject<KelBroadcast>(state, 2);
    lua_pushboolean(state, session != nullptr
                               && self.GetNetworkEngine()->Join(StringArgument(state, 1), session->serverAddress,
                                                                StringArgument(state, 3)));
    return 1;
}

// One adapter serves each const flag of the network engine, here IsNetworkGame and IsServer.
template <bool (KelNet::*F)() const>
int NetworkFlag(lua_State* state, Self& self)
{
    lua_pushboolean(state, (self.GetNetworkEngine()->*F)());
    return 1;
}

int GetOnlineSessionsCount(lua_State* state, Self& self)
{
    // Counts the list as of the last UpdateOnlineSessions, not sessions discovered since then.
    lua_pushinteger(state, static_cast<lua_Integer>(self.GetOnlineSessions().size()));
    return 1;
}

// (index from 0): the session as of this frame, or nothing.
int GetOnlineSession(lua_State* state, Self& self)
{
    const std::optional<int> index = lua_gettop(state) < 1 ? std::nullopt : Core::Script::CheckedInt(state, 1);
    const auto& sessions = self.GetOnlineSessions();
    // Indices start at 0: with two sessions, index 2 or -1 returns nothing, as does a missing
    // argument or one outside the int range.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sessions.size())
        return 0;
    const_cast<KelBroadcast&>(sessions[static_cast<std::size_t>(*index)]).PushToScript(state);
    return 1;
}

int ToggleFullScreen(lua_State* state, Self& self)
{
    // Sets the given state rather than toggling it; the AutoToggleFullScreen row is the one that
    // calls the application's ToggleFullScreen. Without an argument nothing changes.
    if (lua_gettop(state) >= 1)
        self.SetFullScreen(lua_toboolean(state, 1) != 0);
    return 0;
}

// Starts from an empty list, because the listing methods append to the list they are given.
template <void (Game::*F)(std::vector<std::string>&) const>
int PushNames(lua_State* state, Self& self)
{
    std::vector<std::string> names;
    (self.*F)(names);
    return ScriptRows::PushStringList(state, names);
}

int SetOneWayCollision(lua_State* state, Self&)
{
    // SetOneWayCollision is static, so the game reference goes unused. Lua's truth rule applies,
    // so only nil and false turn the setting off.
    if (lua_gettop(state) >= 1)
        Game::SetOneWayCollision(lua_toboolean(state, 1) != 0);
    return 0;
}

// Maps each script name to its handler. Rows that name RenderingApplication or Application members
// call functions the game inherits. GetSoundEngine and GetSceneGraph map to Nothing, which keeps
// those engines out of reach of scripts.
constexpr std::array kMethods{
    MethodRow{"ObjectFunction", Function<Self, &Nothing>},
    MethodRow{"SetTitle", Set<&Self::SetTitle>},
    MethodRow{"GetTitle", Call<&Self::GetTitle>},
    MethodRow{"SetIcon", Set<&Self::SetIcon>},
    MethodRow{"GetIcon", Call<&Self::GetIcon>},
    MethodRow{"GetDirectory", Function<Self, &PushStaticString<&Game::GetDirectory>>},
    MethodRow{"GetExecutableName", Function<Self, &PushStaticString<&Game::GetExecutableName>>},
    MethodRow{"GetExecutableNameNoExtension",
              Function<Self, &PushStaticString<&Game::GetExecutableNameNoExtension>>},
    MethodRow{"GetCurrentLevel", Function<Self, &GetCurrentLevel>},
    MethodRow{"GetCurrentLevelIndex", Call<&Self::GetCurrentLevelIndex>},
    MethodRow{"GetLevelsCount", Call<&Self::GetLevelsCount>},
    MethodRow{"GoToLevel", Function<Self, &GoToLevel>},
    MethodRow{"GoToNextLevel", Call<&Self::GoToNextLevel>},
    MethodRow{"GoToPreviousLevel", Call<&Self::GoToPreviousLevel>},
    MethodRow{"GoToLastLevel", Call<&Self::GoToLastLevel>},
    MethodRow{"GoToFirstLevel", Call<&Self::GoToFirstLevel>},
    MethodRow{"GoToStartingLevel", Call<&Self::GoToStartingLevel>},
    MethodRow{"RestartLevel", Call<&Self::RestartLevel>},
    MethodRow{"Save", Set<&Self::Save>},
    MethodRow{"Load", Set<&Self::Load>},
    MethodRow{"GetCollisionEngine", Call<&Self::GetCollisionEngine>},
    MethodRow{"GetPhysicsEngine", Call<&Self::GetPhysicsEngine>},
    MethodRow{"GetSoundEngine", Function<Self, &Nothing>},
    // The network layer has no script table before the networked game.
    MethodRow{"GetNetworkEngine", Function<Self, &GetNetworkEngine>},
    MethodRow{"GetSceneGraph", Function<Self, &Nothing>},
    MethodRow{"SetMasterVolume", Function<Self, &SetMasterVolume>},
    MethodRow{"GetMasterVolume", Function<Self, &GetMasterVolume>},
    MethodRow{"GetResolutionWidth", Call<&Self::GetResolutionWidth>},
    MethodRow{"GetResolutionHeight", Call<&Self::GetResolutionHeight>},
    MethodRow{"AddCollisionAssets", Set<&Self::AddCollisionAssets>},
    MethodRow{"GetCollisionAssets", Function<Self, &GetCollisionAssets>},
    MethodRow{"NetworkStart", Function<Self, &NetworkStart>},
    MethodRow{"NetworkShutdown", Function<Self, &NetworkShutdown>},
    MethodRow{"HostNetworkGame", Function<Self, &HostNetworkGame>},
    MethodRow{"JoinNetworkGame", Function<Self, &JoinNetworkGame>},
    MethodRow{"IsNetworkGame", Function<Self, &NetworkFlag<&KelNet::IsNetworkGame>>},
    MethodRow{"IsServer", Function<Self, &NetworkFlag<&KelNet::IsServer>>},
    MethodRow{"GetOnlineSessionsCount", Function<Self, &GetOnlineSessionsCount>},
    MethodRow{"GetOnlineSession", Function<Self, &GetOnlineSession>},
    MethodRow{"ReplayRecordingStart", Set<&Self::ReplayRecordingStart>},
    MethodRow{"ReplayRecordingStop", Call<&Self::ReplayRecordingStop>},
    MethodRow{"ReplayStart", Set<&Self::ReplayStart>},
    MethodRow{"ReplayStop", Call<&Self::ReplayStop>},
    MethodRow{"SetDesiredFrameRate", Set<&RenderingApplication::SetDesiredFrameRate>},
    MethodRow{"LockFrameRate", Set<&RenderingApplication::LockFrameRate>},
    MethodRow{"IsFrameRateLocked", Call<&RenderingApplication::IsFrameRateLocked>},
    MethodRow{"GetDesiredFrameRate", Call<&RenderingApplication::GetDesiredFrameRate>},
    MethodRow{"GetCurrentFrameRate", Call<&RenderingApplication::GetCurrentFrameRate>},
    MethodRow{"GetKeyboard", Call<&RenderingApplication::GetKeyboard>},
    MethodRow{"GetMouse", Call<&RenderingApplication::GetMouse>},
    MethodRow{"SetVSync", Set<&RenderingApplication::SetVSync>},
    MethodRow{"IsVSync", Call<&RenderingApplication::IsVSync>},
    MethodRow{"ToggleFullScreen", Function<Self, &ToggleFullScreen>},
    MethodRow{"IsFullScreen", Call<&RenderingApplication::IsFullScreen>},
    MethodRow{"AutoToggleFullScreen", Call<&RenderingApplication::ToggleFullScreen>},
    MethodRow{"Exit", Call<&Engine::Application::Exit>},
    MethodRow{"GetReplayFiles", Function<Self, &PushNames<&Game::GetReplayFiles>>},
    MethodRow{"GetSavedGames", Function<Self, &PushNames<&Game::GetSavedGames>>},
    MethodRow{"SetOneWayCollision", Function<Self, &SetOneWayCollision>},
    MethodRow{"AddManagedObject", Function<Self, &ScriptProtocol::AddManagedObject<Self>>},
};

constexpr Core::Script::BindingTable kTable{"Game", kMethods};

} // namespace

const Core::Script::BindingTable& Game::GetScriptTable()
{
    // Built as a constant, so every call returns a reference to the same table.
    return kTable;
}

void Game::PushToScript(lua_State* state)
{
    // Pushes this game with kTable, so scripts reach it through the rows above.
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
