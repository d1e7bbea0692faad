#pragma once

#include "collision/TileMap.h"
#include "collision/TileMapParser.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KelTest {

// Path of a fixture file under tests/collision/data.
inline std::string TileMapFixture(const std::string& name)
{
    std::string path = KEL_COLLISION_TEST_DATA "/";
    path += name;
    return path;
}

// Tile k of the content shows one frame: image k, id 10 + k.
inline Collision2D::TileMapContent TileMapLayout(std::int32_t columns, std::int32_t rows, std::int32_t dimension,
                                                 std::int32_t tileCount = 1)
{
    Collision2D::TileMapContent content;
    content.columns = columns;
    content.rows = rows;
    content.dimension = dimension;
    for (std::int32_t k = 0; k < tileCount; ++k) {
        Collision2D::Tile tile;
        tile.frames.push_back({k, 1.0f, static_cast<std::uint8_t>(10 + k)});
        tile.isActivated = true;
        content.tiles.push_back(tile);
    }
    return content;
}

// A loaded map at the origin whose bounding rectangle covers its grid, with
// the given cells used.
inline std::unique_ptr<Collision2D::TileMap> MakeTileMap(Collision2D::TileMapContent content)
{
    auto map = std::make_unique<Collision2D::TileMap>();
    const float width = static_cast<float>(content.columns * content.dimension);
    const float height = static_cast<float>(content.rows * content.dimension);
    map->Load(std::move(content));
    map->SetBoundingRectangle(Collision2D::KelRect(height, 0.0f, width, 0.0f));
    map->Update(0.0f);
    return map;
}

// Every cell of the layout used, with tile 0.
inline Collision2D::TileMapContent AllCellsUsed(Collision2D::TileMapContent content)
{
    for (std::int32_t column = 0; column < content.columns; ++column) {
        for (std::int32_t row = 0; row < content.rows; ++row)
            content.usedCells.push_back({column, row, 0});
    }
    return content;
}

} // namespace KelTest
