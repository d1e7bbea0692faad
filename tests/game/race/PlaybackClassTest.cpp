#include "framework/Sprite.h"
#include "game/common/GameUtilities.h"
#include "game/race/PlaybackClass.h"
#include "tests/support/RaceTestContent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using KelTest::kDt;
constexpr float kInterval = 0.1f;
const Math::Vector2D kHidden{0.0f, -10000.0f};

std::string Int32(std::int32_t value)
{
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
        std::memcpy(&bits, &value, sizeof bits);
        bytes += Int32(static_cast<std::int32_t>(bits));
    }
    return bytes;
}

class Ghost : public KelTest::RaceTest
{
protected:
    void SetUp() override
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
        std::ifstream file(PathOf(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void WriteGhost(const std::string& bytes) const
    {
        Harness().WriteFile("Saves/Playback/playback1.bin", bytes);
    }

    Kelvane::Sprite* ghost_ = nullptr;
    Kelvane::Sprite* body_ = nullptr;
};

TEST_F(Ghost, RecordsEveryTenthOfASecondAndSavesWhatLoadsBack)
{
    std::filesystem::remove_all(PathOf("Saves"));
    PlaybackClass playback;
    playback.Start(1, kInterval);
    std::vector<int> sampled;
    std::vector<float> expected;
    // The ghost sums its sampling time in float seconds: steps of 1/64 s,
    // exact in binary, sample it at known updates.
    constexpr float kStep = 1.0f / 64.0f;
    for (int update = 1; update <= 64; ++update) {
        const float u = static_cast<float>(update);
        body_->SetPosition({u, -2.0f * u});
        body_->SetRotationAngle(0.5f * u);
        const std::size_t before = playback.GetRecordedSamples().size();
        playback.Update(kStep);
        if (playback.GetRecordedSamples().size() != before) {
            sampled.push_back(update);
            expected.insert(expected.end(), {u, -2.0f * u, 0.5f * u});
        }
    }
    ASSERT_EQ(sampled.size(), 9u);
    EXPECT_EQ(sampled[0], 7);
    EXPECT_EQ(playback.GetRecordedSamples(), expected);

    EXPECT_TRUE(playback.Save());
    EXPECT_EQ(Read("Saves/Playback/playback1.bin"), Int32(27) + Floats(expected));
    PlaybackClass next;
    next.Load("\\Saves\\Playback\\playback1.bin");
    EXPECT_TRUE(next.IsLoaded());
    EXPECT_EQ(next.GetLoadedSamples(), expected);
}

TEST_F(Ghost, FollowsTheStoredRunBetweenItsSamples)
{
    std::vector<float> stored;
    for (int j = 0; j < 12; ++j)
        stored.insert(stored.end(), {10.0f * static_cast<float>(j), 100.0f - 5.0f * static_cast<float>(j), 3.0f * static_cast<float>(j)});
    WriteGhost(Int32(static_cast<std::int32_t>(stored.size())) + Floats(stored));
    PlaybackClass playback;
    playback.Start(1, kInterval);
    ASSERT_TRUE(playback.IsLoaded());

    // The run as the file gives it: sample j until the tick that records the
    // new run's sample j, then on toward j + 1.
    float timer = 0.0f;
    std::size_t from = 0;
    bool started = false;
    for (int update = 1; update <= KelTest::UpdatesIn(2.0); ++update) {
        timer += kDt;
        if (timer > kInterval) {
            timer -= kInterval;
            if (started)
                ++from;
            started = true;
        }
        playback.Update(kDt);
        if (from + 2 >= stored.size() / 3)
            break;
        auto at = [&](std::size_t sample, std::size_t field) { return started ? stored[3 * sample + field] : 0.0f; };
        const std::size_t to = started ? from + 1 : 0;
        EXPECT_EQ(ghost_->GetPositionX(), Lerp(timer, kInterval, at(from, 0), at(to, 0))) << update;
        EXPECT_EQ(ghost_->GetPositionY(), Lerp(timer, kInterval, at(from, 1), at(to, 1))) << update;
        EXPECT_EQ(ghost_->GetRotationAngle(), Lerp(timer, kInterval, at(from, 2), at(to, 2))) << update;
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
        if (update < KelTest::UpdatesIn(1.0))
            last = EaseOutCubic(static_cast<float>(static_cast<double>(update) / KelTest::UpdatesIn(1.0)), 1.0f, 1.0f, 0.0f);
        EXPECT_EQ(ghost_->GetOpacity(), last) << update;
    }
    EXPECT_GT(last, 0.0f);
}

TEST_F(Ghost, NoFileOrNoTrackMeansNoGhost)
{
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
        EXPECT_EQ(playback.GetRecordedSamples().size(), 3u * 3u);
        EXPECT_EQ(playback.Save(), track == 1);
        EXPECT_EQ(std::filesystem::exists(PathOf("Saves/Playback")), track == 1) << "Save makes the folder";
    }
}

TEST_F(Ghost, MalformedFilesGiveOnlyTheCompleteSamplesTheyHold)
{
    const struct
    {
        const char* what;
        std::string bytes;
        std::size_t samples;
    } cases[] = {
        {"empty", "", 0},
        {"3 bytes", std::string(3, '\x03'), 0},
        {"count -1", Int32(-1) + Floats({1, 2, 3}), 0},
        {"count 0", Int32(0) + Floats({1, 2, 3}), 0},
        {"count 2", Int32(2) + Floats({1, 2, 3}), 0},
        {"count 2147483647", Int32(2147483647) + Floats({1, 2, 3}), 1},
        {"count 7 of 7", Int32(7) + Floats({1, 2, 3, 4, 5, 6, 7}), 2},
        {"count 6 of 4", Int32(6) + Floats({1, 2, 3, 4}), 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        WriteGhost(row.bytes);
        PlaybackClass playback;
        playback.Start(1, kInterval);
        EXPECT_EQ(playback.GetLoadedSamples().size(), 3 * row.samples);
        EXPECT_EQ(playback.IsLoaded(), row.samples > 0);
        for (int update = 0; update < 80; ++update)
            playback.Update(kDt);
        if (row.samples == 0) {
            EXPECT_EQ(ghost_->GetPosition(), kHidden);
        } else {
            EXPECT_EQ(ghost_->GetPositionX(), playback.GetLoadedSamples()[3 * (row.samples - 1)]);
        }
    }

    std::filesystem::remove(PathOf("Saves/Playback/playback1.bin"));
    std::filesystem::create_directories(PathOf("Saves/Playback/playback1.bin"));
    PlaybackClass playback;
    playback.Start(1, kInterval);
    EXPECT_FALSE(playback.IsLoaded());
}

} // namespace
