/*
 * Exposes MassProperties to the scripting layer. One constant table pairs each script method name
 * with an adapter around a member function. GetScriptTable and PushToScript both hand out that
 * same table.
 */
#include "physics/MassProperties.h"

#include "core/ScriptBinding.h"

namespace Physics2D {

namespace {

using Core::Script::Call;
using Core::Script::GetPoint;
using Core::Script::MethodRow;
using Core::Script::Set;
using Core::Script::SetPoint;
using Self = MassProperties;

// The centre of mass goes through the point adapters; the scalar members go through Set and Call.
constexpr std::array kMethods{
    MethodRow{"SetMass", Set<&Self::SetMass>},
    MethodRow{"GetMass", Call<&Self::GetMass>},
    MethodRow{"GetInverseMass", Call<&Self::GetInverseMass>},
    MethodRow{"SetInertia", Set<&Self::SetInertia>},
    MethodRow{"GetInertia", Call<&Self::GetInertia>},
    MethodRow{"GetInverseInertia", Call<&Self::GetInverseInertia>},
    MethodRow{"SetCenterOfMass", SetPoint<&Self::SetCenterOfMass>},
    MethodRow{"GetCenterOfMass", GetPoint<&Self::GetCenterOfMass>},
};

constexpr Core::Script::BindingTable kTable{"MassProperties", kMethods};

} // namespace

const Core::Script::BindingTable& MassProperties::GetScriptTable()
{
    return kTable;
}

void MassProperties::PushToScript(lua_State* state) const
{
    Core::Script::PushValue(state, *this, kTable);
}

} // namespace Physics2D
