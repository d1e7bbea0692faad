#include "gui/Button.h"

#include "gui/ControlScriptRows.h"

namespace GUI {

namespace {

using namespace ControlScriptRows;

// The button's own rows come first; they reach its skin image through the
// control's virtual operations.
constexpr std::array kOwnMethods{
    Row("SetModulationColor"), Row("SetPosition"), Row("SetOpacity"), Row("SetVisible"), Row("SetEnabled"),
};

constexpr auto kMethods =
    Core::Script::DeriveRows<45>(kOwnMethods, ControlScriptRows::kMethods, std::array<std::string_view, 0>{});

constexpr Core::Script::BindingTable kTable{"Button", kMethods};

} // namespace

const Core::Script::BindingTable& Button::GetScriptTable()
{
    return kTable;
}

void Button::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace GUI
