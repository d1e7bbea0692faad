/*
 * Exposes a tile map to Lua under the table name "CollisionTileMap". Each method row either calls
 * a getter directly or goes through a wrapper here. Wrappers check the Lua argument types first;
 * when they are wrong, the wrapper returns no results and the map is untouched. Cell coordinates
 * and directions are truncated and range-checked as doubles before conversion, so out-of-range
 * numbers are refused rather than wrapped. Lists of collided cell ids come back as new Lua arrays.
 */
#include "collision/TileMap.h"

#include "collision/CollisionScriptRows.h"
#include "collision/DynamicObject.h"
#include "core/ScriptBinding.h"
#include "math/ScriptRows.h"

#include <cmath>

namespace Collision2D {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Math::ScriptRows::Results;
using Self = TileMap;

// A cell coordinate argument: the number truncated, checked against the grid
// in floating point so no number wraps into it.
bool CellArgument(lua_State* state, int position, std::int32_t limit, std::int32_t& value)
{
    // With limit 10, 9.9 truncates to 9 and passes, while 10.0 fails. -0.5 truncates to -0, which
    // compares equal to 0.0 and is taken as cell 0. The negated test also rejects NaN.
    const double number = std::trunc(lua_tonumber(state, position));
    if (!(number >= 0.0 && number < static_cast<double>(limit)))
        return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

// A direction argument; anything but 1 to 8 names no direction.
std::int32_t DirectionArgument(lua_State* state, int position)
{
    const double number = std::trunc(lua_tonumber(state, position));
    // 2.7 gives 2; 0, 9 and NaN all give 0.
    return number >= 1.0 && number <= 8.0 ? static_cast<std::int32_t>(number) : 0;
}

bool HasNumbers(lua_State* state, int first, int count)
{
    // Positions past the stack top have type LUA_TNONE, so missing arguments fail. Numeric strings
    // fail too, since the type must be exactly a number.
    for (int position = first; position < first + count; ++position) {
        if (lua_type(state, position) != LUA_TNUMBER)
            return false;
    }
    return true;
}

int ReadInformation(lua_State* state, Self& self)
{
    // The map's success flag is dropped, so the script gets no result either way.
    if (lua_type(state, 1) != LUA_TSTRING)
        return 0;
    std::size_t length = 0;
    const char* name = lua_tolstring(state, 1, &length);
    // Copying by length keeps any embedded zero bytes in the name.
    self.ReadInformation(std::string(name, length));
    return 0;
}

int SetPosition(lua_State* state, Self& self)
{
    if (!lua_istable(state, 1))
        return 0;
    const Core::Script::Point point = Core::Script::ScriptToPoint(state, 1);
    self.SetPosition({point.x, point.y});
    return 0;
}

int SetBoundingRectangle(lua_State* state, Self& self)
{
    // All four must be numbers; the map itself ignores a rectangle that is not finite.
    if (!HasNumbers(state, 1, 4))
        return 0;
    const auto number = [&](int position) { return static_cast<float>(lua_tonumber(state, position)); };
    self.SetBoundingRectangle(KelRect(number(1), number(2), number(3), number(4)));
    return 0;
}

template <const KelRect& (Self::*Getter)() const>
int GetRectangle(lua_State* state, Self& self)
{
    // Shared by both rectangle getters through the member-pointer template argument.
    return Results(state).Value((self.*Getter)()).Count();
}

int GetCell(lua_State* state, Self& self)
{
    std::int32_t column = 0;
    std::int32_t row = 0;
    // Without the type check, lua_tonumber would read a non-number as 0 and fetch cell (0, 0).
    if (!HasNumbers(state, 1, 2) || !CellArgument(state, 1, self.GetColumns(), column)
        || !CellArgument(state, 2, self.GetRows(), row))
        return 0;
    Cell* cell = self.GetCell(column, row);
    if (!cell)
        return 0;
    // Returning the stack growth reports however many values Cell::PushToScript pushed.
    const int top = lua_gettop(state);
    cell->PushToScript(state);
    return lua_gettop(state) - top;
}

int GetCellUsed(lua_State* state, Self& self)
{
    if (!HasNumbers(state, 1, 2))
        return 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    // Unlike GetCell, coordinates outside the grid yield false rather than nothing; only
    // non-numbers give no result.
    const bool inside = CellArgument(state, 1, self.GetColumns(), column)
        && CellArgument(state, 2, self.GetRows(), row);
    return Results(state).Boolean(inside && self.GetCellUsed(column, row)).Count();
}

int GetCollidedCellId(lua_State* state, Self& self)
{
    if (!lua_istable(state, 1) || !HasNumbers(state, 2, 1))
        return 0;
    const Core::Script::Point point = Core::Script::ScriptToPoint(state, 1);
    return Results(state).Code(self.GetCollidedCellId({point.x, point.y}, DirectionArgument(state, 2))).Count();
}

// An array of the listed ids under keys 1, 2, 3 ...
template <std::vector<std::int32_t> (Self::*List)(const DynamicObject&, std::int32_t) const>
int CollidedCells(lua_State* state, Self& self)
{
    const DynamicObject* object = Core::Script::ToObject<DynamicObject>(state, 1);
    // Room for two slots: the result table and one integer pushed before each rawseti.
    if (!object || !HasNumbers(state, 2, 1) || !lua_checkstack(state, 2))
        return 0;
    const std::vector<std::int32_t> ids = (self.*List)(*object, DirectionArgument(state, 2));
    lua_createtable(state, static_cast<int>(ids.size()), 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        lua_pushinteger(state, ids[i]);
        // Keys start at 1, as Lua arrays expect; an empty id list gives an empty table.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Several script names differ from the C++ names, e.g. NumberOfRows calls GetRows.
constexpr std::array kMethods{
    MethodRow{"ReadInformation", Function<Self, &ReadInformation>},
    MethodRow{"SetPosition", Function<Self, &SetPosition>},
    MethodRow{"SetZCollision", Function<Self, &ShapeRows::SetZCollision<Self>>},
    MethodRow{"Dimension", Call<&Self::GetDimension>},
    MethodRow{"Width", Call<&Self::GetWidth>},
    MethodRow{"Height", Call<&Self::GetHeight>},
    MethodRow{"NumberOfRows", Call<&Self::GetRows>},
    MethodRow{"NumberOfColumns", Call<&Self::GetColumns>},
    MethodRow{"SetBoundingRectangle", Function<Self, &SetBoundingRectangle>},
    MethodRow{"GetBoundingRectangle", Function<Self, &GetRectangle<&Self::GetBoundingRectangle>>},
    MethodRow{"GetCurrentBoundingRectangle", Function<Self, &GetRectangle<&Self::GetCurrentBoundingRectangle>>},
    MethodRow{"GetCell", Function<Self, &GetCell>},
    MethodRow{"GetCellUsed", Function<Self, &GetCellUsed>},
    MethodRow{"GetCollidedCellId", Function<Self, &GetCollidedCellId>},
    MethodRow{"GetCollidedCellsIDWithBoundingRectangle",
              Function<Self, &CollidedCells<&Self::GetCollidedCellsIDWithBoundingRectangle>>},
    MethodRow{"GetCollidedCellsIDWithHotSpots", Function<Self, &CollidedCells<&Self::GetCollidedCellsIDWithHotSpots>>},
};

constexpr Core::Script::BindingTable kTable{"CollisionTileMap", kMethods};

} // namespace

const Core::Script::BindingTable& TileMap::GetScriptTable()
{
    return kTable;
}

void TileMap::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
