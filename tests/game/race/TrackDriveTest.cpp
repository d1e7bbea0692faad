// Each track driven from its start to its finish on the real game, with the
// generated ground, resources and medal file, by its scripted drive: every
// checkpoint collected, no restart, gold, and the same run the second time.
// The first run also records three replays, from rest and from two points
// where the car is moving, the first just past a checkpoint or on an
// elevator: each replay, and each of their saved states loaded and given the
// same keys, goes on as the run went, bit for bit.
#include "framework/Game.h"
#include "framework/Layer.h"
#include "game/common/GameUtilities.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/RaceObjects.h"
#include "game/race/Wheel.h"
#include "platform/Keyboard.h"
#include "tests/game/race/drives/DriveRunner.h"
#include "tests/game/race/drives/Drives.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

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

// The replay from rest ends by this update of the run, or just before the
// next one starts.
constexpr int kRestUpdates = 960;
// The next replay starts this many updates after the car first reached a
// checkpoint or rode an elevator, while the checkpoint fades or the car
// rides.
constexpr int kPastObjectUpdates = 10;
// The length of the replays of the moving car.
constexpr int kMovingUpdates = 300;
// How long each of the replays' saved states is driven after its load.
constexpr int kLoadedUpdates = 120;

// What a replay or a load brings back at every update, bit for bit: the pose
// of every object of the race, the distance of each layer (the zoom), the
// race's clock, its checkpoint count and whether it has started.
std::vector<std::uint32_t> RaceBits()
{
    std::vector<std::uint32_t> bits;
    const LevelScreenClass* race = CurrentRaceLevel();
    if (!race)
        return bits;
    std::vector<Kelvane::GameObject*> objects;
    race->GetAllGameObjects(objects);
    bits.reserve(objects.size() * 3 + race->GetLayersCount() + 3);
    for (const Kelvane::GameObject* object : objects) {
        for (const float value : {object->GetPositionX(), object->GetPositionY(), object->GetRotationAngle()})
            bits.push_back(std::bit_cast<std::uint32_t>(value));
    }
    for (unsigned i = 0; i < race->GetLayersCount(); ++i)
        bits.push_back(std::bit_cast<std::uint32_t>(race->GetLayer(i)->GetZOrder()));
    bits.push_back(std::bit_cast<std::uint32_t>(race->GetTime()));
    bits.push_back(static_cast<std::uint32_t>(race->GetCollectedCheckPoints()));
    bits.push_back(race->IsStarted() ? 1u : 0u);
    return bits;
}

// Where two takes of RaceBits part: the object, the layer or the race value.
std::string FirstDifference(const std::vector<std::uint32_t>& seen, const std::vector<std::uint32_t>& recorded)
{
    if (seen.size() != recorded.size())
        return std::to_string(seen.size()) + " values against " + std::to_string(recorded.size());
    const auto index = static_cast<std::size_t>(std::mismatch(seen.begin(), seen.end(), recorded.begin()).first -
                                                seen.begin());
    std::vector<Kelvane::GameObject*> objects;
    CurrentRaceLevel()->GetAllGameObjects(objects);
    constexpr const char* kPoseParts[] = {"x", "y", "angle"};
    if (index < objects.size() * 3)
        return "\"" + objects[index / 3]->GetName() + "\" " + kPoseParts[index % 3];
    const std::size_t rest = index - objects.size() * 3;
    constexpr const char* kRaceValues[] = {"clock", "checkpoints", "started"};
    const std::size_t layers = CurrentRaceLevel()->GetLayersCount();
    return rest < layers ? "layer " + std::to_string(rest) : std::string("race ") + kRaceValues[rest - layers];
}

bool RidesAnElevator()
{
    for (const char* name : {kCarWheelLeft, kCarWheelRight}) {
        const auto* wheel = FindObjectByName<Wheel>(name);
        if (wheel && wheel->GetMovementSM().GetCurrentStateName() == "PLATFORM")
            return true;
    }
    return false;
}

// A replay of the run: its state is the race after update `from`, and it
// holds the updates after it up to `to`.
struct Recording
{
    const char* name;
    int from = -1;
    int to = -1;
};

// Starts and stops the three replays as the run goes, and keeps the race
// after each of its updates that a replay or a load goes over (update n at
// index n - 1; the others are kept empty).
class DriveRecorder
{
public:
    explicit DriveRecorder(Kelvane::Game& game)
        : game_(game)
    {
    }

    // After update n of the run.
    void After(int n)
    {
        updates_.push_back(Compared(n) ? RaceBits() : std::vector<std::uint32_t>());
        const LevelScreenClass* race = CurrentRaceLevel();
        if (point_ < 0 && (race->GetCollectedCheckPoints() > 0 || RidesAnElevator()))
            point_ = n + kPastObjectUpdates;
        // A stop's write and the next start's save are both requests for the
        // next frame: a frame lies between them.
        if (n == 1)
            Start(0, n);
        else if (active_ == 0 && (n == kRestUpdates || n == point_ - 2))
            Stop(n);
        else if (n == point_)
            Start(1, n);
        else if (active_ > 0 && n == recordings_[active_].from + kMovingUpdates)
            Stop(n);
        else if (recordings_[2].from < 0 && recordings_[1].to >= 0 && n == recordings_[1].to + 2)
            Start(2, n);
    }

    // Stops the replay still recording at the finish and writes it.
    void Finish(Drives::DriveRunner& runner)
    {
        if (active_ < 0)
            return;
        Stop(static_cast<int>(updates_.size()));
        runner.Drive(Drives::kNone);
    }

    const std::array<Recording, 3>& Recordings() const { return recordings_; }
    // The race after update n.
    const std::vector<std::uint32_t>& Update(int n) const { return updates_[static_cast<std::size_t>(n - 1)]; }
    int UpdateCount() const { return static_cast<int>(updates_.size()); }

private:
    // Whether a replay or a load goes over update n: one recording, started
    // before it, runs on, or it is among the loaded updates after a start.
    bool Compared(int n) const
    {
        return active_ >= 0 || std::any_of(recordings_.begin(), recordings_.end(), [n](const Recording& recording) {
                   return recording.from >= 0 && n <= recording.from + kLoadedUpdates;
               });
    }
    void Start(int index, int n)
    {
        game_.ReplayRecordingStart(recordings_[index].name);
        recordings_[index].from = n;
        active_ = index;
    }
    void Stop(int n)
    {
        game_.ReplayRecordingStop();
        recordings_[active_].to = n;
        active_ = -1;
    }

    Kelvane::Game& game_;
    std::array<Recording, 3> recordings_{{{"fromRest"}, {"pastObject"}, {"further"}}};
    std::vector<std::vector<std::uint32_t>> updates_;
    int active_ = -1;
    int point_ = -1;
};

// Steps count updates with keys(k) held in the k-th (from 1), each compared
// with the run's update from + k; the failure names the first that differs.
template <typename KeysOf>
void ExpectSameRace(Drives::DriveRunner& runner, const DriveRecorder& recorder, const std::string& what, int from,
                    int count, KeysOf keys)
{
    for (int k = 1; k <= count; ++k) {
        runner.Drive(keys(k));
        const std::vector<std::uint32_t> seen = RaceBits();
        if (seen != recorder.Update(from + k)) {
            ADD_FAILURE() << what << " leaves the run at its update " << k << " (the run's " << from + k
                          << "): " << FirstDifference(seen, recorder.Update(from + k));
            return;
        }
    }
}

// Loads the saved game of the folder as the game's load does it; the keys
// then held act at once, as keys pressed anew after the load do (the load
// makes the keyboard wait for keys held through it to be released).
void LoadGame(Drives::DriveRunner& runner, const std::string& name)
{
    std::ifstream in(runner.Fixture().Harness().Folder().Path() + "/Saves/" + name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(runner.Fixture().Game().ReadRecord(bytes.data(), static_cast<int>(bytes.size()))) << name;
    Input::GetKeyboard()->CancelWait();
}

class TrackDrive : public ::testing::TestWithParam<Drives::Drive>
{
};

TEST_P(TrackDrive, ReachesTheFinishWithGoldReplaysAndLoadsBitForBitAndDrivesTheSameAgainBesideItsGhost)
{
    const Drives::Drive& drive = GetParam();
    Drives::DriveRunner runner(drive.track);
    Kelvane::Game& game = runner.Fixture().Game();
    DriveRecorder recorder(game);
    int updates = 0;
    const Drives::Outcome first = runner.Run(drive.steps, [&](const Drives::Sample&) { recorder.After(++updates); });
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

    // The replays, one after the other: each start keeps the state the last
    // one ended in, and the last one's end loads the first's state.
    recorder.Finish(runner);
    ASSERT_EQ(recorder.UpdateCount(), static_cast<int>(first.updateKeys.size()));
    for (const Recording& recording : recorder.Recordings()) {
        ASSERT_GE(recording.to, recording.from + 2) << recording.name << " was not recorded";
        game.ReplayStart(recording.name);
        ExpectSameRace(runner, recorder, std::string("replay ") + recording.name, recording.from,
                       recording.to - recording.from, [](int) { return Drives::kNone; });
        EXPECT_FALSE(game.IsReplaying());
    }
    // The state before the replays comes back.
    runner.Drive(Drives::kNone);
    for (const Recording& recording : recorder.Recordings()) {
        LoadGame(runner, std::string(recording.name) + "_gameSaved");
        const auto keys = [&](int k) { return first.updateKeys[static_cast<std::size_t>(recording.from + k - 1)]; };
        ExpectSameRace(runner, recorder, std::string("the load of ") + recording.name, recording.from,
                       std::min(kLoadedUpdates, recorder.UpdateCount() - recording.from), keys);
    }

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
