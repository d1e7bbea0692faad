#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/generated/LevelData.h"

// The static ground and walls of a track: every "LINE" and "SHORT_LINE" piece
// as a solid slab, joints between pieces clipped away, plus the arc of the
// blank loop picture, which has no shapes of its own.
namespace GroundGen
{

struct Point
{
    double x = 0.0;
    double y = 0.0;
};

// One-sided: the left normal (-dy, dx) faces the colliding side.
struct Segment
{
    Point a;
    Point b;
};

// A drawn piece placed in the world: corners clockwise (top-left, top-right,
// bottom-right, bottom-left of its own frame unless mirrored).
struct Piece
{
    std::uint32_t creation = 0;
    Point corners[4];
    Point centre;
    // The middle of its top face.
    Point topMiddle;
};

// What the checked-in override file of a level changes.
struct Overrides
{
    std::vector<std::uint32_t> skipped;
    std::vector<Segment> added;
};

// Where a generated segment comes from: a piece (its index in PiecesOf), the
// blank loop's arc, or an override line.
enum class Source : std::uint8_t
{
    Piece,
    Arc,
    Override,
};

struct GroundSegment
{
    Segment segment;
    Source source = Source::Piece;
    std::size_t piece = 0;
};

// Every "LINE" and "SHORT_LINE" row, whatever its collision setting.
std::vector<Piece> PiecesOf(const LevelDef& level);

// The piece's four edges wound so that each left normal points out of it.
std::vector<Segment> SlabEdges(const Piece& piece);

// The loop's arc placed by every row showing the picture: the blank loop's
// rows for the ground; the loops' own rows carry it in their actors.
std::vector<Segment> LoopArcs(const LevelDef& level, std::string_view picture);

// Reads an override file's text; throws std::runtime_error naming the file
// and the line it refuses.
Overrides ParseOverrides(std::string_view text, const std::string& fileName);

// The override file of a level's play layer in overridesDir; throws
// std::runtime_error when it cannot be read or refuses a line.
Overrides ReadOverrides(const std::filesystem::path& overridesDir, std::uint32_t level);

// The ground of a level after clipping, skips and additions, in file order.
std::vector<GroundSegment> GroundOf(const LevelDef& level, const Overrides& overrides);

// A collision file holding the segments and no circle.
std::string CollisionFileText(const std::vector<GroundSegment>& ground);

// The name "level<i>_layer<j>.txt".
std::string CollisionFileName(std::uint32_t level, int layer);

// Writes the 39 files under outputDir/Resources/Layers Collisions, reading
// each track's overrides from overridesDir; throws std::runtime_error.
void WriteCollisionFiles(const std::filesystem::path& outputDir, const std::filesystem::path& overridesDir);

} // namespace GroundGen
