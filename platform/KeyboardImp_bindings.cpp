/*
 * Exposes a keyboard object to Lua through a table of named methods. Key-index queries go through
 * IndexQuery, the finders go through FoundKey, and GetKeyAsChar reads its own index argument.
 * PushToScript pushes the object bound to that table.
 */
#include "platform/KeyboardImp.h"

#include "platform/InputScriptRows.h"

namespace Input {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using ScriptRows::IndexQuery;
using ScriptRows::ReadIndex;
using Self = KeyboardImp;

// The engine index found, or nothing when no key is.
template <bool (Self::*Find)(int*) const>
int FoundKey(lua_State* state, Self& self)
{
    int key = 0;
    // When the finder reports no key, nothing is pushed, so the script receives nil rather than a
    // stale 0.
    if (!(self.*Find)(&key))
        return 0;
    lua_pushinteger(state, key);
    return 1;
}

int GetKeyAsChar(lua_State* state, Self& self)
{
    int key = 0;
    // When ReadIndex fails, nothing is pushed.
    if (!ReadIndex(state, &key))
        return 0;
    lua_pushinteger(state, self.GetKeyAsChar(key));
    return 1;
}

// Only these eight names reach scripts; each row binds one script name to one wrapper.
constexpr std::array kMethods{
    MethodRow{"IsPressed", Function<Self, &IndexQuery<Self, &Self::IsPressed>>},
    MethodRow{"IsTriggered", Function<Self, &IndexQuery<Self, &Self::IsTriggered>>},
    MethodRow{"IsDown", Function<Self, &IndexQuery<Self, &Self::IsDown>>},
    MethodRow{"IsUp", Function<Self, &IndexQuery<Self, &Self::IsUp>>},
    MethodRow{"AnyKey", Call<&Self::AnyKey>},
    MethodRow{"GetPressed", Function<Self, &FoundKey<&Self::GetPressed>>},
    MethodRow{"GetTriggered", Function<Self, &FoundKey<&Self::GetTriggered>>},
    MethodRow{"GetKeyAsChar", Function<Self, &GetKeyAsChar>},
};

constexpr Core::Script::BindingTable kTable{"KeyboardImp", kMethods};

} // namespace

const Core::Script::BindingTable& KeyboardImp::GetScriptTable()
{
    return kTable;
}

void KeyboardImp::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Input
