// The race at the frame rates a slower machine gives: drives through tracks
// 1, 3 and 8 at several drawn-frame times, looking at the game and changing
// keys once a drawn frame as a player does, finish with gold close to their
// time at 60 frames a second; the same keys for each update give the same
// run, and the same ghost, however the updates fall into drawn frames.
#include "tests/game/race/drives/DriveRunner.h"
#include "tests/game/race/drives/Drives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Drives::Keys;

// Each drive's finishing time at the game's own 60 frames a second, as the
// track drive test finds it (whole milliseconds).
struct TimeAtSixty
{
    unsigned track;
    std::int32_t milliseconds;
};
constexpr TimeAtSixty kTimesAtSixty[] = {{1, 14633}, {3, 23916}, {8, 33550}};
// How far a drive at another frame rate may finish from its time at 60: a
// key change can come one drawn frame later.
constexpr std::int32_t kToleranceMs = 50;

struct FrameRate
{
    const char* name;
    std::vector<double> frameTimes;
};

const FrameRate kFrameRates[] = {
    {"At60", {1000.0 / 60.0}},
    {"At40", {1000.0 / 40.0}},
    {"At25", {1000.0 / 25.0}},
    {"Alternating60And25", {1000.0 / 60.0, 1000.0 / 25.0}},
};

std::span<const Drives::Step> StepsOf(unsigned track)
{
    return std::find_if(std::begin(Drives::kDrives), std::end(Drives::kDrives),
                        [track](const Drives::Drive& drive) { return drive.track == track; })
        ->steps;
}

std::int32_t TimeAtSixtyOf(unsigned track)
{
    return std::find_if(std::begin(kTimesAtSixty), std::end(kTimesAtSixty),
                        [track](const TimeAtSixty& time) { return time.track == track; })
        ->milliseconds;
}

std::string GhostFile(Drives::DriveRunner& runner, unsigned track)
{
    const std::filesystem::path path = std::filesystem::path(runner.Fixture().Harness().Folder().Path()) / "Saves" /
                                       "Playback" / ("playback" + std::to_string(track) + ".bin");
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One test per track and frame rate, so that they run side by side.
class DriveAtFrameRate : public ::testing::TestWithParam<std::tuple<unsigned, FrameRate>>
{
};

TEST_P(DriveAtFrameRate, FinishesWithGoldCloseToItsTimeAtSixty)
{
    const auto& [track, rate] = GetParam();
    Drives::DriveRunner runner(track, rate.frameTimes);
    const Drives::Outcome outcome = runner.Run(StepsOf(track));
    ASSERT_EQ(outcome.failure, "");
    std::cout << "track " << track << " " << rate.name << " finishing time: " << outcome.finishTime << " ms\n";
    EXPECT_TRUE(outcome.gold);
    if (rate.frameTimes.size() == 1 && rate.frameTimes.front() == Drives::kGameFrameTime)
        EXPECT_EQ(outcome.finishTime, TimeAtSixtyOf(track));
    else
        EXPECT_NEAR(outcome.finishTime, TimeAtSixtyOf(track), kToleranceMs);
}

std::string DriveName(const ::testing::TestParamInfo<std::tuple<unsigned, FrameRate>>& info)
{
    return "Track" + std::to_string(std::get<0>(info.param)) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Tracks, DriveAtFrameRate,
                         ::testing::Combine(::testing::Values(1u, 3u, 8u), ::testing::ValuesIn(kFrameRates)),
                         DriveName);

// The first track's drive at 25 frames a second, its keys then given update
// by update at 60: the same run, and the same ghost file.
TEST(FrameRateDrive, TheSameKeysForEachUpdateGiveTheSameGhostAt25And60)
{
    // One game at a time: each run's game goes before the next is built.
    Drives::Outcome drive;
    std::string ghost;
    {
        Drives::DriveRunner atTwentyFive(1, {1000.0 / 25.0});
        drive = atTwentyFive.Run(Drives::kTrack1Steps);
        ghost = GhostFile(atTwentyFive, 1);
    }
    ASSERT_EQ(drive.failure, "");
    ASSERT_TRUE(drive.gold);
    // Frames of two and three updates.
    EXPECT_LT(drive.frames * 2, static_cast<int>(drive.updateKeys.size()));
    EXPECT_GT(ghost.size(), 4u);

    Drives::DriveRunner atSixty(1);
    const Drives::Outcome replayed = atSixty.Play(drive.updateKeys, 1);
    ASSERT_EQ(replayed.failure, "");
    EXPECT_EQ(replayed.frames, static_cast<int>(drive.updateKeys.size()));
    EXPECT_EQ(replayed.finishTime, drive.finishTime);
    EXPECT_EQ(replayed.pose, drive.pose);
    EXPECT_EQ(GhostFile(atSixty, 1), ghost);
}

// Keys for each update, changing only every twelve updates, which drawn
// frames of one to four updates all divide: the countdown, then a run along
// the flat start of the first track with a brake, a turn back and on again.
std::vector<Keys> GroupedKeys()
{
    const std::pair<Keys, int> blocks[] = {
        {Keys::kNone, 15}, {Keys::kRight, 12}, {Keys::kDown, 2},
        {Keys::kLeft, 3},  {Keys::kRight, 3},  {Keys::kNone, 2},
    };
    std::vector<Keys> keys;
    for (const auto& [held, count] : blocks)
        keys.insert(keys.end(), static_cast<std::size_t>(count) * 12, held);
    return keys;
}

// Frames of two, three and four updates each against frames of one, a CTest
// entry each.
class GroupedUpdates : public ::testing::TestWithParam<int>
{
};

TEST_P(GroupedUpdates, EndInThePoseOfOneUpdateAFrame)
{
    const std::vector<Keys> keys = GroupedKeys();
    Drives::Pose poses[2];
    const int groupings[] = {1, GetParam()};
    for (int i = 0; i < 2; ++i) {
        Drives::DriveRunner runner(1);
        const Drives::Outcome outcome = runner.Play(keys, groupings[i]);
        ASSERT_EQ(outcome.failure, "") << groupings[i];
        ASSERT_EQ(outcome.updateKeys, keys) << groupings[i];
        poses[i] = outcome.pose;
    }
    // The keys drove the car well away from its start at x 0.
    EXPECT_GT(std::bit_cast<float>(poses[0].x), 500.0f);
    EXPECT_EQ(poses[1], poses[0]);
}

INSTANTIATE_TEST_SUITE_P(FramesOf, GroupedUpdates, ::testing::Values(2, 3, 4));

} // namespace
