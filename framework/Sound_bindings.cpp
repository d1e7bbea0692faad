/*
 * Exposes Sound to Lua under the name "Sound". The game object's base rows and the sound's own
 * rows are combined into one binding table. GetScriptTable returns that table, and PushToScript
 * attaches it to each sound pushed.
 */
#include "framework/Sound.h"

#include "core/ScriptBinding.h"
#include "framework/GameObjectScriptRows.h"
#include "framework/ScriptRows.h"

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::Set;
using Self = Sound;

// (restart = false)
int Play(lua_State* state, Self& self)
{
    // lua_toboolean gives false for nil or a missing argument. Any other value except false
    // requests a restart.
    self.Play(lua_toboolean(state, 1) != 0);
    return 0;
}

// Clone is bound through GameObject because ScriptRows::Clone takes any game object and uses its
// virtual Clone.
constexpr std::array kOwnMethods{
    MethodRow{"GetFileName", Call<&Self::GetFileName>},
    MethodRow{"Play", Function<Self, &Play>},
    MethodRow{"Stop", Call<&Self::Stop>},
    MethodRow{"Pause", Call<&Self::Pause>},
    MethodRow{"Rewind", Call<&Self::Rewind>},
    MethodRow{"IsPlaying", Call<&Self::IsPlaying>},
    MethodRow{"SetVolume", Set<&Self::SetVolume>},
    MethodRow{"SetPitch", Set<&Self::SetPitch>},
    MethodRow{"GetVolume", Call<&Self::GetVolume>},
    MethodRow{"GetPitch", Call<&Self::GetPitch>},
    MethodRow{"SetIntensity", Set<&Self::SetIntensity>},
    MethodRow{"GetIntensity", Call<&Self::GetIntensity>},
    MethodRow{"SetLooping", Set<&Self::SetLooping>},
    MethodRow{"GetLooping", Call<&Self::GetLooping>},
    MethodRow{"Clone", Function<GameObject, &ScriptRows::Clone>},
};

constexpr auto kMethods = Core::Script::DeriveRows(GameObjectScriptRows::kWithoutResultRecordsBaseMethods,
                                                   std::array<MethodRow, 0>{}, kOwnMethods);
// Pins the combined row count, so adding or removing a row anywhere stops the build until this
// number is updated.
static_assert(kMethods.size() == 123);

constexpr Core::Script::BindingTable kTable{"Sound", kMethods};

} // namespace

const Core::Script::BindingTable& Sound::GetScriptTable()
{
    return kTable;
}

void Sound::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
