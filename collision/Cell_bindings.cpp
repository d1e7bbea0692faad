#include "collision/Cell.h"

#include "core/ScriptBinding.h"

namespace Collision2D {

namespace {

using Core::Script::Call;
using Core::Script::MethodRow;
using Core::Script::Property;
using Core::Script::PropertyFunction;
using Core::Script::PropertyRow;
using Self = Cell;

int GetMyTile(lua_State* state, Self& self)
{
    if (!self.MyTile) {
        lua_pushnil(state);
        return 1;
    }
    const int top = lua_gettop(state);
    self.MyTile->PushToScript(state);
    return lua_gettop(state) - top;
}

// The assigned tile's animation is copied into the cell's own tile; the
// frames are never shared between tiles, which each free their own. Nothing
// happens for a cell without a tile or a value that is no tile.
int SetMyTile(lua_State* state, Self& self)
{
    const Tile* tile = Core::Script::ToObject<Tile>(state, 3);
    if (tile && self.MyTile)
        self.MyTile->CopyAnimation(*tile);
    return 0;
}

constexpr std::array kProperties{
    PropertyRow{"MyTile", PropertyFunction<Self, &GetMyTile>, PropertyFunction<Self, &SetMyTile>},
    Property<&Self::isUsed>("isUsed"),
    Property<&Self::myTileIndex>("myTileIndex"),
};

constexpr std::array kMethods{
    MethodRow{"Id", Call<&Self::Id>},
    MethodRow{"MyImage", Call<&Self::MyImage>},
};

constexpr Core::Script::BindingTable kTable{"Cell", kMethods, kProperties};

} // namespace

const Core::Script::BindingTable& Cell::GetScriptTable()
{
    return kTable;
}

void Cell::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
