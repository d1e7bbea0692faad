/*
 * Script table "RadioButton": its own rows, including a SetPosition that takes only a table point
 * plus SetChecked and GetChecked, are combined by DeriveRows with the shared control rows.
 */
#include "gui/RadioButton.h"

#include "gui/ControlScriptRows.h"

namespace GUI {

namespace {

using namespace ControlScriptRows;
using Self = RadioButton;

// A Point2D only; anything else is (0, 0).
int SetPointPosition(lua_State* state, Control& self)
{
    if (lua_gettop(state) >= 1) {
        // A number or string yields (0, 0) instead of being read as a point. The position is still
        // set to that point.
        const Core::Script::Point point =
            lua_istable(state, 1) ? Core::Script::ScriptToPoint(state, 1) : Core::Script::Point{};
        self.SetPosition({point.x, point.y});
    }
    return 0;
}

constexpr std::array kOwnMethods{
    Row("UpdatePosition"),
    Row("SetModulationColor"),
    MethodRow{"SetPosition", Function<Control, &SetPointPosition>},
    Row("SetOpacity"),
    Row("SetVisible"),
    Row("SetEnabled"),
    MethodRow{"SetChecked", Set<&Self::SetChecked>},
    MethodRow{"GetChecked", Call<&Self::IsChecked>},
};

constexpr auto kMethods =
    Core::Script::DeriveRows<47>(kOwnMethods, ControlScriptRows::kMethods, std::array<std::string_view, 0>{});

constexpr Core::Script::BindingTable kTable{"RadioButton", kMethods};

} // namespace

const Core::Script::BindingTable& RadioButton::GetScriptTable()
{
    return kTable;
}

void RadioButton::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace GUI
