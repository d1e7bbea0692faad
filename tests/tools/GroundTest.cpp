// The generated ground of the ten tracks: where its segments lie and face,
// what the cars start on, what the moving bodies sweep through, and the
// override files that are the only hand-made part.
#include "game/data/generated/CollisionActors.h"
#include "tools/groundgen/Ground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using GroundGen::GroundSegment;
using GroundGen::Point;
using GroundGen::Segment;

struct TrackCase
{
    std::uint32_t level;
    Point origin;
    double width;
    double height;
    std::size_t unclipped;
    double fallDepth;
};

// clang-format off
constexpr TrackCase kTracks[] = {
    {2,  {-400, -10037}, 7517, 11773, 80, 1000},
    {3,  {-2072, -10037}, 2910, 10999, 56, 600},
    {4,  {-400, -10099}, 9661, 10999, 60, 1000},
    {5,  {-2280, -10099}, 2925, 10999, 52, 1000},
    {6,  {-1055, -9202}, 3850, 10881, 68, 150},
    {7,  {-400, -9482}, 3953, 10943, 84, 700},
    {8,  {-3893, -9526}, 4426, 10999, 84, 1000},
    {9,  {-400, -10037}, 8039, 11261, 84, 600},
    {10, {-400, -10037}, 7310, 11189, 24, 1000},
    {11, {-3541, -10037}, 10288, 11189, 222, 1000},
};
// clang-format on

GroundGen::Overrides OverridesOf(std::uint32_t level)
{
    return GroundGen::ReadOverrides(KEL_GROUNDGEN_OVERRIDES, level);
}

double Cross(Point a, Point b, Point c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

Point Middle(const Segment& s)
{
    return {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
}

// The left normal dotted with the way from the segment's middle to p.
double Facing(const Segment& s, Point p)
{
    const Point m = Middle(s);
    return -(s.b.y - s.a.y) * (p.x - m.x) + (s.b.x - s.a.x) * (p.y - m.y);
}

double DistanceToSegment(Point p, const Segment& s)
{
    const double dx = s.b.x - s.a.x;
    const double dy = s.b.y - s.a.y;
    const double t = std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(s.a.x + t * dx - p.x, s.a.y + t * dy - p.y);
}

// Strictly inside a convex polygon wound with its inside on each edge's right.
bool StrictlyInside(Point p, const std::vector<Point>& polygon)
{
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        if (Cross(polygon[i], polygon[(i + 1) % polygon.size()], p) > -1e-6)
            return false;
    }
    return true;
}

bool StrictlyInside(Point p, const GroundGen::Piece& piece)
{
    return StrictlyInside(p, std::vector<Point>(std::begin(piece.corners), std::end(piece.corners)));
}

const LevelDef& Level(std::uint32_t index)
{
    return *kLevels[index];
}

TEST(Ground, EveryTrackLiesInItsPartitionFacesOutAndCoversItsTopFaces)
{
    for (const TrackCase& track : kTracks) {
        SCOPED_TRACE(Level(track.level).name);
        const GroundGen::Overrides overrides = OverridesOf(track.level);
        const std::vector<GroundGen::Piece> pieces = GroundGen::PiecesOf(Level(track.level));
        const std::vector<Segment> arc = GroundGen::LoopArcs(Level(track.level), "CURVE_BLANK");
        EXPECT_EQ(pieces.size() * 4 + arc.size(), track.unclipped);

        const std::vector<GroundSegment> ground = GroundGen::GroundOf(Level(track.level), overrides);
        Point arcMiddle{};
        for (const Segment& s : arc)
            arcMiddle = {arcMiddle.x + s.a.x / double(arc.size()), arcMiddle.y + s.a.y / double(arc.size())};

        std::set<std::tuple<float, float, float, float>> seen;
        for (const GroundSegment& entry : ground) {
            const Segment& s = entry.segment;
            for (const Point p : {s.a, s.b}) {
                EXPECT_GE(p.x, track.origin.x);
                EXPECT_LE(p.x, track.origin.x + track.width);
                EXPECT_GE(p.y, track.origin.y);
                EXPECT_LE(p.y, track.origin.y + track.height);
            }
            EXPECT_GE(std::hypot(s.b.x - s.a.x, s.b.y - s.a.y), 0.5);
            EXPECT_TRUE(seen.emplace(float(s.a.x), float(s.a.y), float(s.b.x), float(s.b.y)).second)
                << "duplicate at " << s.a.x << "," << s.a.y;
            if (entry.source == GroundGen::Source::Piece) {
                EXPECT_LT(Facing(s, pieces[entry.piece].centre), 0.0) << "faces into its piece at " << s.a.x;
            }
            if (entry.source == GroundGen::Source::Arc) {
                EXPECT_GT(Facing(s, arcMiddle), 0.0) << "arc faces its convex side at " << s.a.x;
            }
        }

        for (const GroundGen::Piece& piece : pieces) {
            const bool skipped = std::ranges::count(overrides.skipped, piece.creation) > 0;
            const bool covered = std::ranges::any_of(pieces, [&](const GroundGen::Piece& other) {
                return &other != &piece && StrictlyInside(piece.topMiddle, other);
            });
            if (skipped || covered)
                continue;
            EXPECT_TRUE(std::ranges::any_of(ground, [&](const GroundSegment& entry) {
                return DistanceToSegment(piece.topMiddle, entry.segment) < 0.01;
            })) << "top face of creation " << piece.creation << " is not ground";
        }
    }
}

// The ground the override files add, by a point on the side the car meets
// it from: every added segment within reach of the point faces it.
struct AddedGround
{
    std::uint32_t level;
    Point carSide;
    double reach;
};

// clang-format off
constexpr AddedGround kAddedGround[] = {
    // The floor before the pit: its top from above, its underside from below.
    {4,  {5160, -300}, 100},
    {4,  {5160, -500}, 100},
    // The faces towards the swinging ramp of the wall before it and of the
    // end tower, both laid below the course they close.
    {9,  {6400, 0}, 30},
    {9,  {7100, 0}, 30},
    // The quarter pipe left of the start, from its centre; the ramp before
    // the wall, the ledge before the window, the ramp to the first shaft,
    // the bridge beyond it and the valley before the fifth pad from above.
    {11, {-500, 94}, 241},
    {11, {245, 900}, 120},
    {11, {190, 560}, 60},
    {11, {795, 830}, 80},
    {11, {1240, 700}, 60},
    {11, {2480, 380}, 80},
    {11, {2690, 300}, 80},
    // The lower channel's floor, lowered at its crest, from above.
    {11, {2340, -200}, 250},
    // The slope under the slot from above, the kicker from its centre.
    {11, {1470, 250}, 110},
    {11, {1205, 218}, 181},
};
// clang-format on

TEST(Ground, AddedSegmentsFaceTheCarAndAreWrittenInZGroupZeroWithUserIdZero)
{
    for (const TrackCase& track : kTracks) {
        SCOPED_TRACE(Level(track.level).name);
        const GroundGen::Overrides overrides = OverridesOf(track.level);
        for (const Segment& s : overrides.added) {
            const auto* side = std::ranges::find_if(kAddedGround, [&](const AddedGround& added) {
                return added.level == track.level && DistanceToSegment(added.carSide, s) <= added.reach;
            });
            ASSERT_NE(side, std::end(kAddedGround)) << "no car side for the segment at " << s.a.x << "," << s.a.y;
            EXPECT_GT(Facing(s, side->carSide), 0.0) << "faces away from the car at " << s.a.x << "," << s.a.y;
        }
        // The additions are the file's last records.
        std::istringstream text(GroundGen::CollisionFileText(GroundGen::GroundOf(Level(track.level), overrides)));
        std::string token;
        std::size_t count = 0;
        text >> token >> count;
        std::vector<std::string> records(count);
        for (std::string& record : records)
            text >> record;
        ASSERT_GE(records.size(), overrides.added.size());
        for (std::size_t i = 0; i < overrides.added.size(); ++i) {
            const std::string& record = records[records.size() - overrides.added.size() + i];
            EXPECT_TRUE(record.ends_with(",0,0")) << record;
            float ax = 0.0f;
            float ay = 0.0f;
            ASSERT_EQ(std::sscanf(record.c_str(), "%f,%f", &ax, &ay), 2) << record;
            EXPECT_EQ(ax, static_cast<float>(overrides.added[i].a.x)) << record;
            EXPECT_EQ(ay, static_cast<float>(overrides.added[i].a.y)) << record;
        }
    }
}

TEST(Ground, BelowEveryWheelTheFirstUpwardFaceIsWithinTheFallDepth)
{
    for (const TrackCase& track : kTracks) {
        SCOPED_TRACE(Level(track.level).name);
        std::vector<GroundSegment> ground = GroundGen::GroundOf(Level(track.level), OverridesOf(track.level));
        // A car may start inside a loop, which is solid through its own actor.
        for (const Segment& arc : GroundGen::LoopArcs(Level(track.level), "CURVE_IN"))
            ground.push_back({arc, GroundGen::Source::Arc, 0});
        int wheels = 0;
        for (const ObjectDef& row : Level(track.level).objects) {
            if (row.cls != ObjectClass::Wheel)
                continue;
            ++wheels;
            double highest = -1e9;
            for (const GroundSegment& entry : ground) {
                const Segment& s = entry.segment;
                const double dx = s.b.x - s.a.x;
                // An upward left normal needs the segment to run towards +x.
                if (dx <= 0.0 || row.x < s.a.x || row.x > s.b.x)
                    continue;
                const double y = s.a.y + (row.x - s.a.x) / dx * (s.b.y - s.a.y);
                if (y < row.y)
                    highest = std::max(highest, y);
            }
            EXPECT_GT(-highest, 28.0) << "wheel at x " << row.x;
            EXPECT_LT(-highest, track.fallDepth) << "wheel at x " << row.x;
        }
        EXPECT_EQ(wheels, 2);
    }
}

// The tenth track's ball carries the car along the lower channel from where
// it starts to the pit below the flag, under the checkpoints hanging over the
// channel. It meets checkpoints as solid, so wherever it rests on the
// channel's floor it must stay clear of their boxes.
TEST(Ground, TheBallRollsUnderTheCheckpointsOverTheLowerChannel)
{
    const LevelDef& level = Level(11);
    const std::vector<GroundSegment> ground = GroundGen::GroundOf(level, OverridesOf(11));
    const auto actor = [](const char* image) {
        return kCollisionActors[static_cast<std::size_t>(SlotOfImage(image))].shape;
    };
    const double radius = actor("bigBall").radius;
    const ActorRectangle box = actor("CAPTUREPOINT").box;
    // The channel's floor: the upward faces below its checkpoints.
    constexpr double kFloorBelow = -350.0;
    constexpr double kPitRim = 544.0;
    const auto ball =
        std::ranges::find_if(level.objects, [](const ObjectDef& row) { return row.name == std::string_view("ball"); });
    ASSERT_NE(ball, level.objects.end());
    std::vector<Point> floor;
    for (const GroundSegment& entry : ground) {
        const Segment& s = entry.segment;
        if (s.b.x <= s.a.x || std::max(s.a.y, s.b.y) > kFloorBelow)
            continue;
        const int steps = static_cast<int>(std::hypot(s.b.x - s.a.x, s.b.y - s.a.y)) + 1;
        for (int i = 0; i <= steps; ++i)
            floor.push_back({s.a.x + (s.b.x - s.a.x) * i / steps, s.a.y + (s.b.y - s.a.y) * i / steps});
    }
    std::vector<const ObjectDef*> checkPoints;
    for (const ObjectDef& row : level.objects) {
        if (row.cls == ObjectClass::CheckPoint)
            checkPoints.push_back(&row);
    }
    ASSERT_EQ(checkPoints.size(), 20u);
    for (double x = kPitRim; x <= ball->x; x += 2.0) {
        // Where the ball rests at x: the highest centre a floor point allows.
        double y = -1e9;
        for (const Point p : floor) {
            if (std::abs(p.x - x) < radius)
                y = std::max(y, p.y + std::sqrt(radius * radius - (p.x - x) * (p.x - x)));
        }
        for (const ObjectDef* row : checkPoints) {
            const double dx = std::max({row->x + box.left - x, 0.0, x - row->x - box.right});
            const double dy = std::max({row->y + box.bottom - y, 0.0, y - row->y - box.top});
            EXPECT_GT(std::hypot(dx, dy), radius + 1.0)
                << "checkpoint (" << row->x << ", " << row->y << "), ball at x " << x;
        }
    }
}

// The actor box of a sprite row at a pose, as a polygon with its inside on
// each edge's right.
std::vector<Point> BoxAt(const ObjectDef& row, double x, double y, double degrees)
{
    const ActorRectangle box = kCollisionActors[static_cast<std::size_t>(SlotOfImage(row.resource))].shape.box;
    const double c = std::cos(degrees * 3.14159265358979323846 / 180.0);
    const double s = std::sin(degrees * 3.14159265358979323846 / 180.0);
    std::vector<Point> corners;
    for (const auto& [px, py] : {std::pair{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom},
                                {box.left, box.bottom}}) {
        const double lx = row.sx * px - row.cx;
        const double ly = row.sy * py - row.cy;
        corners.push_back({x + c * lx - s * ly, y + s * lx + c * ly});
    }
    return corners;
}

bool Crosses(const Segment& s, const std::vector<Point>& polygon)
{
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        if (StrictlyInside({s.a.x + t * (s.b.x - s.a.x), s.a.y + t * (s.b.y - s.a.y)}, polygon))
            return true;
    }
    return false;
}

struct Mover
{
    std::uint32_t level;
    const char* name;
    // On the elevator's axis, or turning angles in degrees from the row's.
    double from;
    double to;
    enum Kind { Vertical, Horizontal, Turning } kind;
};

// clang-format off
constexpr Mover kMovers[] = {
    {3, "elevator", 200, 870, Mover::Vertical},
    {4, "elevator", 6859, 7584, Mover::Horizontal},
    {6, "elevator", 194, 1600, Mover::Vertical},
    {9, "elevator1", 350, 800, Mover::Vertical},
    {9, "elevator2", 350, 800, Mover::Vertical},
    {9, "elevator3", 350, 800, Mover::Vertical},
    {11, "elevator", 650, 900, Mover::Vertical},
    {11, "elevator2", 650, 900, Mover::Vertical},
};
// clang-format on

// The elevators between their limits (from where they start), the turning
// platforms through a full circle, the ramp from 0 to 70 degrees, and every
// other mass-0 body where it rests: the static segments they would cut.
TEST(Ground, MoverReport)
{
    int entries = 0;
    for (const TrackCase& track : kTracks) {
        const LevelDef& level = Level(track.level);
        const std::vector<GroundSegment> ground = GroundGen::GroundOf(level, OverridesOf(track.level));
        for (const ObjectDef& row : level.objects) {
            const int slot = SlotOfImage(row.resource);
            if (!row.physical || row.mass != 0.0f || slot < 0 ||
                kCollisionActors[static_cast<std::size_t>(slot)].shape.kind != ActorShapeKind::Box)
                continue;
            std::vector<std::vector<Point>> poses;
            const std::string name = row.name;
            const auto* mover = std::ranges::find_if(kMovers, [&](const Mover& m) {
                return m.level == track.level && name == m.name;
            });
            const bool nineElevator = track.level == 10 && row.cls == ObjectClass::Elevator;
            if (mover != std::end(kMovers) || nineElevator) {
                const bool horizontal = mover != std::end(kMovers) && mover->kind == Mover::Horizontal;
                const double start = horizontal ? row.x : row.y;
                const double lower = std::min(nineElevator ? -400.0 : mover->from, start);
                const double upper = std::max(nineElevator ? 400.0 : mover->to, start);
                for (double at = lower; at <= upper + 1e-9; at += std::min(5.0, upper - lower + 1.0))
                    poses.push_back(horizontal ? BoxAt(row, at, row.y, row.rot) : BoxAt(row, row.x, at, row.rot));
            } else if (row.cls == ObjectClass::RotatingPlatform) {
                for (int degrees = 0; degrees < 360; degrees += 2)
                    poses.push_back(BoxAt(row, row.x, row.y, row.rot + degrees));
            } else if (row.cls == ObjectClass::RotatingRamp) {
                for (int degrees = 0; degrees <= 70; degrees += 2)
                    poses.push_back(BoxAt(row, row.x, row.y, degrees));
            } else {
                poses.push_back(BoxAt(row, row.x, row.y, row.rot));
            }
            for (const GroundSegment& entry : ground) {
                if (std::ranges::any_of(poses, [&](const auto& pose) { return Crosses(entry.segment, pose); })) {
                    ++entries;
                    std::printf("%s %s (%g, %g) crosses (%g, %g)-(%g, %g)\n", level.name, row.name, double(row.x),
                                double(row.y), entry.segment.a.x, entry.segment.a.y, entry.segment.b.x,
                                entry.segment.b.y);
                }
            }
        }
    }
    std::printf("%d mover entries\n", entries);
}

TEST(Ground, TwoRunsWriteTheSameBytes)
{
    const fs::path root = fs::temp_directory_path() / ("groundgen-" + std::to_string(::getpid()));
    for (const char* run : {"a", "b"})
        GroundGen::WriteCollisionFiles(root / run, KEL_GROUNDGEN_OVERRIDES);
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "a" / "Resources" / "Layers Collisions")) {
        const auto read = [](const fs::path& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string first = read(entry.path());
        EXPECT_EQ(first, read(root / "b" / "Resources" / "Layers Collisions" / entry.path().filename()));
        ++files;
    }
    EXPECT_EQ(files, 39);
    fs::remove_all(root);
}

// Two pieces crossing in an L and a mirrored one: joints lose their inner
// walls and a mirrored piece still faces out.
TEST(Ground, JointsAreClippedAndMirroredPiecesFaceOut)
{
    const ObjectDef rows[] = {
        {.name = "floor", .resource = "LINE"},
        {.name = "wall", .resource = "SHORT_LINE", .x = 100.0f, .y = 65.0f, .rot = 90.0f},
        {.name = "mirror", .resource = "SHORT_LINE", .x = 1000.0f, .sx = -1.0f},
    };
    const LevelDef level{99, "test", rows, {}};
    const std::vector<GroundGen::Piece> pieces = GroundGen::PiecesOf(level);
    const std::vector<GroundSegment> ground = GroundGen::GroundOf(level, {});
    for (const GroundSegment& entry : ground) {
        EXPECT_LT(Facing(entry.segment, pieces[entry.piece].centre), 0.0);
        for (const GroundGen::Piece& other : pieces) {
            if (&other != &pieces[entry.piece]) {
                EXPECT_FALSE(StrictlyInside(Middle(entry.segment), other));
            }
        }
    }
    // The floor's top is cut in two where the wall stands on it; the wall's
    // sides lose their ends inside the floor.
    EXPECT_EQ(std::ranges::count_if(ground, [](const auto& e) { return e.piece == 0; }), 5);
    EXPECT_EQ(std::ranges::count_if(ground, [](const auto& e) { return e.piece == 2; }), 4);
    EXPECT_EQ(GroundGen::GroundOf(level, {{1}, {}}).size(), 4u + 4u);
    EXPECT_THROW(GroundGen::GroundOf(level, {{2, 9}, {}}), std::runtime_error);
}

TEST(Ground, OverrideLinesNeedAReasonAndAKnownForm)
{
    const GroundGen::Overrides parsed =
        GroundGen::ParseOverrides("# the gap under the tower\nskip 12\n\n# a lip\r\nsegment 1,2.5,-3,4\n", "f");
    EXPECT_EQ(parsed.skipped, std::vector<std::uint32_t>{12});
    ASSERT_EQ(parsed.added.size(), 1u);
    EXPECT_EQ(parsed.added[0].a.y, 2.5);
    EXPECT_EQ(parsed.added[0].b.x, -3.0);
    for (const char* bad : {"skip 12\n", "# why\nskip 0\n", "# why\nskip 1.5\n", "# why\nsegment 1,2,3\n",
                            "# why\nsegment 1,2,3,nan\n", "# why\nmove 3\n", "# why\n\nskip 3\n",
                            "# why\nskip 3\nskip 4\n"}) {
        try {
            GroundGen::ParseOverrides(bad, "level2_layer1.txt");
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("level2_layer1.txt:")) << error.what();
        }
    }
}

} // namespace
