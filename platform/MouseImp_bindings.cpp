/*
 * Exposes the mouse's read-only queries to Lua. Position setting, Reset, and the network and
 * replay calls are not in the table, so scripts cannot reach them through it.
 */
#include "platform/MouseImp.h"

#include "platform/InputScriptRows.h"

namespace Input {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using ScriptRows::IndexQuery;
using Self = MouseImp;

int GetPosition(lua_State* state, Self& self)
{
    int x = 0;
    int y = 0;
    self.GetPosition(&x, &y);
    // A failed push leaves no result, which the script receives as nil; otherwise it gets one
    // point in client pixels.
    return Core::Script::PushScriptPoint(state, static_cast<float>(x), static_cast<float>(y)) != 0 ? 1 : 0;
}

// Button queries take a script index through IndexQuery; the rest are plain calls.
constexpr std::array kMethods{
    MethodRow{"GetPosition", Function<Self, &GetPosition>},
    MethodRow{"GetPositionX", Call<&Self::GetPositionX>},
    MethodRow{"GetPositionY", Call<&Self::GetPositionY>},
    MethodRow{"IsInWindow", Call<&Self::IsInWindow>},
    MethodRow{"IsMoved", Call<&Self::IsMoved>},
    MethodRow{"IsPressed", Function<Self, &IndexQuery<Self, &Self::IsPressed>>},
    MethodRow{"IsTriggered", Function<Self, &IndexQuery<Self, &Self::IsTriggered>>},
    MethodRow{"IsDown", Function<Self, &IndexQuery<Self, &Self::IsDown>>},
    MethodRow{"IsUp", Function<Self, &IndexQuery<Self, &Self::IsUp>>},
    MethodRow{"IsCursorVisible", Call<&Self::IsCursorVisible>},
};

constexpr Core::Script::BindingTable kTable{"MouseImp", kMethods};

} // namespace

const Core::Script::BindingTable& MouseImp::GetScriptTable()
{
    return kTable;
}

void MouseImp::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Input
