/*
 * Exposes Viewport to Lua through one table of method rows. Plain getters and setters go through
 * the generic Call, Set and GetColor adaptors. The rectangle, position and camera accessors need
 * hand-written functions that read integer arguments from the Lua stack and push results.
 * GetScriptTable and PushToScript hand out the same kTable, so scripts see one set of method names
 * either way.
 */
#include "framework/Viewport.h"

#include "core/ScriptBinding.h"
#include "framework/ScriptRows.h"

#include <array>
#include <optional>

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::CheckedInt;
using Core::Script::Function;
using Core::Script::GetColor;
using Core::Script::MethodRow;
using Core::Script::Set;
using Self = Viewport;

// (x, y, width, height), all four, each an int.
int SetRectangle(lua_State* state, Self& self)
{
    // With fewer than four arguments the call changes nothing and returns no values.
    if (lua_gettop(state) < 4)
        return 0;
    std::array<int, 4> values{};
    for (int i = 0; i < 4; ++i) {
        // A non-integer in any of the four slots aborts before Set, so the rectangle is never half
        // updated.
        const std::optional<int> value = CheckedInt(state, i + 1);
        if (!value)
            return 0;
        values[i] = *value;
    }
    // Set clamps sizes: (10, 20, -1, 50) gives width 0 and height 50.
    self.Set(values[0], values[1], values[2], values[3]);
    return 0;
}

int GetRectangle(lua_State* state, Self& self)
{
    const Math::Vector2D position = self.GetPosition();
    // If the stack cannot grow by four slots, the call returns no values at all.
    if (!lua_checkstack(state, 4))
        return 0;
    // The float position is cast back to integers, matching the ints that Set accepted.
    lua_pushinteger(state, static_cast<lua_Integer>(position.x));
    lua_pushinteger(state, static_cast<lua_Integer>(position.y));
    lua_pushinteger(state, self.GetWidth());
    lua_pushinteger(state, self.GetHeight());
    return 4;
}

// (x, y) or a table with X and Y; numbers truncated toward zero.
int SetPosition(lua_State* state, Self& self)
{
    std::optional<int> x;
    std::optional<int> y;
    // A table in the first slot wins over plain numbers; otherwise both coordinates must be
    // present.
    if (lua_istable(state, 1)) {
        const Core::Script::Point point = Core::Script::ScriptToPoint(state, 1);
        x = CheckedInt(point.x);
        y = CheckedInt(point.y);
    } else if (lua_gettop(state) >= 2) {
        x = CheckedInt(state, 1);
        y = CheckedInt(state, 2);
    }
    // If either coordinate is missing or not an integer, the position stays as it was.
    if (x && y)
        self.SetPosition(*x, *y);
    return 0;
}

int SetPositionX(lua_State* state, Self& self)
{
    // Keeps the current y; it comes back as a float and is truncated to int again.
    if (const std::optional<int> x = CheckedInt(state, 1))
        self.SetPosition(*x, static_cast<int>(self.GetPosition().y));
    return 0;
}

int SetPositionY(lua_State* state, Self& self)
{
    if (const std::optional<int> y = CheckedInt(state, 1))
        self.SetPosition(static_cast<int>(self.GetPosition().x), *y);
    return 0;
}

int GetPosition(lua_State* state, Self& self)
{
    const Math::Vector2D position = self.GetPosition();
    // Returns one value when the point was pushed, and none otherwise.
    return Core::Script::PushScriptPoint(state, position.x, position.y) != 0 ? 1 : 0;
}

int GetPositionX(lua_State* state, Self& self)
{
    // Unlike Get, this pushes a Lua number rather than an integer.
    lua_pushnumber(state, self.GetPosition().x);
    return 1;
}

int GetPositionY(lua_State* state, Self& self)
{
    lua_pushnumber(state, self.GetPosition().y);
    return 1;
}

int GetCamera(lua_State* state, Self& self)
{
    // Receives null when the viewport has no camera or its camera was destroyed.
    return Core::Script::PushOwnClass(state, self.GetCamera());
}

// The first column holds the names scripts call; "Set" and "Get" carry the whole rectangle as four
// values (x, y, width, height).
constexpr std::array kMethods{
    MethodRow{"GetWidth", Call<&Self::GetWidth>},
    MethodRow{"GetHeight", Call<&Self::GetHeight>},
    MethodRow{"Set", Function<Self, &SetRectangle>},
    MethodRow{"Get", Function<Self, &GetRectangle>},
    MethodRow{"SetWidth", Set<&Self::SetWidth>},
    MethodRow{"SetHeight", Set<&Self::SetHeight>},
    MethodRow{"SetPosition", Function<Self, &SetPosition>},
    MethodRow{"SetPositionX", Function<Self, &SetPositionX>},
    MethodRow{"SetPositionY", Function<Self, &SetPositionY>},
    MethodRow{"GetPosition", Function<Self, &GetPosition>},
    MethodRow{"GetPositionX", Function<Self, &GetPositionX>},
    MethodRow{"GetPositionY", Function<Self, &GetPositionY>},
    MethodRow{"SetClearColor", ScriptRows::SetColorTable<&Self::SetClearColor>},
    MethodRow{"GetClearColor", GetColor<&Self::GetClearColor>},
    MethodRow{"SetCamera", Set<&Self::SetCamera>},
    MethodRow{"GetCamera", Function<Self, &GetCamera>},
    MethodRow{"SetName", Set<&Self::SetName>},
    MethodRow{"GetName", Call<&Self::GetName>},
    MethodRow{"SetBackground", Set<&Self::SetBackground>},
    MethodRow{"GetBackground", Call<&Self::GetBackground>},
};

constexpr Core::Script::BindingTable kTable{"Viewport", kMethods};

} // namespace

const Core::Script::BindingTable& Viewport::GetScriptTable()
{
    return kTable;
}

void Viewport::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
