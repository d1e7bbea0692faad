#pragma once

#include "core/ScriptBinding.h"
#include "framework/KelGroup.h"

namespace Kelvane::PlayerScriptArgument {

// A player named by the script argument at position: an id number or a
// name. A number the int range cannot hold names no one.
KelPlayer* Find(lua_State* state, int position, const KelGroup& group);
bool Remove(lua_State* state, int position, KelGroup& group);
// The player, or nil.
int Push(lua_State* state, KelPlayer* player);

} // namespace Kelvane::PlayerScriptArgument
