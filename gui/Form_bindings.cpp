/*
 * Builds the script binding table for Form, in which each row pairs a name scripts can call with a
 * member getter, setter or colour accessor. DeriveRows combines these rows with the rows shared by
 * all controls and drops the excluded name, producing one table named "Form". GetScriptTable hands
 * that table out, and PushToScript pushes the form to a Lua state together with it.
 */
#include "gui/Form.h"

#include "gui/ControlScriptRows.h"

namespace GUI {

namespace {

using namespace ControlScriptRows;
using Self = Form;

// The Row entries give only a name, with no member of Form attached here. GetModal and GetPicture
// call members whose names differ from the script names (IsModal, GetPictureName).
constexpr std::array kOwnMethods{
    MethodRow{"Close", Call<&Self::Close>},
    Row("SetPosition"),
    Row("SetOpacity"),
    Row("SetVisible"),
    MethodRow{"SetModal", Set<&Self::SetModal>},
    MethodRow{"GetModal", Call<&Self::IsModal>},
    MethodRow{"SetShowOnlyControls", Set<&Self::SetShowOnlyControls>},
    MethodRow{"GetShowOnlyControls", Call<&Self::GetShowOnlyControls>},
    MethodRow{"SetPicture", Set<&Self::SetPicture>},
    MethodRow{"GetPicture", Call<&Self::GetPictureName>},
    MethodRow{"SetInactiveModulationColor", SetColor<&Self::SetInactiveModulationColor>},
    MethodRow{"GetInactiveModulationColor", GetColor<&Self::GetInactiveModulationColor>},
    MethodRow{"SetCloseButtonVisible", Set<&Self::SetCloseButtonVisible>},
    MethodRow{"GetCloseButtonVisible", Call<&Self::GetCloseButtonVisible>},
    MethodRow{"SetCaptionHeight", Set<&Self::SetCaptionHeight>},
    MethodRow{"GetCaptionHeight", Call<&Self::GetCaptionHeight>},
    MethodRow{"SetBottomBorderHeight", Set<&Self::SetBottomBorderHeight>},
    MethodRow{"GetBottomBorderHeight", Call<&Self::GetBottomBorderHeight>},
    MethodRow{"SetLeftBorderWidth", Set<&Self::SetLeftBorderWidth>},
    MethodRow{"GetLeftBorderWidth", Call<&Self::GetLeftBorderWidth>},
    MethodRow{"SetRightBorderWidth", Set<&Self::SetRightBorderWidth>},
    MethodRow{"GetRightBorderWidth", Call<&Self::GetRightBorderWidth>},
};

// A form is not re-placed by scripts: it has no "UpdatePosition".
constexpr auto kMethods =
    Core::Script::DeriveRows<63>(kOwnMethods, ControlScriptRows::kMethods, std::array<std::string_view, 1>{"UpdatePosition"});

// Being constexpr, the table exists before any form does, and every form shares the same object.
constexpr Core::Script::BindingTable kTable{"Form", kMethods};

} // namespace

const Core::Script::BindingTable& Form::GetScriptTable()
{
    return kTable;
}

void Form::PushToScript(lua_State* state)
{
    // Every form is pushed with this one static table, and the form itself goes in as the raw this
    // pointer.
    Core::PushObject(state, this, kTable);
}

} // namespace GUI
