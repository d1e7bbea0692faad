// Each track driven from its start to its finish on the real game, with the
// generated ground, resources and medal file, by its scripted drive: every
// checkpoint collected, no restart, gold, and the same run the second time.
#include "tests/game/race/drives/DriveRunner.h"
#include "tests/game/race/drives/Drives.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>

namespace Drives {

// Names the track where a test lists its parameter.
void PrintTo(const Drive& drive, std::ostream* out)
{
    *out << "track " << drive.track;
}

} // namespace Drives

namespace {

// Where the ghost waits while it has no run to show.
constexpr float kHiddenGhostX = 0.0f;
constexpr float kHiddenGhostY = -10000.0f;

class TrackDrive : public ::testing::TestWithParam<Drives::Drive>
{
};

TEST_P(TrackDrive, ReachesTheFinishWithGoldAndDrivesTheSameAgainBesideItsGhost)
{
    const Drives::Drive& drive = GetParam();
    Drives::DriveRunner runner(drive.track);
    const Drives::Outcome first = runner.Run(drive.steps);
    ASSERT_EQ(first.failure, "");
    std::cout << "track " << drive.track << " finishing time: " << first.finishTime << " ms\n";
    RecordProperty("finishing_time_ms", first.finishTime);
    EXPECT_TRUE(first.gold);
    // The race's time is its updates' from the start, in whole milliseconds
    // as the best time stores it; the run's last update is the finish's.
    const auto raceUpdates = static_cast<std::int32_t>(first.updateKeys.size()) - KelTest::UpdatesIn(3.0);
    EXPECT_EQ(first.finishTime, raceUpdates * 1000 / 60);
    EXPECT_EQ(first.bestTime, first.finishTime);
    const std::filesystem::path ghostFile = std::filesystem::path(runner.Fixture().Harness().Folder().Path()) /
                                            "Saves" / "Playback" /
                                            ("playback" + std::to_string(drive.track) + ".bin");
    EXPECT_TRUE(std::filesystem::exists(ghostFile));

    // A second attempt in the same folder races the ghost of the first.
    runner.Rebuild();
    const Drives::Outcome second = runner.Run(drive.steps);
    ASSERT_EQ(second.failure, "");
    EXPECT_EQ(second.finishTime, first.finishTime);
    EXPECT_EQ(second.pose, first.pose);
    EXPECT_FALSE(second.ghostX == kHiddenGhostX && second.ghostY == kHiddenGhostY);
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackDrive, ::testing::ValuesIn(Drives::kDrives),
                         [](const ::testing::TestParamInfo<Drives::Drive>& info) {
                             return "Track" + std::to_string(info.param.track);
                         });

} // namespace
