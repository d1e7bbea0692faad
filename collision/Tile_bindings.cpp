/*
 * Exposes Tile to Lua scripts by gathering one property and two methods into a constant binding
 * table named "Tile".
 */
#include "collision/Tile.h"

#include "core/ScriptBinding.h"

namespace Collision2D {

namespace {

using Core::Script::Call;
using Core::Script::MethodRow;
using Core::Script::Property;
using Self = Tile;

constexpr std::array kProperties{Property<&Self::isActivated>("isActivated")};

constexpr std::array kMethods{
    MethodRow{"CurrentId", Call<&Self::CurrentId>},
    MethodRow{"CurrentImage", Call<&Self::CurrentImage>},
};

constexpr Core::Script::BindingTable kTable{"Tile", kMethods, kProperties};

} // namespace

const Core::Script::BindingTable& Tile::GetScriptTable()
{
    return kTable;
}

void Tile::PushToScript(lua_State* state)
{
    // Pushes with this table instead of the base object table, so the userdata gets the Tile
    // metatable.
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
