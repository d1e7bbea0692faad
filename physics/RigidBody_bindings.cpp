/*
 * Builds the script-side method table for RigidBody. Each row pairs a script name with a wrapper
 * that reads its arguments from the Lua stack, calls the body's method and pushes any result.
 * GetScriptTable hands the table out, and PushToScript pushes a body together with it, so scripts
 * reach a body only through these rows. The local wrappers cover what the generic Set, Call,
 * GetPoint and GetVector helpers are not used for here: mass properties, table-valued positions
 * and velocities, and the three matrices.
 */
#include "physics/RigidBody.h"

#include "core/ScriptBinding.h"
#include "physics/ForceScriptRows.h"

namespace Physics2D {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::GetPoint;
using Core::Script::GetVector;
using Core::Script::MethodRow;
using Core::Script::Set;
using Self = RigidBody;

int SetMassProperties(lua_State* state, Self& self)
{
    // Only a MassProperties found at argument 1 is copied in; anything else leaves the body
    // unchanged, and no values are returned.
    if (const MassProperties* massProperties = Core::Script::ToObject<MassProperties>(state, 1))
        self.SetMassProperties(*massProperties);
    return 0;
}

// A copy that belongs to the script.
int GetMassProperties(lua_State* state, Self& self)
{
    const int top = lua_gettop(state);
    self.GetMassProperties().PushToScript(state);
    // Returns however many values PushToScript left above the old stack top.
    return lua_gettop(state) - top;
}

// Ignored unless the argument is a table.
template <void (Self::*Setter)(const Math::Vector2D&)>
int SetFromTable(lua_State* state, Self& self)
{
    if (lua_istable(state, 1)) {
        // Goes through the body's setter rather than the field, so the setter's writes to the
        // integrators' state happen too.
        const Core::Script::Point point = Core::Script::ScriptToPoint(state, 1);
        (self.*Setter)({point.x, point.y});
    }
    return 0;
}

// A "Matrix" table with the fields Ma00 to Ma22, named by row and column.
template <const Math::Matrix2D& (Self::*Getter)() const>
int GetMatrix(lua_State* state, Self& self)
{
    static constexpr const char* kFields[9] = {"Ma00", "Ma01", "Ma02", "Ma10", "Ma11", "Ma12", "Ma20", "Ma21", "Ma22"};
    // Needs room for the table plus one key and one value at a time; rawset pops each pair, so the
    // stack never grows beyond that.
    if (!lua_checkstack(state, 3))
        return 0;
    const int table = Core::Script::CallTableConstructor(state, "CreateMatrix", 0);
    if (table == 0)
        return 0;
    const Math::Matrix2D& matrix = (self.*Getter)();
    // kFields[i] names m[i]; for example, m[5] lands in Ma12.
    for (int i = 0; i < 9; ++i) {
        lua_pushstring(state, kFields[i]);
        lua_pushnumber(state, matrix.m[i]);
        lua_rawset(state, table);
    }
    return 1;
}

// Data pointers belong to the owner; scripts cannot reach them.
int DataUnavailable(lua_State*, Self&)
{
    // Pushes nothing, so SetData changes nothing and GetData yields no value.
    return 0;
}

constexpr std::array kMethods{
    MethodRow{"SetMassProperties", Function<Self, &SetMassProperties>},
    MethodRow{"GetMassProperties", Function<Self, &GetMassProperties>},
    MethodRow{"SetVelocity", Function<Self, &SetFromTable<&Self::SetVelocity>>},
    MethodRow{"GetVelocity", GetVector<&Self::GetVelocity>},
    MethodRow{"SetAngularVelocity", Set<&Self::SetAngularVelocity>},
    MethodRow{"GetAngularVelocity", Call<&Self::GetAngularVelocity>},
    MethodRow{"SetPosition", Function<Self, &SetFromTable<&Self::SetPosition>>},
    MethodRow{"GetPosition", GetPoint<&Self::GetPosition>},
    MethodRow{"SetOrientation", Set<&Self::SetOrientation>},
    MethodRow{"GetOrientation", Call<&Self::GetOrientation>},
    MethodRow{"GetMatrix", Function<Self, &GetMatrix<&Self::GetMatrix>>},
    MethodRow{"GetRotationMatrix", Function<Self, &GetMatrix<&Self::GetRotationMatrix>>},
    MethodRow{"GetInverseMatrix", Function<Self, &GetMatrix<&Self::GetInverseMatrix>>},
    MethodRow{"GetCenterOfMass", GetPoint<&Self::GetCenterOfMass>},
    MethodRow{"SetData", Function<Self, &DataUnavailable>},
    MethodRow{"GetData", Function<Self, &DataUnavailable>},
    MethodRow{"AddForce", Function<Self, &ForceScriptRows::AddForce<Self>>},
    MethodRow{"RemoveForce", Function<Self, &ForceScriptRows::RemoveForce<Self>>},
    MethodRow{"RemoveAllForces", Function<Self, &ForceScriptRows::RemoveAllForces<Self>>},
};

constexpr Core::Script::BindingTable kTable{"RigidBody", kMethods};

} // namespace

const Core::Script::BindingTable& RigidBody::GetScriptTable()
{
    return kTable;
}

void RigidBody::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Physics2D
