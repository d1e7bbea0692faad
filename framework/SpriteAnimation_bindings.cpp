/*
 * Exposes a sprite animation to Lua as the "SpriteAnimation" table. Most rows forward straight to
 * the member functions, while the frame delay row has its own wrapper that checks its argument
 * first.
 */
#include "framework/SpriteAnimation.h"

#include "core/ScriptBinding.h"

#include <optional>

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::Set;
using Self = SpriteAnimation;

// (frame) -> seconds. An argument that is not an integer returns nothing to the script, and a
// frame out of range gives 0.
int GetFrameDelay(lua_State* state, Self& self)
{
    const std::optional<int> frame = Core::Script::CheckedInt(state, 1);
    if (!frame)
        return 0;
    lua_pushnumber(state, self.GetFrameDelay(*frame));
    return 1;
}

// "SetName" stands twice, as the scripts of the game know the table.
constexpr std::array kMethods{
    MethodRow{"SetName", Set<&Self::SetName>},
    MethodRow{"SetName", Set<&Self::SetName>},
    MethodRow{"GetName", Call<&Self::GetName>},
    MethodRow{"GetFrameWidth", Call<&Self::GetFrameWidth>},
    MethodRow{"GetFrameHeight", Call<&Self::GetFrameHeight>},
    MethodRow{"GetFramesCount", Call<&Self::GetFramesCount>},
    MethodRow{"GetFrameDelay", Function<Self, &GetFrameDelay>},
    MethodRow{"SetLoopStartingFrame", Set<&Self::SetLoopStartingFrame>},
    MethodRow{"SetLoopEndingFrame", Set<&Self::SetLoopEndingFrame>},
    MethodRow{"GetLoopStartingFrame", Call<&Self::GetLoopStartingFrame>},
    MethodRow{"GetLoopEndingFrame", Call<&Self::GetLoopEndingFrame>},
};

constexpr Core::Script::BindingTable kTable{"SpriteAnimation", kMethods};

} // namespace

const Core::Script::BindingTable& SpriteAnimation::GetScriptTable()
{
    return kTable;
}

void SpriteAnimation::PushToScript(lua_State* state)
{
    // Every pushed animation carries this one shared table, so each script object sees the same
    // rows.
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
