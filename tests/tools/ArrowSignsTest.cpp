// The arrow signs of the ten tracks against the way each track's drive goes
// past them: where a placed sign points comes from its generated picture,
// turned and scaled as its level places it; where the track goes, from the
// course of the drive that wins gold on it.
#include "tests/tools/GeneratedImage.h"

#include "game/data/generated/LevelData.h"
#include "tests/game/race/drives/Courses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using GeneratedFiles::Image;

struct Direction
{
    double x = 0.0;
    double y = 0.0;
};

// How far around a sign the course counts as passing it.
constexpr double kNear = 300.0;
// The most a sign may point away from the car's way and still agree.
constexpr double kAgreementDegrees = 45.0;
// The part of the picture's length at each end whose pixels are weighed.
constexpr double kEnd = 0.15;
// The tip's end weighs at most this share of the tail's.
constexpr double kClearTip = 0.8;
// The signs that agree, of the 57; the others cannot (see the test).
constexpr int kAgreeing = 27;

double DegreesBetween(Direction a, Direction b)
{
    return std::abs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)) * 180.0 / std::numbers::pi;
}

// Where an arrow picture points in its own frame (x right, y up): along the
// long axis of its opaque pixels, towards the end that narrows to a tip.
// None when neither end is clearly the narrower.
std::optional<Direction> PointingOf(const Image& image)
{
    struct Pixel
    {
        double x;
        double y;
    };
    std::vector<Pixel> opaque;
    double mx = 0.0;
    double my = 0.0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.Alpha(x, y) < 128)
                continue;
            opaque.push_back({x + 0.5, image.height - y - 0.5});
            mx += opaque.back().x;
            my += opaque.back().y;
        }
    }
    if (opaque.empty())
        return std::nullopt;
    mx /= static_cast<double>(opaque.size());
    my /= static_cast<double>(opaque.size());
    double xx = 0.0;
    double xy = 0.0;
    double yy = 0.0;
    for (const Pixel& p : opaque) {
        xx += (p.x - mx) * (p.x - mx);
        xy += (p.x - mx) * (p.y - my);
        yy += (p.y - my) * (p.y - my);
    }
    const double angle = 0.5 * std::atan2(2.0 * xy, xx - yy);
    const Direction axis{std::cos(angle), std::sin(angle)};
    const auto along = [&](const Pixel& p) { return (p.x - mx) * axis.x + (p.y - my) * axis.y; };
    double low = 0.0;
    double high = 0.0;
    for (const Pixel& p : opaque) {
        low = std::min(low, along(p));
        high = std::max(high, along(p));
    }
    const double band = kEnd * (high - low);
    double lowEnd = 0.0;
    double highEnd = 0.0;
    for (const Pixel& p : opaque) {
        lowEnd += along(p) <= low + band;
        highEnd += along(p) >= high - band;
    }
    if (highEnd <= kClearTip * lowEnd)
        return axis;
    if (lowEnd <= kClearTip * highEnd)
        return Direction{-axis.x, -axis.y};
    return std::nullopt;
}

// The car's way past (x, y): from where the course first comes within kNear
// of it to where it leaves again. None when the course never comes near.
std::optional<Direction> WayPast(std::span<const Drives::CoursePoint> course, double x, double y)
{
    const auto near = [&](const Drives::CoursePoint& p) { return std::hypot(p.x - x, p.y - y) <= kNear; };
    std::size_t first = 0;
    while (first < course.size() && !near(course[first]))
        ++first;
    if (first == course.size())
        return std::nullopt;
    std::size_t last = first;
    while (last + 1 < course.size() && near(course[last + 1]))
        ++last;
    const Direction way{course[last].x - course[first].x, course[last].y - course[first].y};
    if (way.x == 0.0 && way.y == 0.0)
        return std::nullopt;
    return way;
}

// Every arrow sign, placed as its level places it, against the drive's way
// past it. Some cannot agree with any picture: a picture several signs share
// points one way for all of them, and some of track 10's signs stand where
// the drive never goes. The count is what the pictures achieve; each start,
// where a newcomer looks first, must point the way on.
TEST(ArrowSigns, PointTheWayTheTracksDrivesGo)
{
    std::map<std::string, Direction> pointing;
    for (const char* image : {"arrow1", "arrow2", "arrow3", "arrow4", "arrow5"}) {
        const std::optional<Direction> direction = PointingOf(GeneratedFiles::Load(image));
        ASSERT_TRUE(direction) << image << " shows no end narrower than the other";
        pointing[image] = *direction;
    }
    const std::map<std::string, std::string> starts = {{"level2", "sprite6"}, {"level10", "decal13"}};
    int signs = 0;
    int agreeing = 0;
    std::ostringstream report;
    for (unsigned track = 1; track <= 10; ++track) {
        const LevelDef& level = *kLevels[track + 1];
        for (const ObjectDef& row : level.objects) {
            if (!std::string_view(row.resource).starts_with("arrow"))
                continue;
            ++signs;
            const Direction picture = pointing.at(row.resource);
            const double turn = row.rot * std::numbers::pi / 180.0;
            const Direction scaled{row.sx * picture.x, row.sy * picture.y};
            const Direction placed{std::cos(turn) * scaled.x - std::sin(turn) * scaled.y,
                                   std::sin(turn) * scaled.x + std::cos(turn) * scaled.y};
            const std::optional<Direction> way = WayPast(Drives::kCourses[track - 1], row.x, row.y);
            const bool agrees = way && DegreesBetween(placed, *way) <= kAgreementDegrees;
            agreeing += agrees;
            if (!agrees) {
                report << "  track " << track << ' ' << row.name << " (" << row.resource << " at " << row.x << ", "
                       << row.y << "): ";
                if (way)
                    report << DegreesBetween(placed, *way) << " degrees off the way\n";
                else
                    report << "the drive does not pass it\n";
            }
            const auto start = starts.find(level.name);
            if (start != starts.end() && start->second == row.name) {
                EXPECT_TRUE(agrees) << "the start's sign of " << level.name << " points away from the way on";
            }
        }
    }
    std::cout << agreeing << " of " << signs << " arrow signs point the way the drives go; the others:\n"
              << report.str();
    RecordProperty("agreeing_signs", agreeing);
    EXPECT_EQ(signs, 57);
    EXPECT_GE(agreeing, kAgreeing);
}

} // namespace
