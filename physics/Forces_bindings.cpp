/*
 * Exposes a body's force container to scripts through the shared force rows. It also adds the body
 * accessors and a placeholder for the update.
 */
#include "physics/Forces.h"

#include "core/ScriptBinding.h"
#include "physics/ForceScriptRows.h"
#include "physics/RigidBody.h"

namespace Physics2D {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::Set;
using Self = Forces;

// The sums are the body's business: scripts cannot run the update.
int UpdateForces(lua_State*, Self&)
{
    // Returns no values and leaves the forces unaged, so a script cannot apply a step outside the
    // body's own update.
    return 0;
}

// AddForce, RemoveForce and RemoveAllForces share their adapters with RigidBody's table.
constexpr std::array kMethods{
    MethodRow{"SetBody", Set<&Self::SetBody>},
    MethodRow{"GetBody", Call<&Self::GetBody>},
    MethodRow{"AddForce", Function<Self, &ForceScriptRows::AddForce<Self>>},
    MethodRow{"RemoveForce", Function<Self, &ForceScriptRows::RemoveForce<Self>>},
    MethodRow{"RemoveAllForces", Function<Self, &ForceScriptRows::RemoveAllForces<Self>>},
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
