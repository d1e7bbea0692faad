#include "platform/InputScriptRows.h"

#include <limits>

namespace Input::ScriptRows {

bool ReadIndex(lua_State* state, int* index)
{
    if (lua_isnoneornil(state, 1))
        return false;
    // The range is checked on the number first: converting NaN, an infinity
    // or a huge number to an integer is undefined. NaN fails both tests.
    const lua_Number value = luaL_checknumber(state, 1);
    const bool fits = value > std::numeric_limits<int>::min() - 1.0 && value < std::numeric_limits<int>::max() + 1.0;
    *index = fits ? static_cast<int>(luaL_checkinteger(state, 1)) : -1;
    return true;
}

} // namespace Input::ScriptRows
