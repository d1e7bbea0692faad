#pragma once

#include "collision/Tile.h"
#include "core/Base.h"

#include <cstdint>

namespace Collision2D {

// One square of a tile map: used or not, and the tile it shows.
class Cell : public Core::Base
{
public:
    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // The shown tile's current id, 255 without a tile.
    std::int32_t Id() const { return MyTile ? MyTile->CurrentId() : kNoTileId; }
    // The shown tile's current image, 0 without a tile.
    std::int32_t MyImage() const { return MyTile ? MyTile->CurrentImage() : 0; }

    // A tile of the same map, or null.
    Tile* MyTile = nullptr;
    // Only used cells take part in the tests.
    bool isUsed = false;
    // MyTile's index in the map's tiles; -1 for none.
    std::int32_t myTileIndex = -1;
};

} // namespace Collision2D
