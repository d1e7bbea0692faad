/*
 * Builds the script binding table for Camera by appending the camera's own script methods to the
 * game-object base rows. GetScriptTable and PushToScript both hand out this one constant table.
 */
#include "framework/Camera.h"

#include "core/ScriptBinding.h"
#include "framework/GameObjectScriptRows.h"
#include "framework/ScriptRows.h"

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::Set;
using Self = Camera;

// SetFOV is bound through Set, so a value from a script passes the same field-of-view check as a
// call from C++.
constexpr std::array kOwnMethods{
    MethodRow{"SetFOV", Set<&Self::SetFOV>},
    MethodRow{"GetFOV", Call<&Self::GetFOV>},
    MethodRow{"UpdateFromKeyboard", Call<&Self::UpdateFromKeyboard>},
    MethodRow{"MakeActiveListener", Call<&Self::MakeActiveListener>},
    MethodRow{"IsActiveListener", Call<&Self::IsActiveListener>},
    MethodRow{"Clone", Function<GameObject, &ScriptRows::Clone>},
};

constexpr auto kMethods = Core::Script::DeriveRows(GameObjectScriptRows::kWithoutResultRecordsBaseMethods,
                                                   std::array<MethodRow, 0>{}, kOwnMethods);
// Guards the total row count. A change to the base rows or to kOwnMethods fails the build until
// this number is updated to match.
static_assert(kMethods.size() == 114);

constexpr Core::Script::BindingTable kTable{"Camera", kMethods};

} // namespace

const Core::Script::BindingTable& Camera::GetScriptTable()
{
    return kTable;
}

void Camera::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
