#pragma once

// Row bodies shared by the script tables of the keyboard and the mouse.

#include "core/ScriptBinding.h"

namespace Input::ScriptRows {

// The key or button index at position 1; false when there is none (or nil).
// A number outside the int range reads as -1, which no query knows.
bool ReadIndex(lua_State* state, int* index);

// A boolean query of one key or button; pushes nothing without an index.
template <typename Self, bool (Self::*Query)(int) const>
int IndexQuery(lua_State* state, Self& self)
{
    int index = 0;
    if (!ReadIndex(state, &index))
        return 0;
    lua_pushboolean(state, (self.*Query)(index));
    return 1;
}

} // namespace Input::ScriptRows
