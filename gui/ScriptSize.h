#pragma once

struct lua_State;

namespace GUI {

// The scripts' size value: a table with the fields "Width" and "Height".
struct ScriptSize
{
    float width = 0.0f;
    float height = 0.0f;
};

// The size at position; anything but a table is 0 by 0.
ScriptSize ScriptToSize(lua_State* state, int position);
// A new size from the script global "CreateSize" with its two fields set;
// the number of results (0 when it cannot be made).
int PushScriptSize(lua_State* state, float width, float height);

} // namespace GUI
