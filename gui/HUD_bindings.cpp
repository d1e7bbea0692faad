/*
 * Binds the HUD to Lua under the name "HUD": cursor visibility, adding a form, finding one by
 * position or name, and the loading flag. PushToScript pushes this HUD with that table, borrowed,
 * so scripts never own it.
 */
#include "gui/HUD.h"

#include "core/ScriptBinding.h"
#include "gui/FiniteValues.h"

namespace GUI {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Core::Script::Set;
using Self = HUD;

// A form by position (a number, or a string that reads as one; 0 is the
// bottom form) or by name.
int GetForm(lua_State* state, Self& self)
{
    // No argument returns nothing to the script.
    if (lua_gettop(state) < 1)
        return 0;
    Form* form = nullptr;
    if (lua_isnumber(state, 1)) {
        // A number ToInt32 refuses or one outside 0 to the form count gives nothing.
        const std::optional<std::int32_t> index = ToInt32(lua_tonumber(state, 1));
        if (index && *index >= 0 && *index < self.GetFormCount())
            form = self.GetForm(*index);
    } else if (lua_type(state, 1) == LUA_TSTRING) {
        form = self.FindFormByName(lua_tostring(state, 1));
    }
    if (!form)
        return 0;
    // Returns however many values PushToScript left, rather than assuming one.
    const int top = lua_gettop(state);
    form->PushToScript(state);
    return lua_gettop(state) - top;
}

constexpr std::array kMethods{
    MethodRow{"ShowCursor", Set<&Self::SetCursorVisible>},
    MethodRow{"IsCursorVisible", Call<&Self::IsCursorVisible>},
    MethodRow{"AddForm", Set<&Self::AddForm>},
    MethodRow{"GetForm", Function<Self, &GetForm>},
    MethodRow{"IsLoading", Call<&Self::IsLoading>},
};

constexpr Core::Script::BindingTable kTable{"HUD", kMethods};

} // namespace

const Core::Script::BindingTable& HUD::GetScriptTable()
{
    return kTable;
}

void HUD::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace GUI
