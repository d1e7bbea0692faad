// Parses a tile-map text file from arbitrary bytes. A map loaded from what
// the parser accepts must run a frame and come back the same through its
// stream record.
#include "collision/TileMap.h"
#include "collision/TileMapParser.h"
#include "tests/fuzz/StableRecord.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Collision2D::TileMapContent content;
    if (!Collision2D::ParseTileMap(std::string_view(reinterpret_cast<const char*>(data), size), content))
        return 0;
    Collision2D::TileMap map;
    map.Load(std::move(content));
    map.SetBoundingRectangle(Collision2D::KelRect(100, 0, 100, 0));
    map.Update(0.25f);
    Collision2D::TileMap reread;
    KelFuzz::RequireStableRecord(map, reread);
    return 0;
}
