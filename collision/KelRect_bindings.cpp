/*
 * Lets scripts read and write a KelRect's four sides as properties named after its fields. The
 * table has no methods, and PushToScript pushes a copy of the value with it.
 */
#include "collision/KelRect.h"

#include "core/ScriptBinding.h"

namespace Collision2D {

namespace {

using Core::Script::Property;

constexpr std::array kProperties{
    Property<&KelRect::top>("top"),
    Property<&KelRect::left>("left"),
    Property<&KelRect::right>("right"),
    Property<&KelRect::bottom>("bottom"),
};

constexpr Core::Script::BindingTable kTable{"KelRect", {}, kProperties};

} // namespace

const Core::Script::BindingTable& KelRect::GetScriptTable()
{
    return kTable;
}

void KelRect::PushToScript(lua_State* state) const
{
    Core::Script::PushValue(state, *this, kTable);
}

} // namespace Collision2D
