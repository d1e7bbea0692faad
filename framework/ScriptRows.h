#pragma once

// Row bodies and shapes that several of the framework's binding tables share.

#include "core/ScriptBinding.h"
#include "math/Color.h"

#include <string>
#include <vector>

namespace Kelvane {
class GameObject;
}

namespace Kelvane::ScriptRows {

// A new table, keys 1..n, of the objects pushed as their classes.
int PushObjectList(lua_State* state, const std::vector<Core::Base*>& objects);

template <typename T>
int PushObjectList(lua_State* state, const std::vector<T*>& objects)
{
    return PushObjectList(state, std::vector<Core::Base*>(objects.begin(), objects.end()));
}

// A new table, keys 1..n, of the strings.
int PushStringList(lua_State* state, const std::vector<std::string>& strings);

// A colour setter that does nothing unless its argument is a table: a number
// or a string is no colour, not opaque black.
template <auto F>
int SetColorTableBody(lua_State* state, Core::Script::Detail::ClassOf<F>& self)
{
    if (lua_istable(state, 1)) {
        const Core::Script::Color color = Core::Script::ScriptToColor(state, 1);
        (self.*F)(Math::Color{color.r, color.g, color.b, color.a});
    }
    return 0;
}

template <auto F>
inline constexpr lua_CFunction SetColorTable =
    Core::Script::Function<Core::Script::Detail::ClassOf<F>, &SetColorTableBody<F>>;

// "Clone" of sprites, sounds, texts and cameras: the object's Clone, whose
// own script, when it has one, gets the clone as "self" and runs the
// source's chunk. Pushes the clone, or nothing.
int Clone(lua_State* state, GameObject& self);

} // namespace Kelvane::ScriptRows
