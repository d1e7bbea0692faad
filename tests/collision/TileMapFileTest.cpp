/*
 * Tests how TileMap::ReadInformation and ParseTileMap turn tile map text into columns, rows, cell
 * size, tiles with animation frames and used cells. ExpectFixture checks a shared fixture file
 * field by field, both as written and with every line end turned into "\r\n". A failing load must
 * leave a map exactly as an earlier good load and the placement from Prepare left it. Out-of-grid
 * cell entries, number parsing and the file size limit each have a test of their own.
 */
#include "collision/TileMap.h"
#include "collision/TileMapParser.h"
#include "tests/collision/CollisionTestSupport.h"
#include "tests/collision/TileMapTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace Collision2D;

class TileMapFile : public KelTest::CollisionTest
{
protected:
    // Reads a whole file as raw bytes; binary mode keeps line ends as stored, which the CRLF
    // conversion below relies on.
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A map placed and set up by a script before it loads anything.
    static void Prepare(TileMap& map)
    {
        // Placement is set before any load, so the tests can check that a load, whether it
        // succeeds or fails, keeps it.
        map.SetBoundingRectangle(KelRect(5, 1, 4, 2));
        map.SetCenter({3, 4});
        map.SetPosition({10, 20});
        map.SetZCollision(9);
    }

    static void ExpectPrepared(const TileMap& map)
    {
        EXPECT_EQ(map.GetBoundingRectangle().top, 5.0f);
        EXPECT_EQ(map.GetBoundingRectangle().right, 4.0f);
        // The stored position is the one set minus the centre: (10 - 3, 20 - 4) = (7, 16).
        EXPECT_EQ(map.GetPosition(), Math::Vector2D(7, 16));
        EXPECT_EQ(map.GetCenter(), Math::Vector2D(3, 4));
        EXPECT_EQ(map.GetZCollision(), 9);
    }

    static void ExpectFixture(TileMap& map)
    {
        // 10 columns and 8 rows of 32-unit cells give a map 320 wide and 256 high.
        EXPECT_EQ(map.GetColumns(), 10);
        EXPECT_EQ(map.GetRows(), 8);
        EXPECT_EQ(map.GetDimension(), 32);
        EXPECT_EQ(map.GetWidth(), 320);
        EXPECT_EQ(map.GetHeight(), 256);
        ASSERT_EQ(map.GetTileCount(), 2);

        const Tile& first = *map.GetTile(0);
        ASSERT_EQ(first.GetFrameCount(), 2);
        EXPECT_EQ(first.frames[0].delay, 0.5f);
        EXPECT_EQ(first.frames[1].delay, 0.25f);
        EXPECT_EQ(first.frames[0].image, 7);
        EXPECT_EQ(first.frames[1].image, 8);
        // 300 keeps its low 8 bits.
        EXPECT_EQ(first.frames[0].id, 44);
        EXPECT_EQ(first.frames[1].id, 12);
        EXPECT_TRUE(first.isActivated);
        EXPECT_EQ(first.currentFrame, 0);
        const Tile& second = *map.GetTile(1);
        ASSERT_EQ(second.GetFrameCount(), 1);
        EXPECT_EQ(second.frames[0].image, 3);
        EXPECT_EQ(second.frames[0].id, 5);

        // Counting across the whole grid shows that no cell beyond the three listed ones is used.
        int used = 0;
        for (int column = 0; column < 10; ++column) {
            for (int row = 0; row < 8; ++row)
                used += map.GetCellUsed(column, row) ? 1 : 0;
        }
        EXPECT_EQ(used, 3);
        const struct
        {
            int column;
            int row;
            int tile;
        } listed[] = {{2, 3, 0}, {3, 3, 1}, {9, 7, 1}};
        for (const auto& entry : listed) {
            const Cell* cell = map.GetCell(entry.column, entry.row);
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(cell->isUsed);
            EXPECT_EQ(cell->myTileIndex, entry.tile);
            EXPECT_EQ(cell->MyTile, map.GetTile(entry.tile));
        }
        const Cell* unused = map.GetCell(0, 0);
        EXPECT_EQ(unused->MyTile, nullptr);
        EXPECT_EQ(unused->myTileIndex, -1);
        EXPECT_EQ(unused->Id(), 255);
    }
};

TEST_F(TileMapFile, FixtureLoadsWithLfAndCrLf)
{
    TileMap map;
    Prepare(map);
    ASSERT_TRUE(map.ReadInformation(KelTest::TileMapFixture("tilemap.txt")));
    ExpectFixture(map);
    ExpectPrepared(map);

    // The same file with "\r\n" line ends, reached through an engine path.
    KelTest::TemporaryFolder folder;
    std::string crlf;
    // Puts a '\r' before each '\n' and copies every other byte unchanged.
    for (char c : Contents(KelTest::TileMapFixture("tilemap.txt"))) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    folder.WriteFile("Maps/crlf.txt", crlf);
    TileMap fromCrLf;
    ASSERT_TRUE(fromCrLf.ReadInformation(folder.Path() + "\\Maps\\crlf.txt"));
    ExpectFixture(fromCrLf);
}

TEST_F(TileMapFile, MalformedFilesLeaveTheMapUnchanged)
{
    const char* malformed[] = {
        "tilemap_long_field.txt",     "tilemap_missing_terminator.txt", "tilemap_end_in_header.txt",
        "tilemap_end_in_tile.txt",    "tilemap_end_in_cells.txt",       "tilemap_zero_columns.txt",
        "tilemap_zero_rows.txt",      "tilemap_zero_dimension.txt",     "tilemap_negative_rows.txt",
        "tilemap_too_many_cells.txt", "tilemap_too_many_tiles.txt",     "tilemap_too_wide.txt",
        "tilemap_too_many_frames.txt", "tilemap_empty.txt",             "no_such_tilemap.txt",
    };
    // Each malformed name, including a file that does not exist, runs on a fresh map that first
    // loads the good fixture; the failed second load must keep that content and Prepare's
    // placement.
    for (const char* name : malformed) {
        SCOPED_TRACE(name);
        TileMap map;
        Prepare(map);
        ASSERT_TRUE(map.ReadInformation(KelTest::TileMapFixture("tilemap.txt")));
        EXPECT_FALSE(map.ReadInformation(KelTest::TileMapFixture(name)));
        ExpectFixture(map);
        ExpectPrepared(map);
    }
}

TEST_F(TileMapFile, CellEntriesOutsideTheGridOrTilesAreSkipped)
{
    TileMap map;
    // The bad-cells file still loads as a whole; its bad entries are dropped one at a time rather
    // than failing the file.
    ASSERT_TRUE(map.ReadInformation(KelTest::TileMapFixture("tilemap_bad_cells.txt")));
    int used = 0;
    for (int column = 0; column < 10; ++column) {
        for (int row = 0; row < 8; ++row)
            used += map.GetCellUsed(column, row) ? 1 : 0;
    }
    // Only the last entry, which also lacks its line end, names a cell of
    // the grid and one of the tiles.
    EXPECT_EQ(used, 1);
    EXPECT_EQ(map.GetCell(1, 2)->MyTile, map.GetTile(1));
}

TEST_F(TileMapFile, FieldsConvertAsDecimalConversionsDo)
{
    // Leading blanks, a sign, digits, the rest ignored; twelve characters is
    // the longest field.
    const std::string text = "C:  +3x\nR: 000000000002\nDim: 16\nTile Count: 1\n\nheading\nNbr: 3\n"
                             "Intervals: -0.5 1e60 abc\nImage Index: 99999999999 -7 z\nID: -1 256 2\n\n"
                             "Used Cells: 1\n( 2, 1,0 )";
    TileMapContent content;
    ASSERT_TRUE(ParseTileMap(text, content));
    EXPECT_EQ(content.columns, 3);
    EXPECT_EQ(content.rows, 2);
    EXPECT_EQ(content.dimension, 16);
    ASSERT_EQ(content.tiles.size(), 1u);
    const std::vector<TileFrame>& frames = content.tiles[0].frames;
    ASSERT_EQ(frames.size(), 3u);
    // Intervals parse as floats: 1e60 is beyond float range and comes out infinite, and text with
    // no number gives 0.
    EXPECT_EQ(frames[0].delay, -0.5f);
    EXPECT_TRUE(std::isinf(frames[1].delay));
    EXPECT_EQ(frames[2].delay, 0.0f);
    // Image indices saturate rather than wrap: 99999999999 comes out as 2147483647, the largest
    // int, and "z" gives 0.
    EXPECT_EQ(frames[0].image, 2147483647);
    EXPECT_EQ(frames[1].image, -7);
    EXPECT_EQ(frames[2].image, 0);
    // IDs keep their low 8 bits: -1 becomes 255 and 256 becomes 0.
    EXPECT_EQ(frames[0].id, 255);
    EXPECT_EQ(frames[1].id, 0);
    ASSERT_EQ(content.usedCells.size(), 1u);
    // The cell entry is read despite blanks inside its parentheses and after the commas.
    EXPECT_EQ(content.usedCells[0].column, 2);
    EXPECT_EQ(content.usedCells[0].row, 1);

    // A '\r' not followed by '\n' is an ordinary character.
    EXPECT_FALSE(ParseTileMap("C: 3\r\rR: 2\nDim: 16\nTile Count: 0\n\nUsed Cells: 0\n", content));
}

TEST_F(TileMapFile, FilesOverSixteenMebibytesAreRefused)
{
    KelTest::TemporaryFolder folder;
    const std::string fixture = Contents(KelTest::TileMapFixture("tilemap.txt"));
    std::string padded = fixture;
    // The fixture is padded with spaces to exactly kMaximumTileMapFileSize bytes, a size that must
    // still load; one more byte makes the refused file.
    padded.resize(static_cast<std::size_t>(kMaximumTileMapFileSize), ' ');
    folder.WriteFile("largest.txt", padded);
    padded += ' ';
    folder.WriteFile("too_large.txt", padded);
    TileMap map;
    EXPECT_TRUE(map.ReadInformation(folder.Path() + "/largest.txt"));
    TileMap refused;
    EXPECT_FALSE(refused.ReadInformation(folder.Path() + "/too_large.txt"));
    // The refused map stays as constructed, with no columns.
    EXPECT_EQ(refused.GetColumns(), 0);
}

} // namespace
