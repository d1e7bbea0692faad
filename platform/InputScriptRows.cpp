#include "platform/InputScriptRows.h"

#include <limits>

namespace Input::ScriptRows {

bool ReadIndex(lua_State* state, int* index)
{
    if (lua_isnoneornil(state, 1))
        return false;
    const lua_Integer value = luaL_checkinteger(state, 1);
    const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    *index = fits ? static_cast<int>(value) : -1;
    return true;
}

} // namespace Input::ScriptRows
