/*
 * Exposes the engine to Lua scripts as one binding table named "PhysicsEngine". Each row reads its
 * arguments from the Lua stack, calls the engine and pushes what the script gets back: outcomes as
 * the integers 1 or 0, objects through PushToScript or PushObject, vectors by filling a table the
 * script passes in. Most rows return no values when arguments are missing, so a short call does
 * nothing. Rows the game drives only from C++ are bound to a function that ignores its arguments.
 * The class-wide values go through the engine's static getters and setters, whatever engine the
 * script calls them on.
 */
#include "physics/PhysicsEngine.h"

#include "core/ScriptBinding.h"

#include <cmath>

namespace Physics2D {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Self = PhysicsEngine;

// luaL_checkinteger raises a Lua error for an argument that is not an integer, so this never
// returns for bad input; the lua_Integer is narrowed to the engine's 32-bit index.
std::int32_t IndexArgument(lua_State* state, int position)
{
    return static_cast<std::int32_t>(luaL_checkinteger(state, position));
}

// Scripts get numbers, not booleans: Lua treats 0 as true, so a script must test the result
// against 1 or 0.
int PushFlag(lua_State* state, bool value)
{
    lua_pushinteger(state, value ? 1 : 0);
    return 1;
}

// Stores x and y into the table at position with raw sets, so a script's
// __newindex never runs; false when it is not a table.
bool FillVectorTable(lua_State* state, int position, const Math::Vector2D& value)
{
    // Room for two values is needed because the key and the value are pushed before each
    // lua_rawset pops them.
    if (!lua_istable(state, position) || !lua_checkstack(state, 2))
        return false;
    lua_pushliteral(state, "X");
    lua_pushnumber(state, value.x);
    lua_rawset(state, position);
    lua_pushliteral(state, "Y");
    lua_pushnumber(state, value.y);
    lua_rawset(state, position);
    return true;
}

// Rows the game drives from C++ only: they take anything and do nothing.
int Unavailable(lua_State*, Self&)
{
    return 0;
}

// The new index is not returned to the script, and an argument that is not a body is ignored.
int AddRigidBody(lua_State* state, Self& self)
{
    if (RigidBody* body = Core::Script::ToObject<RigidBody>(state, 1))
        self.AddRigidBody(body);
    return 0;
}

// The engine's result is dropped: the script gets no values either way.
int RemoveRigidBody(lua_State* state, Self& self)
{
    if (lua_gettop(state) >= 1)
        self.RemoveRigidBody(IndexArgument(state, 1));
    return 0;
}

// A third argument that is not a joint reaches AddJoint as null. One value is returned only when
// PushObject reports that it pushed one.
int AddJoint(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 3)
        return 0;
    Joint* joint = self.AddJoint(IndexArgument(state, 1), IndexArgument(state, 2),
                                 Core::Script::ToObject<Joint>(state, 3));
    return Core::PushObject(state, joint, Joint::GetScriptTable()) ? 1 : 0;
}

int RemoveJoint(lua_State* state, Self& self)
{
    if (Joint* joint = Core::Script::ToObject<Joint>(state, 1))
        self.RemoveJoint(joint);
    return 0;
}

// A refused contact gives nil, so the script can tell a refusal from a call with too few
// arguments, which gives no values.
int AddContact(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 3)
        return 0;
    Contact* contact = self.AddContact(IndexArgument(state, 1), IndexArgument(state, 2),
                                       Core::Script::ToObject<Contact>(state, 3));
    if (!contact) {
        lua_pushnil(state);
        return 1;
    }
    // The count returned is whatever PushToScript left on the stack, measured against the top
    // taken before it.
    const int top = lua_gettop(state);
    contact->PushToScript(state);
    return lua_gettop(state) - top;
}

int RemoveContact(lua_State* state, Self& self)
{
    if (Contact* contact = Core::Script::ToObject<Contact>(state, 1))
        self.RemoveContact(contact);
    return 0;
}

// The body pushed as its own class; nil for an index that names none.
int GetRigidBody(lua_State* state, Self& self)
{
    // As AddContact: nil for an index that names no body, nothing at all without an argument.
    if (lua_gettop(state) < 1)
        return 0;
    RigidBody* body = self.GetRigidBody(IndexArgument(state, 1));
    if (!body) {
        lua_pushnil(state);
        return 1;
    }
    const int top = lua_gettop(state);
    body->PushToScript(state);
    return lua_gettop(state) - top;
}

// One position per slot; emptied slots stay nil.
int GetRigidBodyList(lua_State* state, Self& self)
{
    // Lua index k + 1 holds slot k, so the list's positions match the engine's 1-based body
    // indices.
    const auto& bodies = self.GetRigidBodies();
    // Three slots: the table, the pushed body, and one spare for the push.
    if (!lua_checkstack(state, 3))
        return 0;
    lua_createtable(state, static_cast<int>(bodies.size()), 0);
    const int table = lua_gettop(state);
    for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
        if (!bodies[slot])
            continue;
        bodies[slot]->PushToScript(state);
        // A body whose push left nothing is skipped, so its position stays nil like an emptied
        // slot.
        if (lua_gettop(state) > table)
            lua_rawseti(state, table, static_cast<int>(slot + 1));
    }
    return 1;
}

int SetMassProperties(lua_State* state, Self& self)
{
    // Without a MassProperties object in position 2 no values are returned; the index is read only
    // after that check.
    const MassProperties* massProperties = Core::Script::ToObject<MassProperties>(state, 2);
    if (!massProperties)
        return 0;
    return PushFlag(state, self.SetMassProperties(IndexArgument(state, 1), *massProperties));
}

int GetMassProperties(lua_State* state, Self& self)
{
    // The engine writes into the script's own MassProperties object, which the script reads after
    // the call.
    MassProperties* massProperties = Core::Script::ToObject<MassProperties>(state, 2);
    if (!massProperties)
        return 0;
    return PushFlag(state, self.GetMassProperties(IndexArgument(state, 1), *massProperties));
}

int SetRigidBodyOrientation(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 2)
        return 0;
    // The angle is passed in degrees; the engine stores radians.
    return PushFlag(state,
                    self.SetRigidBodyOrientation(IndexArgument(state, 1), static_cast<float>(luaL_checknumber(state, 2))));
}

int SetRigidBodyVelocity(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 2)
        return 0;
    // The script's vector is read whole from position 2, then passed on as Math::Vector2D.
    const Core::Script::Point velocity = Core::Script::ScriptToVector(state, 2);
    return PushFlag(state, self.SetRigidBodyVelocity(IndexArgument(state, 1), {velocity.x, velocity.y}));
}

// Fills the script's vector table through a getter of the engine.
template <bool (Self::*Getter)(std::int32_t, Math::Vector2D&) const>
int FillVector(lua_State* state, Self& self)
{
    // The table is filled only when the body exists; the flag is pushed in both cases, and a table
    // left untouched on 0 keeps its old values.
    if (lua_gettop(state) < 2 || !lua_istable(state, 2))
        return 0;
    Math::Vector2D value;
    const bool found = (self.*Getter)(IndexArgument(state, 1), value);
    if (found)
        FillVectorTable(state, 2, value);
    return PushFlag(state, found);
}

int SetRigidBodyAngularVelocity(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 2)
        return 0;
    return PushFlag(state, self.SetRigidBodyAngularVelocity(IndexArgument(state, 1),
                                                            static_cast<float>(luaL_checknumber(state, 2))));
}

int RemoveRigidBodyForce(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 2)
        return 0;
    return PushFlag(state, self.RemoveRigidBodyForce(IndexArgument(state, 1), IndexArgument(state, 2)));
}

int RemoveAllRigidBodyForces(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    return PushFlag(state, self.RemoveAllRigidBodyForces(IndexArgument(state, 1)));
}

// One binding serves Update and PostCollisionUpdate; without a time no step runs.
template <void (Self::*Step)(float)>
int StepBy(lua_State* state, Self& self)
{
    if (lua_gettop(state) >= 1)
        (self.*Step)(static_cast<float>(luaL_checknumber(state, 1)));
    return 0;
}

// The value is pushed as a Lua number, whichever engine the row is called on.
template <float (*Get)()>
int ClassWideNumber(lua_State* state, Self&)
{
    lua_pushnumber(state, Get());
    return 1;
}

// A missing number counts as 0, which both setters ignore.
template <void (*Set)(float)>
int SetClassWideNumber(lua_State* state, Self&)
{
    Set(static_cast<float>(luaL_optnumber(state, 1, 0.0)));
    return 0;
}

// Converted in double and bounded before it becomes a count: a negative, NaN
// or huge number would otherwise be undefined or stall every frame. A
// missing number counts as 0.
int SetAccuracy(lua_State* state, Self& self)
{
    // Worked cases: 2.7 truncates to 2, below kMinimumIterations, so the minimum is used; 1e12
    // clamps to kMaximumIterations; NaN fails both comparisons and also gives the minimum.
    const double requested = std::trunc(luaL_optnumber(state, 1, 0.0));
    const double bounded = requested >= static_cast<double>(kMaximumIterations) ? kMaximumIterations
                           : requested >= static_cast<double>(kMinimumIterations) ? requested
                                                                                  : kMinimumIterations;
    self.SetAccuracy(static_cast<std::uint32_t>(bounded));
    return 0;
}

// The static body pushed is the class-wide one, from the most recently constructed or read engine,
// not necessarily this engine's.
int GetStaticBody(lua_State* state, Self&)
{
    return Core::PushObject(state, PhysicsEngine::GetStaticBody(), RigidBody::GetScriptTable()) ? 1 : 0;
}

// Rows bound to Unavailable keep their names callable from scripts but return no values. Call rows
// bind a member function directly, with no adapter.
constexpr std::array kMethods{
    MethodRow{"AddRigidBody", Function<Self, &AddRigidBody>},
    MethodRow{"CloneRigidBody", Function<Self, &Unavailable>},
    MethodRow{"RemoveRigidBody", Function<Self, &RemoveRigidBody>},
    MethodRow{"AddJoint", Function<Self, &AddJoint>},
    MethodRow{"RemoveJoint", Function<Self, &RemoveJoint>},
    MethodRow{"AddContact", Function<Self, &AddContact>},
    MethodRow{"RemoveContact", Function<Self, &RemoveContact>},
    MethodRow{"GetRigidBody", Function<Self, &GetRigidBody>},
    MethodRow{"GetRigidBodyList", Function<Self, &GetRigidBodyList>},
    MethodRow{"SetMassProperties", Function<Self, &SetMassProperties>},
    MethodRow{"GetMassProperties", Function<Self, &GetMassProperties>},
    MethodRow{"SetRigidBodyOrientation", Function<Self, &SetRigidBodyOrientation>},
    MethodRow{"GetRigidBodyOrientation", Function<Self, &Unavailable>},
    MethodRow{"SetRigidBodyVelocity", Function<Self, &SetRigidBodyVelocity>},
    MethodRow{"GetRigidBodyVelocity", Function<Self, &FillVector<&Self::GetRigidBodyVelocity>>},
    MethodRow{"SetRigidBodyAngularVelocity", Function<Self, &SetRigidBodyAngularVelocity>},
    MethodRow{"GetRigidBodyAngularVelocity", Function<Self, &Unavailable>},
    MethodRow{"GetRigidBodyCenterOfMass", Function<Self, &FillVector<&Self::GetRigidBodyCenterOfMass>>},
    MethodRow{"AddRigidBodyForce", Function<Self, &Unavailable>},
    MethodRow{"RemoveRigidBodyForce", Function<Self, &RemoveRigidBodyForce>},
    MethodRow{"RemoveAllRigidBodyForces", Function<Self, &RemoveAllRigidBodyForces>},
    MethodRow{"Update", Function<Self, &StepBy<&Self::Update>>},
    MethodRow{"PostCollisionUpdate", Function<Self, &StepBy<&Self::PostCollisionUpdate>>},
    MethodRow{"SetContactListUpdate", Function<Self, &Unavailable>},
    MethodRow{"SetContactListUpdateData", Function<Self, &Unavailable>},
    MethodRow{"GetContactListUpdateData", Function<Self, &Unavailable>},
    MethodRow{"Reset", Call<&Self::Reset>},
    MethodRow{"GetPlusInfinity", Function<Self, &ClassWideNumber<&Self::GetPlusInfinity>>},
    MethodRow{"GetMinusInfinity", Function<Self, &ClassWideNumber<&Self::GetMinusInfinity>>},
    MethodRow{"GetSimulationStep", Function<Self, &ClassWideNumber<&Self::GetSimulationStep>>},
    MethodRow{"GetSimulationInverseStep", Function<Self, &ClassWideNumber<&Self::GetSimulationInverseStep>>},
    MethodRow{"GetMaximumSimulationStep", Function<Self, &ClassWideNumber<&Self::GetMaximumSimulationStep>>},
    MethodRow{"GetScale", Function<Self, &ClassWideNumber<&Self::GetScale>>},
    MethodRow{"GetEpsilon", Function<Self, &ClassWideNumber<&Self::GetEpsilon>>},
    MethodRow{"SetMaximumSimulationStep", Function<Self, &SetClassWideNumber<&Self::SetMaximumSimulationStep>>},
    MethodRow{"SetAccuracy", Function<Self, &SetAccuracy>},
    MethodRow{"GetAccuracy", Call<&Self::GetAccuracy>},
    MethodRow{"SetScale", Function<Self, &SetClassWideNumber<&Self::SetScale>>},
    MethodRow{"GetStaticBody", Function<Self, &GetStaticBody>},
};

constexpr Core::Script::BindingTable kTable{"PhysicsEngine", kMethods};

} // namespace

// The same table PushToScript uses, so objects pushed by other code get the same methods.
const Core::Script::BindingTable& PhysicsEngine::GetScriptTable()
{
    return kTable;
}

void PhysicsEngine::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Physics2D
