/*
 * Builds the script method table for Force and reuses the same table under the class names of the
 * three force kinds. The step-taking methods are routed through WithStep, which checks the
 * argument before calling the force.
 */
#include "physics/Force.h"

#include "core/ScriptBinding.h"
#include "physics/ConstantForce.h"
#include "physics/DragForce.h"
#include "physics/FiniteValues.h"
#include "physics/GravityForce.h"
#include "physics/RigidBody.h"

namespace Physics2D {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::GetPoint;
using Core::Script::GetVector;
using Core::Script::MethodRow;
using Core::Script::Set;
using Core::Script::SetPoint;
using Self = Force;

// A step argument; nothing without one, or for a step that is not finite,
// which would leave the force's age unreadable in a saved game.
template <void (*Run)(Self&, float)>
int WithStep(lua_State* state, Self& self)
{
    // A call with no arguments does nothing and returns no values.
    if (lua_gettop(state) < 1)
        return 0;
    const auto step = static_cast<float>(luaL_checknumber(state, 1));
    // A NaN or infinite step is dropped without any error reported to the script.
    if (IsFinite(step))
        Run(self, step);
    return 0;
}

void Evaluate(Self& self, float step)
{
    self.Evaluate(step);
}

// The alive result is not handed to scripts.
void Update(Self& self, float step)
{
    // Runs the normal update, including ageing. An expired force stays wherever it is stored,
    // because only the container removes it.
    self.Update(step);
}

// Each row maps a script name to an adapter, such as Set for one argument, Call for a return
// value, or GetPoint and GetVector for vectors.
constexpr std::array kMethods{
    MethodRow{"Initialize", Set<&Self::Initialize>},
    MethodRow{"Evaluate", Function<Self, &WithStep<&Evaluate>>},
    MethodRow{"Update", Function<Self, &WithStep<&Update>>},
    MethodRow{"SetPosition", SetPoint<&Self::SetPosition>},
    MethodRow{"GetPosition", GetPoint<&Self::GetPosition>},
    MethodRow{"GetVector", GetVector<&Self::GetVector>},
    MethodRow{"GetBody", Call<&Self::GetBody>},
    MethodRow{"GetTime", Call<&Self::GetTime>},
    MethodRow{"GetTimeToLive", Call<&Self::GetTimeToLive>},
    MethodRow{"GetEvaluatedTorque", Call<&Self::GetEvaluatedTorque>},
    MethodRow{"SetTimeToLive", Set<&Self::SetTimeToLive>},
    MethodRow{"GetEvaluatedForce", GetVector<&Self::GetEvaluatedForce>},
};

// The kinds answer the same names under their own class names.
constexpr Core::Script::BindingTable kTable{"Force", kMethods};
// Every kind shares kMethods. Only the class name that a script sees differs.
constexpr Core::Script::BindingTable kConstantForceTable{"ConstantForce", kMethods};
constexpr Core::Script::BindingTable kGravityForceTable{"GravityForce", kMethods};
constexpr Core::Script::BindingTable kDragForceTable{"DragForce", kMethods};

} // namespace

// Lets holder tables and registries reach the base table without naming a kind.
const Core::Script::BindingTable& Force::GetScriptTable()
{
    return kTable;
}

void Force::PushToScript(lua_State* state)
{
    // Each PushToScript override picks its own table, so scripts see the object's actual kind
    // name.
    Core::PushObject(state, this, kTable);
}

void ConstantForce::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kConstantForceTable);
}

void GravityForce::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kGravityForceTable);
}

void DragForce::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kDragForceTable);
}

} // namespace Physics2D
