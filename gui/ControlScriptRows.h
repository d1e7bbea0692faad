#pragma once

#include "core/ScriptBinding.h"
#include "gui/Control.h"

#include <array>
#include <string_view>

// The script rows of "Control", in its table order; the derived controls'
// tables are built from them with Core::Script::DeriveRows. Each row works
// on any control.
namespace GUI::ControlScriptRows {

// A Point2D, or x and y.
int SetPosition(lua_State* state, Control& self);
int SetPositionX(lua_State* state, Control& self);
int SetPositionY(lua_State* state, Control& self);
int GetPositionX(lua_State* state, Control& self);
int GetPositionY(lua_State* state, Control& self);
// Store, then Resized.
int SetWidth(lua_State* state, Control& self);
int SetHeight(lua_State* state, Control& self);
int SetControlSize(lua_State* state, Control& self);
int GetControlSize(lua_State* state, Control& self);
// Truncated; NaN and infinities are refused, other numbers brought into the
// 32-bit range.
int SetTabIndex(lua_State* state, Control& self);
int GetVisible(lua_State* state, Control& self);
int GetEnabled(lua_State* state, Control& self);
// The effective opacity.
int GetOpacity(lua_State* state, Control& self);
// New rectangles owned by the script.
int GetRectangle(lua_State* state, Control& self);
int GetClientRectangle(lua_State* state, Control& self);
// No result when there is none.
int GetUserData(lua_State* state, Control& self);
// A child by index (a number, or a string that reads as one) or by name.
int GetControl(lua_State* state, Control& self);
int GetParent(lua_State* state, Control& self);

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::GetColor;
using Core::Script::GetPoint;
using Core::Script::MethodRow;
using Core::Script::Set;
using Core::Script::SetColor;

inline constexpr std::array kMethods{
    MethodRow{"SetPosition", Function<Control, &SetPosition>},
    MethodRow{"SetPositionX", Function<Control, &SetPositionX>},
    MethodRow{"SetPositionY", Function<Control, &SetPositionY>},
    MethodRow{"GetPosition", GetPoint<&Control::GetPosition>},
    MethodRow{"GetPositionX", Function<Control, &GetPositionX>},
    MethodRow{"GetPositionY", Function<Control, &GetPositionY>},
    MethodRow{"SetWidth", Function<Control, &SetWidth>},
    MethodRow{"GetWidth", Call<&Control::GetWidth>},
    MethodRow{"SetHeight", Function<Control, &SetHeight>},
    MethodRow{"GetHeight", Call<&Control::GetHeight>},
    MethodRow{"SetControlSize", Function<Control, &SetControlSize>},
    MethodRow{"GetControlSize", Function<Control, &GetControlSize>},
    MethodRow{"SetSkin", Set<&Control::SetSkinName>},
    MethodRow{"GetSkin", Call<&Control::GetSkinName>},
    MethodRow{"SetText", Set<&Control::SetText>},
    MethodRow{"GetText", Call<&Control::GetText>},
    MethodRow{"SetVisible", Set<&Control::SetVisible>},
    MethodRow{"GetVisible", Function<Control, &GetVisible>},
    MethodRow{"SetFont", Set<&Control::SetFont>},
    MethodRow{"GetFont", Call<&Control::GetFontName>},
    MethodRow{"SetModulationColor", SetColor<&Control::SetModulationColor>},
    MethodRow{"GetModulationColor", GetColor<&Control::GetModulationColor>},
    MethodRow{"SetTextModulationColor", SetColor<&Control::SetTextModulationColor>},
    MethodRow{"GetTextModulationColor", GetColor<&Control::GetTextModulationColor>},
    MethodRow{"SetOpacity", Set<&Control::SetOpacity>},
    MethodRow{"GetOpacity", Function<Control, &GetOpacity>},
    MethodRow{"SetEnabled", Set<&Control::SetEnabled>},
    MethodRow{"GetEnabled", Function<Control, &GetEnabled>},
    MethodRow{"SetName", Set<&Control::SetName>},
    MethodRow{"GetName", Call<&Control::GetName>},
    MethodRow{"SetTabStop", Set<&Control::SetTabStop>},
    MethodRow{"GetTabStop", Call<&Control::GetTabStop>},
    MethodRow{"SetTabIndex", Function<Control, &SetTabIndex>},
    MethodRow{"GetTabIndex", Call<&Control::GetTabIndex>},
    MethodRow{"Destroy", Call<&Control::Destroy>},
    MethodRow{"GetRectangle", Function<Control, &GetRectangle>},
    MethodRow{"GetClientRectangle", Function<Control, &GetClientRectangle>},
    MethodRow{"GetFocused", Call<&Control::IsFocused>},
    MethodRow{"SetUserData", Set<&Control::SetUserData>},
    MethodRow{"GetUserData", Function<Control, &GetUserData>},
    MethodRow{"AddControl", Set<&Control::AddControl>},
    MethodRow{"GetControl", Function<Control, &GetControl>},
    MethodRow{"GetParent", Function<Control, &GetParent>},
    MethodRow{"GetControlsCount", Call<&Control::GetChildCount>},
    MethodRow{"UpdatePosition", Call<&Control::UpdatePosition>},
};
static_assert(kMethods.size() == 45);

// The control's row of that name, for derived tables that list it among
// their own.
constexpr MethodRow Row(std::string_view name)
{
    for (const MethodRow& row : kMethods) {
        if (name == row.name)
            return row;
    }
    throw "ControlScriptRows::Row: no such row";
}

} // namespace GUI::ControlScriptRows
