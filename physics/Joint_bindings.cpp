/*
 * Exposes joints to Lua scripts. One method list serves every joint kind. Each kind's PushToScript
 * pushes the object with its own table, and these tables differ only in the class name that
 * scripts see. Scripts can set and query the active flag and read both bodies.
 */
#include "physics/Joint.h"

#include "core/ScriptBinding.h"
#include "physics/Contact.h"
#include "physics/JointAngularMotor.h"
#include "physics/JointFixed.h"
#include "physics/JointHinge.h"
#include "physics/JointNail.h"
#include "physics/JointSlider.h"
#include "physics/JointSpring.h"

namespace Physics2D {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Self = Joint;

int SetActive(lua_State* state, Self& self)
{
    // With an empty stack the call changes nothing. Otherwise the first slot must be a number
    // (luaL_checknumber raises a Lua error if it is not), and any non-zero value activates the
    // joint.
    if (lua_gettop(state) >= 1)
        self.SetActive(luaL_checknumber(state, 1) != 0.0);
    return 0;
}

// The active flag as 1 or 0; "IsLimit" answers the same.
int IsActive(lua_State* state, Self& self)
{
    // The flag is pushed as an integer rather than a boolean; in Lua both 0 and 1 test true, so
    // scripts must compare with 0.
    lua_pushinteger(state, self.IsActive() ? 1 : 0);
    return 1;
}

constexpr std::array kMethods{
    MethodRow{"SetActive", Function<Self, &SetActive>},
    MethodRow{"IsActive", Function<Self, &IsActive>},
    MethodRow{"IsLimit", Function<Self, &IsActive>},
    MethodRow{"GetBody1", Call<&Self::GetBody1>},
    MethodRow{"GetBody2", Call<&Self::GetBody2>},
};

// The kinds answer the same names under their own class names.
constexpr Core::Script::BindingTable kTable{"Joint", kMethods};
constexpr Core::Script::BindingTable kJointNailTable{"JointNail", kMethods};
constexpr Core::Script::BindingTable kJointHingeTable{"JointHinge", kMethods};
constexpr Core::Script::BindingTable kJointSpringTable{"JointSpring", kMethods};
constexpr Core::Script::BindingTable kJointSliderTable{"JointSlider", kMethods};
constexpr Core::Script::BindingTable kJointFixedTable{"JointFixed", kMethods};
constexpr Core::Script::BindingTable kJointAngularMotorTable{"JointAngularMotor", kMethods};
constexpr Core::Script::BindingTable kContactTable{"Contact", kMethods};

} // namespace

// Scripts that look up the base class get the plain Joint table.
const Core::Script::BindingTable& Joint::GetScriptTable()
{
    return kTable;
}

void Joint::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

void JointNail::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kJointNailTable);
}

void JointHinge::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kJointHingeTable);
}

void JointSpring::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kJointSpringTable);
}

void JointSlider::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kJointSliderTable);
}

void JointFixed::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kJointFixedTable);
}

void JointAngularMotor::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kJointAngularMotorTable);
}

void Contact::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kContactTable);
}

} // namespace Physics2D
