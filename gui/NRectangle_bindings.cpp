/*
 * Script methods of the rectangle value, collected by name into the "NRectangle" table that
 * PushToScript attaches to each copy it pushes. Each method gets the rectangle as self and reads
 * its arguments from stack position 1. Setters push nothing and quietly ignore missing or
 * non-finite input; getters push one result. The field accessors are templates over member
 * pointers, so one setter and one getter serve all four fields.
 */
#include "gui/NRectangle.h"

#include "core/ScriptBinding.h"
#include "gui/FiniteValues.h"
#include "gui/ScriptSize.h"

namespace GUI {

namespace {

using Core::Script::Function;
using Core::Script::MethodRow;
using Self = NRectangle;

// Back to the default rectangle: all four numbers zero.
int Zeroize(lua_State*, Self& self)
{
    self = NRectangle();
    return 0;
}

int SetPosition(lua_State* state, Self& self)
{
    // With no argument the call does nothing; the rectangle's own SetPosition refuses a point that
    // is not finite.
    if (lua_gettop(state) >= 1) {
        const Core::Script::Point point = Core::Script::ScriptToPoint(state, 1);
        self.SetPosition({point.x, point.y});
    }
    return 0;
}

int GetPosition(lua_State* state, Self& self)
{
    // The point is only counted as a result when PushScriptPoint reports that it pushed one.
    return Core::Script::PushScriptPoint(state, self.left, self.bottom) != 0 ? 1 : 0;
}

int SetSize(lua_State* state, Self& self)
{
    if (lua_gettop(state) >= 1) {
        const ScriptSize size = ScriptToSize(state, 1);
        // Width and height are taken together or not at all. Negative values pass here and simply
        // make IsValid false.
        if (AreFinite(size.width, size.height)) {
            self.width = size.width;
            self.height = size.height;
        }
    }
    return 0;
}

int GetSize(lua_State* state, Self& self)
{
    return PushScriptSize(state, self.width, self.height);
}

// Instantiated once per field, e.g. SetField<&Self::width> for "SetWidth".
template <float Self::*Field>
int SetField(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    // The finite check is made on the float that gets stored.
    const auto value = static_cast<float>(Core::Script::NumberArgument(state, 1));
    if (IsFinite(value))
        self.*Field = value;
    return 0;
}

template <float Self::*Field>
int GetField(lua_State* state, Self& self)
{
    lua_pushnumber(state, self.*Field);
    return 1;
}

// For values that have no field of their own: GetRight is left + width, GetTop is bottom + height.
template <float (Self::*Getter)() const>
int GetDerived(lua_State* state, Self& self)
{
    lua_pushnumber(state, (self.*Getter)());
    return 1;
}

int IsInside(lua_State* state, Self& self)
{
    // Both coordinates are required; with fewer arguments the call returns no result at all, not
    // false.
    if (lua_gettop(state) < 2)
        return 0;
    lua_pushboolean(state, self.Contains(static_cast<float>(Core::Script::NumberArgument(state, 1)),
                                         static_cast<float>(Core::Script::NumberArgument(state, 2))));
    return 1;
}

int IsValid(lua_State* state, Self& self)
{
    lua_pushboolean(state, self.IsValid());
    return 1;
}

int Translate(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 2)
        return 0;
    // Refused as a whole when either sum is not finite.
    self.SetPosition({self.left + static_cast<float>(Core::Script::NumberArgument(state, 1)),
                      self.bottom + static_cast<float>(Core::Script::NumberArgument(state, 2))});
    return 0;
}

// A static-style method: both rectangles come from positions 1 and 2, and self is not used. With
// either one missing, nothing is returned.
int Intersect(lua_State* state, Self&)
{
    const NRectangle* a = Core::Script::ToObject<NRectangle>(state, 1);
    const NRectangle* b = Core::Script::ToObject<NRectangle>(state, 2);
    if (!a || !b)
        return 0;
    NRectangle out;
    // The validity answer is dropped: an empty or negative overlap is still pushed, and scripts
    // can test it with IsValid.
    NRectangle::Intersect(out, *a, *b);
    const int top = lua_gettop(state);
    out.PushToScript(state);
    // The stack height is compared before and after the push, so the result count is 0 when
    // PushToScript pushed nothing.
    return lua_gettop(state) - top;
}

constexpr std::array kMethods{
    MethodRow{"LuaZeroize", Function<Self, &Zeroize>},
    MethodRow{"SetPosition", Function<Self, &SetPosition>},
    MethodRow{"GetPosition", Function<Self, &GetPosition>},
    MethodRow{"SetSize", Function<Self, &SetSize>},
    MethodRow{"GetSize", Function<Self, &GetSize>},
    MethodRow{"SetLeft", Function<Self, &SetField<&Self::left>>},
    MethodRow{"GetLeft", Function<Self, &GetField<&Self::left>>},
    MethodRow{"SetBottom", Function<Self, &SetField<&Self::bottom>>},
    MethodRow{"GetBottom", Function<Self, &GetField<&Self::bottom>>},
    MethodRow{"SetWidth", Function<Self, &SetField<&Self::width>>},
    MethodRow{"GetWidth", Function<Self, &GetField<&Self::width>>},
    MethodRow{"SetHeight", Function<Self, &SetField<&Self::height>>},
    MethodRow{"GetHeight", Function<Self, &GetField<&Self::height>>},
    MethodRow{"GetRight", Function<Self, &GetDerived<&Self::GetRight>>},
    MethodRow{"GetTop", Function<Self, &GetDerived<&Self::GetTop>>},
    MethodRow{"IsInside", Function<Self, &IsInside>},
    MethodRow{"IsValid", Function<Self, &IsValid>},
    MethodRow{"Translate", Function<Self, &Translate>},
    MethodRow{"Intersect", Function<Self, &Intersect>},
};
// Checks at compile time that the table has exactly 19 rows.
static_assert(kMethods.size() == 19);

constexpr Core::Script::BindingTable kTable{"NRectangle", kMethods};

} // namespace

void NRectangle::PushToScript(lua_State* state) const
{
    Core::Script::PushValue(state, *this, kTable);
}

const Core::Script::BindingTable& NRectangle::GetScriptTable()
{
    return kTable;
}

} // namespace GUI
