#pragma once

#include "collision/Tile.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Collision2D {

// Bounds of a tile-map file's header: each of these sizes allocates before
// the file has shown any byte of what it counts.
inline constexpr std::int64_t kMaximumTileMapCells = 1048576;
inline constexpr std::int32_t kMaximumTileMapTiles = 65536;

struct TileMapCellEntry
{
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t tileIndex = 0;
};

// What a tile-map file describes.
struct TileMapContent
{
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    // Side of a square cell.
    std::int32_t dimension = 0;
    // Every tile with its frames, activated, on frame 0.
    std::vector<Tile> tiles;
    // The used cells, in file order; only entries inside the grid that name
    // one of the tiles.
    std::vector<TileMapCellEntry> usedCells;
};

// Parses a tile-map text file from its bytes, as text mode reads them (a '\r'
// right before a '\n' is dropped). False, with out unspecified, for any fault
// of structure: a field of more than 12 characters, a missing terminator, an
// early end, or a header value out of its bounds. A cell entry outside the
// grid or naming no tile is skipped and the rest still load.
bool ParseTileMap(std::string_view bytes, TileMapContent& out);

} // namespace Collision2D
