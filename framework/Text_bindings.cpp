/*
 * Builds the script binding table for Text, made of the game object's base rows followed by Text's
 * own methods, and hands it to scripts when the object is pushed onto the Lua stack.
 */
#include "framework/Text.h"

#include "core/ScriptBinding.h"
#include "framework/GameObjectScriptRows.h"
#include "framework/ScriptRows.h"

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::Set;
using Self = Text;

constexpr std::array kOwnMethods{
    MethodRow{"SetText", Set<&Self::SetText>},
    MethodRow{"GetText", Call<&Self::GetText>},
    MethodRow{"SetHUDObject", Set<&Self::SetHUDObject>},
    MethodRow{"IsHUDObject", Call<&Self::IsHUDObject>},
    MethodRow{"Clone", Function<GameObject, &ScriptRows::Clone>},
};

constexpr auto kMethods = Core::Script::DeriveRows(GameObjectScriptRows::kWithoutResultRecordsBaseMethods,
                                                   std::array<MethodRow, 0>{}, kOwnMethods);
// Pins the combined row count, so adding or removing a row on either list stops the build until
// this number is updated.
static_assert(kMethods.size() == 113);

constexpr Core::Script::BindingTable kTable{"Text", kMethods};

} // namespace

const Core::Script::BindingTable& Text::GetScriptTable()
{
    return kTable;
}

void Text::PushToScript(lua_State* state)
{
    // Every push uses the same static table, so all Text objects expose one method set.
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
