/*
 * Tests the race ghost: recording the car body's pose at a fixed interval, saving it as a binary
 * file, loading it back, and moving a ghost sprite between stored samples. Int32 and Floats build
 * file bytes by hand, a 32-bit count of floats followed by each float's bits, least significant
 * byte first. The Ghost fixture starts a race in a fresh harness folder, finds the ghost and body
 * sprites, and reads or writes files under that folder. Tests cover sampling times, interpolation,
 * one sample, missing files and tracks, malformed files reported once on stderr, and a game save
 * and load made during playback.
 */
#include "framework/Game.h"
#include "framework/Sprite.h"
#include "game/common/GameUtilities.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/PlaybackClass.h"
#include "tests/support/RaceTestContent.h"
#include "tests/support/StderrLines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using KelTest::kDt;
// Sample interval in seconds: one sample every six updates.
constexpr float kInterval = 0.1f;
// Where the ghost stands, at opacity 0, when no run is loaded.
const Math::Vector2D kHidden{0.0f, -10000.0f};

std::string Int32(std::int32_t value)
{
    // Byte i holds bits 8i to 8i+7 of the value taken as unsigned, so -1 becomes four 0xFF bytes.
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i) & 0xFF);
    return bytes;
}

std::string Floats(const std::vector<float>& values)
{
    std::string bytes;
    for (const float value : values) {
        std::uint32_t bits = 0;
        // memcpy moves the float's bit pattern into an integer with no conversion, so 1.0f is
        // written as its IEEE bits, not as 1.
        std::memcpy(&bits, &value, sizeof bits);
        bytes += Int32(static_cast<std::int32_t>(bits));
    }
    return bytes;
}

class Ghost : public KelTest::RaceTest
{
protected:
    // Each test starts at a race level's first update with both sprites found.
    void SetUp() override { StartLevel(); }

    // A new game, in a new folder, at its race level's first update.
    void StartLevel()
    {
        StartRace();
        Harness().Step(2);
        ghost_ = FindObjectByName<Kelvane::Sprite>("ghost");
        body_ = FindObjectByName<Kelvane::Sprite>("body");
        ASSERT_NE(ghost_, nullptr);
        ASSERT_NE(body_, nullptr);
    }

    std::filesystem::path PathOf(const std::string& relative) const
    {
        return std::filesystem::path(Harness().Folder().Path()) / relative;
    }
    std::string Read(const std::string& relative) const
    {
        // The whole file as bytes; empty if it cannot be opened.
        std::ifstream file(PathOf(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void WriteGhost(const std::string& bytes) const
    {
        // The file for track 1, which Start(1, ...) is expected to read.
        Harness().WriteFile("Saves/Playback/playback1.bin", bytes);
    }

    Kelvane::Sprite* ghost_ = nullptr;
    Kelvane::Sprite* body_ = nullptr;
};

TEST_F(Ghost, RecordsEveryTenthOfASecondAndSavesWhatLoadsBack)
{
    // With no saves, Start loads no ghost and Save must create the folder.
    std::filesystem::remove_all(PathOf("Saves"));
    PlaybackClass playback;
    playback.Start(1, kInterval);
    std::vector<int> sampled;
    std::vector<float> expected;
    // A tenth of a second is six updates: the sixth samples, exactly.
    for (int update = 1; update <= KelTest::UpdatesIn(1.0); ++update) {
        const float u = static_cast<float>(update);
        body_->SetPosition({u, -2.0f * u});
        body_->SetRotationAngle(0.5f * u);
        // A sample shows as growth of the recorded list during this update; each adds x, y and
        // angle.
        const std::size_t before = playback.GetRecordedSamples().size();
        playback.Update(kDt);
        if (playback.GetRecordedSamples().size() != before) {
            sampled.push_back(update);
            expected.insert(expected.end(), {u, -2.0f * u, 0.5f * u});
        }
    }
    // Sample times fall on every sixth update across the 60 updates of one second.
    EXPECT_EQ(sampled, (std::vector<int>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    EXPECT_EQ(playback.GetRecordedSamples(), expected);

    EXPECT_TRUE(playback.Save());
    // Ten samples of three floats: count 30, then the 30 floats.
    EXPECT_EQ(Read("Saves/Playback/playback1.bin"), Int32(30) + Floats(expected));
    PlaybackClass next;
    // A backslash path with a leading separator must still reach the file under the folder.
    next.Load("\\Saves\\Playback\\playback1.bin");
    EXPECT_TRUE(next.IsLoaded());
    EXPECT_EQ(next.GetLoadedSamples(), expected);
}

TEST_F(Ghost, FollowsTheStoredRunBetweenItsSamples)
{
    std::vector<float> stored;
    for (int j = 0; j < 12; ++j)
        stored.insert(stored.end(), {10.0f * static_cast<float>(j), 100.0f - 5.0f * static_cast<float>(j), 3.0f * static_cast<float>(j)});
    // Twelve samples on straight lines; the count written is the number of floats, 36.
    WriteGhost(Int32(static_cast<std::int32_t>(stored.size())) + Floats(stored));
    PlaybackClass playback;
    playback.Start(1, kInterval);
    ASSERT_TRUE(playback.IsLoaded());

    // The run as the file gives it: sample j until the sixth update that
    // records the new run's sample j, then on toward j + 1.
    constexpr int kUpdatesPerSample = KelTest::UpdatesIn(kInterval);
    std::size_t from = 0;
    for (int update = 1; update <= KelTest::UpdatesIn(2.0); ++update) {
        playback.Update(kDt);
        const bool started = update >= kUpdatesPerSample;
        // From update 6 on, from is update / 6 - 1: update 13 gives from 1 and t = 1/60 of the 0.1
        // s span toward sample 2.
        from = started ? static_cast<std::size_t>(update / kUpdatesPerSample - 1) : 0;
        // Stops at update 66, where from reaches 10, short of the last stored samples.
        if (from + 2 >= stored.size() / 3)
            break;
        const float t = static_cast<float>((update % kUpdatesPerSample) / 60.0);
        // Before update 6 both ends are 0, so the ghost is expected at the origin with angle 0.
        auto at = [&](std::size_t sample, std::size_t field) { return started ? stored[3 * sample + field] : 0.0f; };
        const std::size_t to = started ? from + 1 : 0;
        EXPECT_EQ(ghost_->GetPositionX(), Lerp(t, kInterval, at(from, 0), at(to, 0))) << update;
        EXPECT_EQ(ghost_->GetPositionY(), Lerp(t, kInterval, at(from, 1), at(to, 1))) << update;
        EXPECT_EQ(ghost_->GetRotationAngle(), Lerp(t, kInterval, at(from, 2), at(to, 2))) << update;
    }
    EXPECT_GE(from, 9u);
}

TEST_F(Ghost, ASingleSampleStandsStillAndFadesOnce)
{
    WriteGhost(Int32(3) + Floats({40.0f, 60.0f, 15.0f}));
    PlaybackClass playback;
    playback.Start(1, kInterval);
    float last = 1.0f;
    for (int update = 1; update <= 100; ++update) {
        playback.Update(kDt);
        EXPECT_EQ(ghost_->GetPosition(), Math::Vector2D(40.0f, 60.0f)) << update;
        EXPECT_EQ(ghost_->GetRotationAngle(), 15.0f) << update;
        // Opacity follows the curve from 1 to 0 over updates 1 to 59; from update 60 on it keeps
        // the update-59 value, still above zero.
        if (update < KelTest::UpdatesIn(1.0))
            last = EaseOutCubic(static_cast<float>(static_cast<double>(update) / KelTest::UpdatesIn(1.0)), 1.0f, 1.0f, 0.0f);
        EXPECT_EQ(ghost_->GetOpacity(), last) << update;
    }
    EXPECT_GT(last, 0.0f);
}

TEST_F(Ghost, NoFileOrNoTrackMeansNoGhost)
{
    // Track 1 finds no file after the removal; 0 and 11 are expected to refuse Save and leave no
    // folder.
    for (const int track : {1, 0, 11}) {
        SCOPED_TRACE(track);
        std::filesystem::remove_all(PathOf("Saves/Playback"));
        PlaybackClass playback;
        playback.Start(track, kInterval);
        EXPECT_FALSE(playback.IsLoaded());
        for (int update = 1; update <= 20; ++update) {
            playback.Update(kDt);
            EXPECT_EQ(ghost_->GetPosition(), kHidden) << update;
            EXPECT_EQ(ghost_->GetOpacity(), 0.0f) << update;
        }
        // Recording runs anyway: 20 updates hold samples at 6, 12 and 18, three floats each.
        EXPECT_EQ(playback.GetRecordedSamples().size(), 3u * 3u);
        EXPECT_EQ(playback.Save(), track == 1);
        EXPECT_EQ(std::filesystem::exists(PathOf("Saves/Playback")), track == 1) << "Save makes the folder";
    }
}

// Only a file whole as the game writes it is played; any other is named on
// stderr once, with why, and shows no ghost.
TEST_F(Ghost, AFileNotAsTheGameWritesItIsNamedOnceAndShowsNoGhost)
{
    // Each case writes its bytes to the path, making the parent folders first.
    const auto bytes = [](std::string content) {
        return [content](const std::string& path) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path, std::ios::binary) << content;
        };
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A row gives the case, how it is built, the samples it must load, and a word the stderr line
    // must contain, or null for no output. Count 7 is no multiple of three, 3 ^ 0x30 is 51, which
    // three floats do not fill, and 20 << 20 appends 20 MiB.
    const struct
    {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::size_t samples;
        const char* reason;
    } cases[] = {
        {"one sample", bytes(Int32(3) + Floats({1, 2, 3})), 1, nullptr},
        {"an empty run", bytes(Int32(0)), 0, nullptr},
        {"empty", bytes(""), 0, "has no count"},
        {"3 bytes", bytes(std::string(3, '\x03')), 0, "has no count"},
        {"count -1", bytes(Int32(-1) + Floats({1, 2, 3})), 0, "no number of samples"},
        {"count 7 of 7", bytes(Int32(7) + Floats({1, 2, 3, 4, 5, 6, 7})), 0, "no number of samples"},
        {"count 0x7fffffff", bytes(Int32(0x7fffffff) + Floats({1, 2, 3})), 0, "no number of samples"},
        {"cut", bytes(Int32(6) + Floats({1, 2, 3, 4})), 0, "does not match"},
        {"a bit flipped in the count", bytes(Int32(3 ^ 0x30) + Floats({1, 2, 3})), 0, "does not match"},
        {"a value that is no number", bytes(Int32(3) + Floats({1, nan, 3})), 0, "no number"},
        {"20 MB appended", bytes(Int32(3) + Floats({1, 2, 3}) + std::string(20 << 20, '\x7f')), 0, "more than"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); }, 0,
         "not a regular file"},
        {"a FIFO",
         [](const std::string& path) {
             std::filesystem::create_directories(std::filesystem::path(path).parent_path());
             // mkfifo must succeed, so the case checks the file type and not a missing file.
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         0, "not a regular file"},
        {"a symlink loop",
         [](const std::string& path) {
             std::filesystem::create_directories(std::filesystem::path(path).parent_path());
             // A link naming itself never resolves.
             std::filesystem::create_symlink(path, path);
         },
         0, "symbolic links"},
        {"no permission",
         [&bytes](const std::string& path) {
             bytes(Int32(3) + Floats({1, 2, 3}))(path);
             // Clearing every permission bit makes the open fail for a normal user.
             std::filesystem::permissions(path, std::filesystem::perms::none);
         },
         0, "ermission denied"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Permissions do not hold the superuser back: the file would read.
        if (std::string(row.what) == "no permission" && ::geteuid() == 0)
            continue;
        // A folder of its own, as the same line is said once per process.
        StartLevel();
        const std::string path = PathOf("Saves/Playback/playback1.bin").string();
        row.make(path);
        testing::internal::CaptureStderr();
        // Two playbacks read the same bad file in one capture, so the text shows the line printed
        // once, not once per Start.
        for (int restart = 0; restart < 2; ++restart) {
            PlaybackClass playback;
            playback.Start(1, kInterval);
            // Three floats per sample; a rejected file loads none.
            EXPECT_EQ(playback.GetLoadedSamples().size(), 3 * row.samples);
            EXPECT_EQ(playback.IsLoaded(), row.samples > 0);
            for (int update = 0; update < 80; ++update)
                playback.Update(kDt);
            if (row.samples == 0)
                EXPECT_EQ(ghost_->GetPosition(), kHidden);
            else
                EXPECT_EQ(ghost_->GetPositionX(), 1.0f);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        if (row.reason)
            KelTest::ExpectOneLineNaming(said, path, row.reason);
        else
            EXPECT_EQ(said, "");
    }
}

// A race saved while its ghost runs goes on with it after the load: the ghost
// at the same poses and opacity as the race that was not saved, before and
// after the stored run ends, and the recording whole; the ghost file as it
// was.
TEST_F(Ghost, ARaceSavedMidRunGoesOnWithItsGhostWhereItWas)
{
    // Two seconds of stored run, ending within the stretch compared.
    std::vector<float> stored;
    // Twenty samples at 0.1 s make two seconds of stored run.
    for (int j = 0; j < 20; ++j) {
        const float f = static_cast<float>(j);
        stored.insert(stored.end(), {7.0f * f, 50.0f - 3.0f * f, 0.2f * f});
    }
    const std::string file = Int32(static_cast<std::int32_t>(stored.size())) + Floats(stored);
    WriteGhost(file);
    // The restart makes the level load the file just written.
    Game().RestartLevel();
    // Into the ghost's run, between two samples.
    Harness().Step(100);
    ASSERT_TRUE(CurrentRaceLevel()->GetPlayback().IsLoaded());
    constexpr int kCompared = 60;
    // The restart and the load build the level's objects anew.
    const auto take = [] {
        // Float bits are compared, so a difference in the last bit fails too.
        std::vector<std::uint32_t> taken;
        const auto* ghost = FindObjectByName<Kelvane::Sprite>("ghost");
        for (const float value :
             {ghost->GetPositionX(), ghost->GetPositionY(), ghost->GetRotationAngle(), ghost->GetOpacity()})
            taken.push_back(std::bit_cast<std::uint32_t>(value));
        for (const float value : CurrentRaceLevel()->GetPlayback().GetRecordedSamples())
            taken.push_back(std::bit_cast<std::uint32_t>(value));
        return taken;
    };
    // Saved and loaded before the next frame's update.
    Game().Save("ghost");
    std::vector<std::vector<std::uint32_t>> unsaved;
    for (int update = 1; update <= kCompared; ++update) {
        Harness().Step(1);
        unsaved.push_back(take());
    }
    // The ghost must change over the stretch, or equal snapshots would prove nothing.
    ASSERT_NE(unsaved.front(), unsaved.back());
    Game().Load("ghost");
    // After the load, each update must give the same snapshot as the matching update of the
    // unsaved run.
    Harness().Step(1);
    EXPECT_EQ(take(), unsaved.front());
    for (int update = 2; update <= kCompared; ++update) {
        Harness().Step(1);
        ASSERT_EQ(take(), unsaved[static_cast<std::size_t>(update - 1)]) << update;
    }
    // Neither save nor load rewrites the ghost file.
    EXPECT_EQ(Read("Saves/Playback/playback1.bin"), file);
}

} // namespace
