/*
 * Script-facing rows that adapt Lua calls to a Control: each reads its arguments from the Lua
 * stack, forwards them to the control's setters, or pushes the control's values, and returns how
 * many values it left for the caller. Setters that get too few arguments do nothing and return 0.
 * The rows are collected in ControlScriptRows::kMethods, which kTable binds under the name
 * "Control". GetScriptTable and PushToScript hand that table out, so every script reference to a
 * control resolves its methods through these rows.
 */
#include "gui/Control.h"

#include "gui/ControlScriptRows.h"
#include "gui/FiniteValues.h"
#include "gui/ScriptSize.h"

namespace GUI {

namespace ControlScriptRows {

// One argument is read as a point and two or more as separate x and y numbers; a call with none
// leaves the position as it was.
int SetPosition(lua_State* state, Control& self)
{
    const int arguments = lua_gettop(state);
    if (arguments == 0)
        return 0;
    if (arguments == 1) {
        const Core::Script::Point point = Core::Script::ScriptToPoint(state, 1);
        self.SetPosition({point.x, point.y});
    } else {
        self.SetPosition({static_cast<float>(Core::Script::NumberArgument(state, 1)),
                          static_cast<float>(Core::Script::NumberArgument(state, 2))});
    }
    return 0;
}

// The y coordinate is taken from the current position, so only x changes.
int SetPositionX(lua_State* state, Control& self)
{
    if (lua_gettop(state) >= 1)
        self.SetPosition({static_cast<float>(Core::Script::NumberArgument(state, 1)), self.GetPosition().y});
    return 0;
}

// Keeps the current x and replaces only y.
int SetPositionY(lua_State* state, Control& self)
{
    if (lua_gettop(state) >= 1)
        self.SetPosition({self.GetPosition().x, static_cast<float>(Core::Script::NumberArgument(state, 1))});
    return 0;
}

int GetPositionX(lua_State* state, Control& self)
{
    lua_pushnumber(state, self.GetPosition().x);
    return 1;
}

int GetPositionY(lua_State* state, Control& self)
{
    lua_pushnumber(state, self.GetPosition().y);
    return 1;
}

// The current height is passed back unchanged, so only the width moves.
int SetWidth(lua_State* state, Control& self)
{
    if (lua_gettop(state) >= 1)
        self.SetControlSize(static_cast<float>(Core::Script::NumberArgument(state, 1)), self.GetHeight());
    return 0;
}

int SetHeight(lua_State* state, Control& self)
{
    if (lua_gettop(state) >= 1)
        self.SetControlSize(self.GetWidth(), static_cast<float>(Core::Script::NumberArgument(state, 1)));
    return 0;
}

// The first argument is converted as a whole size; extra arguments are ignored.
int SetControlSize(lua_State* state, Control& self)
{
    if (lua_gettop(state) >= 1) {
        const ScriptSize size = ScriptToSize(state, 1);
        self.SetControlSize(size.width, size.height);
    }
    return 0;
}

int GetControlSize(lua_State* state, Control& self)
{
    return PushScriptSize(state, self.GetWidth(), self.GetHeight());
}

// NaN and infinities leave the index as it was; other numbers are clamped, then truncated, so 3e10
// becomes 2147483647 and 2.9 becomes 2.
int SetTabIndex(lua_State* state, Control& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    if (const std::optional<std::int32_t> index = ToInt32(Core::Script::NumberArgument(state, 1)))
        self.SetTabIndex(*index);
    return 0;
}

// Reports visibility through the ancestors, so a shown child of a hidden parent reads false.
int GetVisible(lua_State* state, Control& self)
{
    lua_pushboolean(state, self.IsVisibleWithAncestors());
    return 1;
}

int GetEnabled(lua_State* state, Control& self)
{
    lua_pushboolean(state, self.IsEnabledWithAncestors());
    return 1;
}

int GetOpacity(lua_State* state, Control& self)
{
    lua_pushnumber(state, self.GetEffectiveOpacity());
    return 1;
}

// The count is taken from the stack growth rather than fixed, so the return stays right whatever
// PushToScript pushes.
int GetRectangle(lua_State* state, Control& self)
{
    const int top = lua_gettop(state);
    self.GetOuterRectangle().PushToScript(state);
    return lua_gettop(state) - top;
}

int GetClientRectangle(lua_State* state, Control& self)
{
    const int top = lua_gettop(state);
    self.GetClientRectangle().PushToScript(state);
    return lua_gettop(state) - top;
}

using Core::Script::PushOwnClass;

int GetUserData(lua_State* state, Control& self)
{
    return PushOwnClass(state, self.GetUserData());
}

// A number picks a child by index and a string picks one by name. lua_isnumber is tested first, so
// a numeric string such as "2" is taken as an index. A fractional index truncates, so 1.7 picks
// child 1. An index outside 0 to count-1, or an argument of any other type, returns nothing.
int GetControl(lua_State* state, Control& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    if (lua_isnumber(state, 1)) {
        const std::optional<std::int32_t> index = ToInt32(lua_tonumber(state, 1));
        return index && *index >= 0 && *index < self.GetChildCount() ? PushOwnClass(state, self.GetChild(*index)) : 0;
    }
    if (lua_type(state, 1) == LUA_TSTRING)
        return PushOwnClass(state, self.FindChild(lua_tostring(state, 1)));
    return 0;
}

int GetParent(lua_State* state, Control& self)
{
    return PushOwnClass(state, self.GetParent());
}

} // namespace ControlScriptRows

namespace {

constexpr Core::Script::BindingTable kTable{"Control", ControlScriptRows::kMethods};

} // namespace

const Core::Script::BindingTable& Control::GetScriptTable()
{
    return kTable;
}

// Wraps this control with kTable, so scripts call the rows above on it.
void Control::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace GUI
