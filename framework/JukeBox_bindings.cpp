/*
 * Exposes JukeBox to Lua scripts through a binding table. Most rows forward straight to members
 * through the Call and Set templates, while three hand-written functions read optional arguments
 * from the Lua stack first. PushToScript hands the object to Lua together with that table.
 */
#include "framework/JukeBox.h"

#include "core/ScriptBinding.h"

#include <optional>

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::NumberArgument;
using Core::Script::Set;
using Core::Script::StringArgument;
using Self = JukeBox;

// (track = -1): a track number the int range cannot hold plays nothing.
int PlayMusic(lua_State* state, Self& self)
{
    // With no argument, -1 is passed, which PlayMusic turns into track 0 or a shuffle draw.
    const std::optional<int> track = lua_gettop(state) < 1 ? -1 : Core::Script::CheckedInt(state, 1);
    if (track)
        self.PlayMusic(*track);
    return 0;
}

int SetCurrentPlaylist(lua_State* state, Self& self)
{
    // With no name, nothing is returned to Lua, rather than false.
    if (lua_gettop(state) < 1)
        return 0;
    // Returns true when the playlist was found and made current.
    lua_pushboolean(state, self.SetCurrentPlaylist(StringArgument(state, 1)));
    return 1;
}

// (volume, fade time = 0)
int SetMusicVolume(lua_State* state, Self& self)
{
    // Without a volume, nothing changes.
    if (lua_gettop(state) < 1)
        return 0;
    const float volume = Core::Script::ToFloat(NumberArgument(state, 1));
    // The default fade of 0 sets the volume at once; negative or non-finite volumes are rejected
    // by the member.
    self.SetMusicVolume(volume, Core::Script::ToFloat(NumberArgument(state, 2, 0.0)));
    return 0;
}

// These names are the ones scripts call.
constexpr std::array kMethods{
    MethodRow{"PlayMusic", Function<Self, &PlayMusic>},
    MethodRow{"SetCurrentPlaylist", Function<Self, &SetCurrentPlaylist>},
    MethodRow{"StopMusic", Call<&Self::StopMusic>},
    MethodRow{"PauseMusic", Call<&Self::PauseMusic>},
    MethodRow{"RewindMusic", Call<&Self::RewindMusic>},
    MethodRow{"IsPlaying", Call<&Self::IsPlaying>},
    MethodRow{"SetMusicVolume", Function<Self, &SetMusicVolume>},
    MethodRow{"GetMusicVolume", Call<&Self::GetMusicVolume>},
    MethodRow{"SetRepeat", Set<&Self::SetRepeat>},
    MethodRow{"GetRepeat", Call<&Self::GetRepeat>},
    MethodRow{"SetShuffle", Set<&Self::SetShuffle>},
    MethodRow{"GetShuffle", Call<&Self::GetShuffle>},
    MethodRow{"SetFadeTime", Set<&Self::SetFadeTime>},
    MethodRow{"GetFadeTime", Call<&Self::GetFadeTime>},
    MethodRow{"GetCurrentTrack", Call<&Self::GetCurrentTrack>},
    MethodRow{"NextTrack", Call<&Self::NextTrack>},
    MethodRow{"PreviousTrack", Call<&Self::PreviousTrack>},
};

constexpr Core::Script::BindingTable kTable{"JukeBox", kMethods};

} // namespace

const Core::Script::BindingTable& JukeBox::GetScriptTable()
{
    return kTable;
}

void JukeBox::PushToScript(lua_State* state)
{
    // Scripts reach this object through the table named "JukeBox".
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
