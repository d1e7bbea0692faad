/*
 * Builds the static collision ground of every track and writes it as text collision files.
 * PiecesOf turns each sprite row showing a table picture into a placed rectangle, SlabEdges walks
 * its four sides, and AppendClipped trims away the parts of each side lying strictly inside
 * another kept piece, so joints between touching pieces leave no inner walls. GroundOf drops the
 * pieces named by the override file's skip lines, then appends the placed loop arcs and the file's
 * added segments. WriteCollisionFiles runs this for the play layer of each track and writes the
 * other layers with no segments.
 */
#include "tools/groundgen/Ground.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "game/data/generated/CollisionActors.h"

namespace GroundGen
{
namespace
{

// Half extents of the drawn rectangles in their own frames.
struct PieceImage
{
    const char* name;
    double halfWidth;
    double halfHeight;
};

// Only rows whose resource matches one of these names become pieces; each rectangle spans plus or
// minus halfWidth by halfHeight around the image's own origin before placement.
constexpr PieceImage kPieceImages[] = {
    {"LINE", 241.0, 5.0},
    {"SHORT_LINE", 70.0, 10.0},
};

// Edges shorter than this after clipping are dropped.
constexpr double kShortestEdge = 0.5;
// How far inside another piece a point must be to count as strictly inside.
constexpr double kInsideMargin = 1e-6;

// Linear lookup by exact name; it returns null for any other resource, which PiecesOf treats as
// not a piece.
const PieceImage* PieceImageOf(std::string_view resource)
{
    for (const PieceImage& image : kPieceImages) {
        if (resource == image.name) {
            return &image;
        }
    }
    return nullptr;
}

// Maps image-frame points into the world for one level row; cosine and sine default to no turn and
// are overwritten by PlacementOf.
struct Placement
{
    Point position;
    Point centre;
    double cosine = 1.0;
    double sine = 0.0;
    double sx = 1.0;
    double sy = 1.0;

    // position + Rot(rotation) (S p - centre).
    Point Apply(Point p) const
    {
        // Scale first, then shift by the centre, then rotate and translate: with rotation 90
        // (cosine 0, sine 1), unit scale, centre (0, 0) and position (10, 0), the point (1, 0)
        // lands at (10, 1).
        const double x = sx * p.x - centre.x;
        const double y = sy * p.y - centre.y;
        return {position.x + cosine * x - sine * y, position.y + sine * x + cosine * y};
    }

    // Exactly one negative scale flips handedness; two negatives amount to a half turn and do not
    // mirror.
    bool Mirrors() const { return sx * sy < 0.0; }
};

Placement PlacementOf(const ObjectDef& row)
{
    Placement placement{{row.x, row.y}, {row.cx, row.cy}, 1.0, 0.0, row.sx, row.sy};
    // Quarter turns are exact, so axis-aligned pieces keep exact coordinates.
    const double quarterTurns = static_cast<double>(row.rot) / 90.0;
    // A whole number of quarter turns takes its cosine and sine from the table instead of std::cos
    // and std::sin.
    if (quarterTurns == std::floor(quarterTurns)) {
        constexpr std::array<std::array<double, 2>, 4> kQuarter = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
        // The double remainder maps negative turns into 0 to 3, since % keeps the sign of its left
        // operand: -90 gives -1, then 3, the same as 270; 450 gives 5, then 1.
        const auto index = static_cast<std::size_t>(((static_cast<long long>(quarterTurns) % 4) + 4) % 4);
        placement.cosine = kQuarter[index][0];
        placement.sine = kQuarter[index][1];
    } else {
        // Any other angle is converted from degrees, and the placed coordinates may carry
        // rounding.
        const double radians = static_cast<double>(row.rot) * std::numbers::pi / 180.0;
        placement.cosine = std::cos(radians);
        placement.sine = std::sin(radians);
    }
    return placement;
}

// Mirrored placements turn the winding, so each edge is walked backwards and
// the order reversed to keep the normals on the same side.
std::vector<Segment> Place(const Placement& placement, const std::vector<Segment>& local)
{
    std::vector<Segment> placed;
    placed.reserve(local.size());
    for (const Segment& edge : local) {
        placed.push_back({placement.Apply(edge.a), placement.Apply(edge.b)});
    }
    // Reversing the list and swapping each edge's ends keeps a connected chain connected, now
    // running from the old last point to the old first.
    if (placement.Mirrors()) {
        std::ranges::reverse(placed);
        for (Segment& edge : placed) {
            std::swap(edge.a, edge.b);
        }
    }
    return placed;
}

double Length(const Segment& s)
{
    return std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
}

Point At(const Segment& s, double t)
{
    return {s.a.x + t * (s.b.x - s.a.x), s.a.y + t * (s.b.y - s.a.y)};
}

// The open parameter interval of the segment strictly inside the piece;
// empty when lo >= hi.
std::pair<double, double> InsideInterval(const Segment& s, const Piece& piece)
{
    // Starts with the whole segment, t in [0, 1]; each slab edge can only shrink it from one end.
    double lo = 0.0;
    double hi = 1.0;
    for (const Segment& edge : SlabEdges(piece)) {
        // Outward unit normal of a slab edge: its left normal.
        const double length = Length(edge);
        const double nx = -(edge.b.y - edge.a.y) / length;
        const double ny = (edge.b.x - edge.a.x) / length;
        // Signed distance outside the edge at t: d0 + t * dd; inside needs it below -margin.
        const double d0 = nx * (s.a.x - edge.a.x) + ny * (s.a.y - edge.a.y) + kInsideMargin;
        const double dd = nx * (s.b.x - s.a.x) + ny * (s.b.y - s.a.y);
        // A segment parallel to this edge lies wholly on one side of it; outside, or on it within
        // the margin, means no part is strictly inside, so the empty interval (1, 0) is returned
        // at once.
        if (dd == 0.0) {
            if (d0 >= 0.0) {
                return {1.0, 0.0};
            }
            continue;
        }
        // Where the distance crosses -margin. For the square x in [-1, 1], its right edge (1, 1)
        // to (1, -1) has normal (1, 0); the segment (0, 0) to (4, 0) gives d0 = -1 + 1e-6 and dd =
        // 4, so t is just under 0.25 and hi drops to it.
        const double t = -d0 / dd;
        // Rising distance means the segment leaves through this edge, capping hi; falling distance
        // means it enters, raising lo.
        if (dd > 0.0) {
            hi = std::min(hi, t);
        } else {
            lo = std::max(lo, t);
        }
    }
    return {lo, hi};
}

// The parts of the edge outside every other piece.
void AppendClipped(const Segment& edge, std::size_t owner, const std::vector<Piece>& pieces,
                   const std::vector<bool>& used, std::vector<GroundSegment>& out)
{
    // Collects, from every other kept piece, the t range of this edge lying strictly inside it;
    // skipped pieces neither emit edges nor clip others.
    std::vector<std::pair<double, double>> removed;
    for (std::size_t other = 0; other < pieces.size(); ++other) {
        if (other == owner || !used[other]) {
            continue;
        }
        const auto interval = InsideInterval(edge, pieces[other]);
        if (interval.first < interval.second) {
            removed.push_back(interval);
        }
    }
    // Sorting by lo lets one sweep keep the gaps between the removed ranges.
    std::ranges::sort(removed);
    double start = 0.0;
    // Emits a kept part tagged with the owner's index in pieces; empty parts and parts shorter
    // than kShortestEdge world units are dropped.
    const auto keep = [&](double from, double to) {
        const Segment part{At(edge, from), At(edge, to)};
        if (to > from && Length(part) >= kShortestEdge) {
            out.push_back({part, Source::Piece, owner});
        }
    };
    // start = max(start, hi) merges overlapping ranges: removed (0.2, 0.4) and (0.3, 0.6) keep [0,
    // 0.2], jump to 0.6, then the final call keeps [0.6, 1].
    for (const auto& [lo, hi] : removed) {
        if (lo > start) {
            keep(start, lo);
        }
        start = std::max(start, hi);
    }
    keep(start, 1.0);
}

// Shortest fixed-notation decimal that reads back as the same float.
void AppendCoordinate(std::string& out, double value)
{
    // Narrows to float before formatting, so the text carries float precision only.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<float>(value),
                                      std::chars_format::fixed);
    out.append(buffer.data(), result.ptr);
}

double ParseNumber(std::string_view text, const std::string& where)
{
    // std::from_chars accepts no leading whitespace or plus sign and the whole text must be
    // consumed, so "skip  5" with two spaces fails; inf and nan parse but are refused as not
    // finite.
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
        throw std::runtime_error(where + ": not a number: " + std::string(text));
    }
    return value;
}

} // namespace

std::vector<Piece> PiecesOf(const LevelDef& level)
{
    std::vector<Piece> pieces;
    // Creation numbers are row + 1 in level.objects, counting every row including those that are
    // not pieces; override skip lines name pieces by this number.
    for (std::size_t row = 0; row < level.objects.size(); ++row) {
        const ObjectDef& object = level.objects[row];
        const PieceImage* image = PieceImageOf(object.resource);
        if (KindOf(object.cls) != ObjectKind::Sprite || image == nullptr) {
            continue;
        }
        const Placement placement = PlacementOf(object);
        const double w = image->halfWidth;
        const double h = image->halfHeight;
        // Corners go top-left, top-right, bottom-right, bottom-left in the image frame, clockwise
        // with y up, which puts the piece on each edge's right; centre and topMiddle are the
        // placed image origin and the middle of the top face.
        Piece piece{static_cast<std::uint32_t>(row + 1),
                    {placement.Apply({-w, h}), placement.Apply({w, h}), placement.Apply({w, -h}),
                     placement.Apply({-w, -h})},
                    placement.Apply({0.0, 0.0}),
                    placement.Apply({0.0, h})};
        // Swapping the second and fourth corners reverses the walk while keeping corner 0 first,
        // so SlabEdges needs no mirror case.
        if (placement.Mirrors()) {
            // A mirror turns the walk round: keep the piece on each edge's right.
            std::swap(piece.corners[1], piece.corners[3]);
        }
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<Segment> SlabEdges(const Piece& piece)
{
    // Unmirrored: top left to right, right top to bottom, bottom right to
    // left, left bottom to top; the piece lies on each edge's right.
    const Point* c = piece.corners;
    // Closing back to corner 0 gives four edges, and InsideInterval relies on the piece lying to
    // their right.
    return {{c[0], c[1]}, {c[1], c[2]}, {c[2], c[3]}, {c[3], c[0]}};
}

std::vector<Segment> LoopArcs(const LevelDef& level, std::string_view picture)
{
    // The arc's shape always comes from the chain of the collision actor in the slot of
    // "CURVE_IN", whatever picture is passed; each row showing picture gets a placed copy.
    const CollisionActorDef& loop = kCollisionActors[static_cast<std::size_t>(SlotOfImage("CURVE_IN"))];
    std::vector<Segment> local;
    // n chain points give n - 1 consecutive segments; fewer than two points give no arc.
    for (std::size_t i = 1; i < loop.shape.chain.size(); ++i) {
        const ActorPoint from = loop.shape.chain[i - 1];
        const ActorPoint to = loop.shape.chain[i];
        local.push_back({{from.x, from.y}, {to.x, to.y}});
    }
    std::vector<Segment> arcs;
    for (const ObjectDef& object : level.objects) {
        if (KindOf(object.cls) == ObjectKind::Sprite && std::string_view(object.resource) == picture) {
            const std::vector<Segment> placed = Place(PlacementOf(object), local);
            // Arcs follow the rows' order in level.objects.
            arcs.insert(arcs.end(), placed.begin(), placed.end());
        }
    }
    return arcs;
}

Overrides ParseOverrides(std::string_view text, const std::string& fileName)
{
    Overrides overrides;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Set by a '#' line and cleared by a blank line or after each override, so every override
    // needs its own comment line directly above it, possibly among several.
    bool explained = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Drops the carriage return of CRLF line ends so it does not reach the numbers or the
        // messages.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string where = fileName + ":" + std::to_string(number);
        // Only a '#' in the first column counts as a comment; an indented one is refused as not an
        // override.
        if (line.starts_with('#')) {
            explained = true;
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            explained = false;
            continue;
        }
        if (!explained) {
            throw std::runtime_error(where + ": no comment line says why: " + line);
        }
        explained = false;
        if (line.starts_with("skip ")) {
            const double creation = ParseNumber(std::string_view(line).substr(5), where);
            // Creation numbers must be whole and from 1 to 100000, so the cast below loses
            // nothing.
            if (creation < 1.0 || creation > 100000.0 || creation != std::floor(creation)) {
                throw std::runtime_error(where + ": not a creation number: " + line);
            }
            overrides.skipped.push_back(static_cast<std::uint32_t>(creation));
        } else if (line.starts_with("segment ")) {
            std::array<double, 4> values{};
            std::string_view rest = std::string_view(line).substr(8);
            for (std::size_t i = 0; i < values.size(); ++i) {
                // The first three values end at a comma and the fourth takes the rest of the line,
                // so "1,2,3,4,5" leaves "4,5" for ParseNumber to refuse.
                const std::size_t comma = i + 1 < values.size() ? rest.find(',') : rest.size();
                if (comma == std::string_view::npos) {
                    throw std::runtime_error(where + ": a segment needs x1,y1,x2,y2: " + line);
                }
                values[i] = ParseNumber(rest.substr(0, comma), where);
                // Capped at rest.size() because the fourth value's end is the end of the text, one
                // short of comma + 1.
                rest.remove_prefix(std::min(rest.size(), comma + 1));
            }
            overrides.added.push_back({{values[0], values[1]}, {values[2], values[3]}});
        } else {
            throw std::runtime_error(where + ": not an override: " + line);
        }
    }
    return overrides;
}

Overrides ReadOverrides(const std::filesystem::path& overridesDir, std::uint32_t level)
{
    // The override file shares its name with the level's layer-1 collision file: level 3 reads
    // "level3_layer1.txt".
    const std::string name = CollisionFileName(level, 1);
    std::ifstream in(overridesDir / name, std::ios::binary);
    // A missing file is an error, so every track that WriteCollisionFiles builds ground for needs
    // an override file, even one with no overrides.
    if (!in) {
        throw std::runtime_error("cannot read " + (overridesDir / name).string());
    }
    std::ostringstream content;
    content << in.rdbuf();
    return ParseOverrides(content.str(), name);
}

std::vector<GroundSegment> GroundOf(const LevelDef& level, const Overrides& overrides)
{
    const std::vector<Piece> pieces = PiecesOf(level);
    // All pieces start kept; a creation named twice is simply cleared twice.
    std::vector<bool> used(pieces.size(), true);
    for (const std::uint32_t creation : overrides.skipped) {
        const auto found = std::ranges::find(pieces, creation, &Piece::creation);
        // A skip whose number belongs to no piece, such as a row that is not a LINE or SHORT_LINE
        // sprite, stops generation.
        if (found == pieces.end()) {
            throw std::runtime_error(std::string(level.name) + ": skip " + std::to_string(creation) +
                                     " names no piece");
        }
        used[static_cast<std::size_t>(found - pieces.begin())] = false;
    }
    std::vector<GroundSegment> ground;
    // File order: each kept piece's clipped edges in piece order, then the arcs, then the added
    // segments, which are neither clipped nor clip anything.
    for (std::size_t owner = 0; owner < pieces.size(); ++owner) {
        if (!used[owner]) {
            continue;
        }
        for (const Segment& edge : SlabEdges(pieces[owner])) {
            AppendClipped(edge, owner, pieces, used, ground);
        }
    }
    for (const Segment& arc : LoopArcs(level, "CURVE_BLANK")) {
        // Arc and override entries carry piece 0, which means something only when source is
        // Source::Piece.
        ground.push_back({arc, Source::Arc, 0});
    }
    for (const Segment& added : overrides.added) {
        ground.push_back({added, Source::Override, 0});
    }
    return ground;
}

std::string CollisionFileText(const std::vector<GroundSegment>& ground)
{
    // Empty ground gives "Segments 0" and "Circles 0" lines only; a segment from (0, 0) to (10,
    // 2.5) becomes the line "0,0,10,2.5,0,0".
    std::string text = "Segments " + std::to_string(ground.size()) + "\n";
    for (const GroundSegment& entry : ground) {
        const Segment& s = entry.segment;
        for (const double value : {s.a.x, s.a.y, s.b.x, s.b.y}) {
            AppendCoordinate(text, value);
            text += ',';
        }
        // z group 0, user id 0.
        text += "0,0\n";
    }
    text += "Circles 0\n";
    return text;
}

std::string CollisionFileName(std::uint32_t level, int layer)
{
    return "level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt";
}

void WriteCollisionFiles(const std::filesystem::path& outputDir, const std::filesystem::path& overridesDir)
{
    const std::filesystem::path folder = outputDir / "Resources" / "Layers Collisions";
    std::filesystem::create_directories(folder);
    // Every level gets files for layers 0, 1 and 2; layers without ground still get a file holding
    // no segments.
    for (const LevelDef* level : kLevels) {
        for (int layer = 0; layer < 3; ++layer) {
            const std::string name = CollisionFileName(level->index, layer);
            std::vector<GroundSegment> ground;
            // Only the play layer of a track has ground.
            if (layer == 1 && level != &kLevelSplash && level != &kLevelMenu && level != &kLevelEndgame) {
                ground = GroundOf(*level, ReadOverrides(overridesDir, level->index));
            }
            // trunc replaces files from earlier runs; a failed open leaves the stream failed, so
            // the check after flush reports open and write failures alike.
            std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
            out << CollisionFileText(ground);
            if (!out.flush()) {
                throw std::runtime_error("cannot write " + (folder / name).string());
            }
        }
    }
}

} // namespace GroundGen
