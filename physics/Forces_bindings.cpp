#include "physics/Forces.h"

#include "core/ScriptBinding.h"
#include "physics/RigidBody.h"

namespace Physics2D {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::Set;
using Self = Forces;

int AddForce(lua_State* state, Self& self)
{
    Force* force = Core::Script::ToObject<Force>(state, 1);
    if (!force)
        return 0;
    lua_pushinteger(state, self.AddForce(force));
    return 1;
}

int RemoveForce(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    lua_pushinteger(state, self.RemoveForce(static_cast<std::int32_t>(luaL_checkinteger(state, 1))) ? 1 : 0);
    return 1;
}

int RemoveAllForces(lua_State* state, Self& self)
{
    lua_pushinteger(state, self.RemoveAllForces() ? 1 : 0);
    return 1;
}

// The sums are the body's business: scripts cannot run the update.
int UpdateForces(lua_State*, Self&)
{
    return 0;
}

constexpr std::array kMethods{
    MethodRow{"SetBody", Set<&Self::SetBody>},
    MethodRow{"GetBody", Call<&Self::GetBody>},
    MethodRow{"AddForce", Function<Self, &AddForce>},
    MethodRow{"RemoveForce", Function<Self, &RemoveForce>},
    MethodRow{"RemoveAllForces", Function<Self, &RemoveAllForces>},
    MethodRow{"UpdateForces", Function<Self, &UpdateForces>},
};

constexpr Core::Script::BindingTable kTable{"Forces", kMethods};

} // namespace

const Core::Script::BindingTable& Forces::GetScriptTable()
{
    return kTable;
}

void Forces::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Physics2D
