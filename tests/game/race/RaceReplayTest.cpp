// A replay recorded in a race on the real tracks: played back from the saved
// race it repeats the recording bit for bit, because the race goes on from
// its saved state (started, clock, countdown, checkpoints); the same frames
// without their keys drive elsewhere.
#include "core/MemoryFile.h"
#include "framework/Game.h"
#include "framework/ReplayTape.h"
#include "framework/Sprite.h"
#include "game/common/GameUtilities.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/RaceObjects.h"
#include "platform/EngineKeyTable.h"
#include "tests/game/race/drives/DriveRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Frames of the recorded drive, and the countdown's updates before it.
constexpr int kDriveFrames = 300;
constexpr int kCountdownUpdates = 200;

Drives::Pose BodyPose()
{
    const auto* body = FindObjectByName<Kelvane::Sprite>(kCarBody);
    return {std::bit_cast<std::uint32_t>(body->GetPositionX()), std::bit_cast<std::uint32_t>(body->GetPositionY()),
            std::bit_cast<std::uint32_t>(body->GetRotationAngle())};
}

class RaceReplay : public ::testing::TestWithParam<unsigned>
{
protected:
    RaceReplay()
        : runner_(GetParam())
    {
    }

    KelTest::GameHarness& Harness() { return runner_.Fixture().Harness(); }
    Kelvane::Game& Game() { return runner_.Fixture().Game(); }
    std::string SavePath(const std::string& name) { return Harness().Folder().Path() + "/Saves/" + name; }

    // The body's pose after each of count frames.
    std::vector<Drives::Pose> Run(int count)
    {
        std::vector<Drives::Pose> poses;
        for (int frame = 0; frame < count; ++frame) {
            Harness().StepWithoutDrawing(1);
            poses.push_back(BodyPose());
        }
        return poses;
    }

    // Records "race": right held for half the frames, nothing for a sixth,
    // then left.
    std::vector<Drives::Pose> RecordDrive()
    {
        Game().ReplayRecordingStart("race");
        Harness().Hold(Input::EngineKey::kRight);
        std::vector<Drives::Pose> poses = Run(kDriveFrames / 2);
        Harness().Release(Input::EngineKey::kRight);
        const std::vector<Drives::Pose> still = Run(kDriveFrames / 6);
        Harness().Hold(Input::EngineKey::kLeft);
        const std::vector<Drives::Pose> back = Run(kDriveFrames - kDriveFrames / 2 - kDriveFrames / 6);
        Harness().Release(Input::EngineKey::kLeft);
        Game().ReplayRecordingStop();
        Harness().StepWithoutDrawing(1);
        poses.insert(poses.end(), still.begin(), still.end());
        poses.insert(poses.end(), back.begin(), back.end());
        return poses;
    }

    Drives::DriveRunner runner_;
};

TEST_P(RaceReplay, ADriveReplaysBitForBitAndWithoutItsKeysEndsElsewhere)
{
    // Through the countdown, at one update a frame.
    const Drives::Outcome countdown = runner_.Play(std::vector<Drives::Keys>(kCountdownUpdates, Drives::kNone), 1);
    ASSERT_EQ(countdown.failure, "");
    ASSERT_TRUE(CurrentRaceLevel()->IsStarted());
    const Drives::Pose start = BodyPose();
    const std::vector<Drives::Pose> recorded = RecordDrive();
    ASSERT_NE(recorded.back(), start);
    Harness().StepWithoutDrawing(20);

    Game().ReplayStart("race");
    const std::vector<Drives::Pose> played = Run(kDriveFrames);
    EXPECT_EQ(std::mismatch(played.begin(), played.end(), recorded.begin()).first - played.begin(), kDriveFrames)
        << "the first frame at which the replay leaves the recording";
    EXPECT_FALSE(Game().IsReplaying());

    // The same frames and times, without a key.
    std::ifstream in(SavePath("race_replayData"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    Kelvane::ReplayTape tape;
    ASSERT_TRUE(tape.Read(file));
    Kelvane::ReplayTape still;
    for (Kelvane::ReplayFrame frame; tape.TakeNext(frame);) {
        frame.keyboardChanged = false;
        frame.keys.clear();
        frame.keyRecords.clear();
        ASSERT_TRUE(still.Append(frame));
    }
    ASSERT_EQ(still.GetCount(), static_cast<std::uint32_t>(kDriveFrames));
    Core::MemoryFile stillBytes;
    still.Write(stillBytes);
    std::ofstream(SavePath("still_replayData"), std::ios::binary)
        .write(reinterpret_cast<const char*>(stillBytes.GetBuffer().GetData()), stillBytes.GetBuffer().GetSize());
    std::filesystem::copy_file(SavePath("race_gameSaved"), SavePath("still_gameSaved"));
    Harness().StepWithoutDrawing(1);
    Game().ReplayStart("still");
    EXPECT_NE(Run(kDriveFrames).back(), recorded.back());
}

INSTANTIATE_TEST_SUITE_P(Tracks, RaceReplay, ::testing::Values(1u, 3u, 7u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Track" + std::to_string(info.param);
                         });

} // namespace
