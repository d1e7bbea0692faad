/*
 * Exposes a level to Lua as the "Level" binding table. Most rows wrap members directly. GetEntry
 * serves both GetLayer and GetViewport, choosing index or name lookup from the argument's Lua
 * type. Object lists are pushed through ScriptRows, and ObjectFunction and AddManagedObject go
 * through ScriptProtocol.
 */
#include "framework/Level.h"

#include "core/ScriptBinding.h"
#include "framework/GameObject.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/ScriptProtocol.h"
#include "framework/ScriptRows.h"
#include "framework/Viewport.h"

#include <optional>
#include <vector>

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::GetColor;
using Core::Script::Method;
using Core::Script::MethodRow;
using Core::Script::Set;
using Core::Script::StringArgument;
using Self = Level;

// A number selects by index, anything else names the entry; nothing for an
// index out of range or a name none has.
template <auto ByIndex, auto ByName>
int GetEntry(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    // Only a true number selects by index; the string "1" is looked up as a name.
    if (lua_type(state, 1) == LUA_TNUMBER) {
        const std::optional<int> index = Core::Script::CheckedInt(state, 1);
        // A negative or rejected index pushes nothing, so -1 returns no value and does not wrap to
        // a large unsigned index.
        return index && *index >= 0 ? Core::Script::PushOwnClass(state, (self.*ByIndex)(static_cast<unsigned>(*index)))
                                    : 0;
    }
    // lua_tostring gives null for a table or a boolean, and then nothing is returned.
    const char* name = lua_tostring(state, 1);
    return name ? Core::Script::PushOwnClass(state, (self.*ByName)(name)) : 0;
}

// (name): the objects of that name; without one, every object.
int GetGameObjects(lua_State* state, Self& self)
{
    std::vector<GameObject*> objects;
    // No argument means every object; any argument is taken as a name.
    if (lua_gettop(state) < 1)
        self.GetAllGameObjects(objects);
    else
        self.GetGameObjects(StringArgument(state, 1), objects);
    return ScriptRows::PushObjectList(state, objects);
}

int GetGameObjectsByName(lua_State* state, Self& self)
{
    // Unlike GetGameObjects, a call with no name returns nothing, not every object.
    return lua_gettop(state) < 1 ? 0 : GetGameObjects(state, self);
}

constexpr std::array kMethods{
    MethodRow{"ObjectFunction", Method<&Self::ObjectFunction>},
    MethodRow{"AddManagedObject", Function<Self, &ScriptProtocol::AddManagedObject<Self>>},
    MethodRow{"SetName", Set<&Self::SetName>},
    MethodRow{"GetName", Call<&Self::GetName>},
    MethodRow{"AddLayer", Set<&Self::AddLayer>},
    MethodRow{"GetLayersCount", Call<&Self::GetLayersCount>},
    MethodRow{"GetLayer", Function<Self, &GetEntry<&Self::GetLayer, &Self::GetLayerByName>>},
    MethodRow{"AddViewport", Set<&Self::AddViewport>},
    MethodRow{"RemoveViewport", Set<&Self::RemoveViewport>},
    MethodRow{"GetViewportsCount", Call<&Self::GetViewportsCount>},
    MethodRow{"GetViewport", Function<Self, &GetEntry<&Self::GetViewport, &Self::GetViewportByName>>},
    MethodRow{"CreateJukeBox", Set<&Self::CreateJukeBox>},
    MethodRow{"GetJukeBox", Call<&Self::GetJukeBox>},
    MethodRow{"SetClearBackBuffer", Set<&Self::SetClearBackBuffer>},
    MethodRow{"GetClearBackBuffer", Call<&Self::GetClearBackBuffer>},
    MethodRow{"SetClearColor", ScriptRows::SetColorTable<&Self::SetClearColor>},
    MethodRow{"GetClearColor", GetColor<&Self::GetClearColor>},
    MethodRow{"GetGameObjects", Function<Self, &GetGameObjects>},
    MethodRow{"GetGameObjectsByName", Function<Self, &GetGameObjectsByName>},
    MethodRow{"SetScript", Set<&Self::SetScript>},
    MethodRow{"RunScript", Call<&Self::RunScript>},
};

constexpr Core::Script::BindingTable kTable{"Level", kMethods};

} // namespace

const Core::Script::BindingTable& Level::GetScriptTable()
{
    return kTable;
}

void Level::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
