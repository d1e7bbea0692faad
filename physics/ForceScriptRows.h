/*
 * Script methods written once and shared by any holder that offers AddForce, RemoveForce and
 * RemoveAllForces. Each one reads its argument from stack slot 1 and pushes one integer result.
 */
#pragma once

#include "core/ScriptBinding.h"
#include "physics/Force.h"

#include <cstdint>

namespace Physics2D::ForceScriptRows {

// Script rows shared by the classes that hold forces (Forces and RigidBody).

template <class Self>
int AddForce(lua_State* state, Self& self)
{
    Force* force = Core::Script::ToObject<Force>(state, 1);
    // A first argument that is not a Force returns nothing to the script.
    if (!force)
        return 0;
    // Pushes the slot index, which the script later passes to RemoveForce.
    lua_pushinteger(state, self.AddForce(force));
    return 1;
}

template <class Self>
int RemoveForce(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    // A removal pushes 1; an empty or out-of-range slot pushes 0.
    lua_pushinteger(state, self.RemoveForce(static_cast<std::int32_t>(luaL_checkinteger(state, 1))) ? 1 : 0);
    return 1;
}

template <class Self>
int RemoveAllForces(lua_State* state, Self& self)
{
    lua_pushinteger(state, self.RemoveAllForces() ? 1 : 0);
    return 1;
}

} // namespace Physics2D::ForceScriptRows
