// Engine replays: what a recording stores, that playback of a drive repeats
// the recorded frames bit for bit and returns to the state before it, and
// that damaged or oversized replay files cancel the start.
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/Level.h"
#include "framework/ReplayTape.h"
#include "framework/UpdateClock.h"
#include "framework/Sprite.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using KelTest::GameHarness;

// A one-level game with a falling box "body"; the level runs after the first
// pass.
class Replays : public ::testing::Test
{
protected:
    Replays()
        : harness_(KelTest::TestGameCreator(new KelTest::TestLevelFactory({"a"}, {[this](unsigned index) {
              const KelTest::Skeleton skeleton = KelTest::BuildSkeleton(index);
              KelTest::AddFallingBox(*skeleton.layer1, "body", image_, {0.0f, 100.0f}, 32.0f);
              return skeleton.level;
          }})))
    {
        image_ = KelTest::WriteSolidImage(harness_, "body.png", 64, KelTest::Rgb{255, 0, 0});
        harness_.Step(1);
    }

    Kelvane::Game& Game() { return harness_.Game(); }

    std::uint64_t BodyBits()
    {
        std::vector<Kelvane::GameObject*> objects;
        Game().GetCurrentLevel()->GetGameObjects("body", objects);
        const Kelvane::GameObject* body = objects.front();
        return std::uint64_t{std::bit_cast<std::uint32_t>(body->GetPositionX())} << 32 |
               std::bit_cast<std::uint32_t>(body->GetPositionY());
    }

    float BodyY()
    {
        std::vector<Kelvane::GameObject*> objects;
        Game().GetCurrentLevel()->GetGameObjects("body", objects);
        return objects.front()->GetPositionY();
    }

    std::string SavePath(const std::string& name) const { return harness_.Folder().Path() + "/Saves/" + name; }

    std::string FileBytes(const std::string& name) const
    {
        std::ifstream in(SavePath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Records passes frames of "r", the body's position after each.
    std::vector<std::uint64_t> Record(int passes)
    {
        Game().ReplayRecordingStart("r");
        std::vector<std::uint64_t> positions;
        for (int i = 0; i < passes; ++i) {
            if (i == passes - 1) {
                harness_.MoveMouse(10, 20);
                harness_.Click(KelTest::MouseButton::kLeft);
            }
            harness_.Step(1);
            positions.push_back(BodyBits());
        }
        Game().ReplayRecordingStop();
        harness_.Step(1);
        return positions;
    }

    std::string image_;
    GameHarness harness_;
};

std::vector<Kelvane::ReplayFrame> Frames(const std::string& bytes, bool& read)
{
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    Kelvane::ReplayTape tape;
    read = tape.Read(file);
    std::vector<Kelvane::ReplayFrame> frames;
    for (Kelvane::ReplayFrame frame; tape.TakeNext(frame);)
        frames.push_back(frame);
    return frames;
}

std::string TapeBytes(const std::vector<Kelvane::ReplayFrame>& frames)
{
    Kelvane::ReplayTape tape;
    for (const Kelvane::ReplayFrame& frame : frames)
        EXPECT_TRUE(tape.Append(frame));
    Core::MemoryFile file;
    tape.Write(file);
    const Core::ByteBuffer& bytes = file.GetBuffer();
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
}

TEST_F(Replays, RecordingStoresEveryFrameAfterItsStartingState)
{
    Record(3);
    EXPECT_TRUE(std::filesystem::exists(SavePath("r_gameSaved")));
    const std::string bytes = FileBytes("r_replayData");
    ASSERT_GE(bytes.size(), 4u);
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 3u);
    bool read = false;
    const std::vector<Kelvane::ReplayFrame> frames = Frames(bytes, read);
    ASSERT_TRUE(read);
    ASSERT_EQ(frames.size(), 3u);
    for (const Kelvane::ReplayFrame& frame : frames)
        EXPECT_EQ(frame.dt, Kelvane::UpdateClock::kUpdateTime);
    EXPECT_FALSE(frames[1].keyboardChanged);
    EXPECT_FALSE(frames[1].mouseChanged);
    EXPECT_TRUE(frames[2].mouseChanged);
    ASSERT_EQ(frames[2].buttons.size(), 1u);
    EXPECT_EQ(frames[2].buttons[0], 0);
    EXPECT_EQ(frames[2].mouse.x, 10);
    // Screen rows, counted from the top.
    EXPECT_EQ(frames[2].mouse.y, 600 - 1 - 20);
    // Four bytes of count; a frame without changes is its two flags, the
    // position and dt.
    EXPECT_EQ(TapeBytes({frames[1]}).size(), 4u + 14u);
}

// The game's own writer and reader of the replay-data file are what the
// replay writes its file with and reads it back through.
TEST_F(Replays, TheGameWritesAndReadsTheReplayDataFile)
{
    Record(3);
    const std::string recorded = FileBytes("r_replayData");
    const auto written = [this] {
        Core::MemoryFile file;
        Game().WriteReplayData(file);
        const Core::ByteBuffer& bytes = file.GetBuffer();
        return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
    };
    EXPECT_EQ(written(), recorded);

    bool read = false;
    const std::string one = TapeBytes({Frames(recorded, read)[2]});
    const struct
    {
        const char* what;
        std::string bytes;
        bool read;
        std::string after;
    } cases[] = {
        {"a frame more than it holds", recorded.substr(0, recorded.size() - 1), false, recorded},
        {"one frame", one, true, one},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Core::MemoryFile file(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(Game().ReadReplayData(file), c.read);
        EXPECT_EQ(file.HasFailed(), !c.read);
        EXPECT_EQ(written(), c.after);
    }
}

TEST_F(Replays, ReplayDataHoldsEachFrameFieldByField)
{
    const auto u32 = [](std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    const auto f32 = [](float value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    const auto bytes = [](std::initializer_list<std::uint8_t> values) { return std::string(values.begin(), values.end()); };
    // Still, so no frame of the recording reports a move.
    harness_.MoveMouse(10, 20);
    harness_.Step(1);
    Game().ReplayRecordingStart("r");
    // Left goes down, comes up, then nothing, then a left click.
    harness_.Tap(Input::EngineKey::kLeft);
    harness_.Step(3);
    harness_.Click(KelTest::MouseButton::kLeft);
    harness_.Step(1);
    Game().ReplayRecordingStop();
    harness_.Step(1);

    const std::uint8_t left = Input::kEngineKeyTable[Input::EngineKey::kLeft];
    // The key state holds the mouse buttons too, the left one as key 1.
    const std::uint8_t leftButton = 1;
    // Position (screen rows from the top) and dt end every frame.
    const std::string tail = u32(10) + u32(600 - 1 - 20) + f32(Kelvane::UpdateClock::kUpdateTime);
    const std::string expected =
        u32(4) +
        // Keyboard flag, one key and its record (held, triggered, was held,
        // down, up), no mouse changes.
        bytes({1}) + u32(1) + bytes({left}) + u32(1) + bytes({1, 1, 1, 1, 0}) + bytes({0}) + tail +
        bytes({1}) + u32(1) + bytes({left}) + u32(1) + bytes({0, 0, 0, 0, 1}) + bytes({0}) + tail +
        bytes({0, 0}) + tail +
        // The button among the keys, then the mouse flag, button 0 and its
        // record.
        bytes({1}) + u32(1) + bytes({leftButton}) + u32(1) + bytes({1, 1, 1, 1, 0}) + bytes({1}) + u32(1) +
        bytes({0}) + u32(1) + bytes({1, 1, 1, 1, 0}) + tail;
    EXPECT_EQ(FileBytes("r_replayData"), expected);
}

TEST_F(Replays, StartingPlaybackWhileRecordingDropsTheRecordedFrames)
{
    Record(2);
    Game().ReplayRecordingStart("q");
    // Frames that only this recording holds: each with a key down.
    for (int i = 0; i < 3; ++i) {
        harness_.Tap(Input::EngineKey::kUp);
        harness_.Step(1);
    }
    Game().ReplayStart("r");
    // Two frames played, then the state from before the playback, which was
    // recording, comes back and records this pass and the next.
    harness_.Step(4);
    ASSERT_FALSE(Game().IsReplaying());
    EXPECT_TRUE(Game().IsRecording());
    Game().ReplayRecordingStop();
    harness_.Step(1);
    bool read = false;
    const std::vector<Kelvane::ReplayFrame> frames = Frames(FileBytes("q_replayData"), read);
    ASSERT_TRUE(read);
    EXPECT_EQ(frames.size(), 2u);
    for (const Kelvane::ReplayFrame& frame : frames)
        EXPECT_FALSE(frame.keyboardChanged);
}

TEST_F(Replays, StartingWithoutDataCancelsAndWithoutStateTurnsReplayingOff)
{
    Game().ReplayStart("none");
    harness_.Step(1);
    EXPECT_FALSE(Game().IsReplaying());
    EXPECT_FALSE(std::filesystem::exists(SavePath("gameSaved_OnReplayStart")));

    Record(2);
    std::filesystem::remove(SavePath("r_gameSaved"));
    Game().ReplayStart("r");
    harness_.Step(1);
    EXPECT_FALSE(Game().IsReplaying());
    EXPECT_TRUE(std::filesystem::exists(SavePath("gameSaved_OnReplayStart")));
}

TEST_F(Replays, ReplayFilesAreListedOnceByName)
{
    Record(1);
    harness_.WriteFile("Saves/S_REPLAYDATA", "");
    std::vector<std::string> names;
    Game().GetReplayFiles(names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"S", "r"}));
}

TEST_F(Replays, DamagedReplayDataCancelsTheStart)
{
    Record(3);
    const std::string valid = FileBytes("r_replayData");
    // The third frame holds the click: count, two empty frames, then its
    // keyboard flag and mouse flag.
    const std::size_t clickFlags = 4 + 14 + 14;
    const auto with = [&valid](std::size_t at, const std::string& bytes) {
        std::string changed = valid;
        changed.replace(at, bytes.size(), bytes);
        return changed;
    };
    const auto u32 = [](std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    const auto f32 = [](float value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    std::vector<std::pair<std::string, std::string>> cases = {
        {"count", u32(0xFFFFFFFFu)},
        {"flag byte 2", with(4, "\x02")},
        {"key count 300", with(clickFlags, std::string("\x01", 1) + u32(300))},
        {"button count 4", with(clickFlags + 1, u32(4))},
        {"nan", with(4 + 10, f32(std::numeric_limits<float>::quiet_NaN()))},
        {"infinite", with(4 + 10, f32(std::numeric_limits<float>::infinity()))},
        {"negative", with(4 + 10, f32(-1.0f))},
    };
    for (std::size_t size = 0; size < valid.size(); ++size)
        cases.emplace_back("prefix " + std::to_string(size), valid.substr(0, size));
    cases[0].second = u32(0xFFFFFFFFu) + valid.substr(4);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        bool read = true;
        Frames(bytes, read);
        EXPECT_FALSE(read);
    }
    // Through the game: nothing saved or loaded.
    harness_.WriteFile("Saves/d_replayData", cases[1].second);
    std::filesystem::copy_file(SavePath("r_gameSaved"), SavePath("d_gameSaved"));
    const Kelvane::Level* level = Game().GetCurrentLevel();
    Game().ReplayStart("d");
    harness_.Step(1);
    EXPECT_FALSE(Game().IsReplaying());
    EXPECT_EQ(Game().GetCurrentLevel(), level);
    EXPECT_FALSE(std::filesystem::exists(SavePath("gameSaved_OnReplayStart")));
}

TEST_F(Replays, StopKeyRestoresTheStateBeforeAtTheNextFrame)
{
    harness_.Step(2);
    const std::vector<std::uint64_t> recorded = Record(5);
    harness_.Step(3);
    Game().ReplayStart("r");
    harness_.Step(1);
    ASSERT_EQ(BodyBits(), recorded.front());
    harness_.Tap(Input::EngineKey::kEscape);
    harness_.Step(1);
    EXPECT_FALSE(Game().IsReplaying());
    // Held, so that the restored level cannot take its address.
    const Core::SmartPointer<Kelvane::Level> replayed = Game().GetCurrentLevel();
    harness_.Step(1);
    EXPECT_NE(Game().GetCurrentLevel(), replayed.Get());
    // Far below the replay's positions: the state from before it.
    EXPECT_NE(BodyBits(), recorded[1]);
    EXPECT_NE(BodyBits(), recorded[2]);
}

TEST_F(Replays, ReplayDataOverTheSizeCapIsRefused)
{
    Record(2);
    std::filesystem::copy_file(SavePath("r_gameSaved"), SavePath("big_gameSaved"));
    harness_.WriteFile("Saves/big_replayData", FileBytes("r_replayData"));
    std::filesystem::resize_file(SavePath("big_replayData"), (std::uintmax_t{64} << 20) + 1);
    const Kelvane::Level* level = Game().GetCurrentLevel();
    testing::internal::CaptureStderr();
    Game().ReplayStart("big");
    harness_.Step(1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Game().IsReplaying());
    EXPECT_EQ(Game().GetCurrentLevel(), level);
    EXPECT_FALSE(std::filesystem::exists(SavePath("gameSaved_OnReplayStart")));
    EXPECT_NE(errors.find("big_replayData"), std::string::npos);
    EXPECT_NE(errors.find("larger than 64 MiB"), std::string::npos);
}

TEST_F(Replays, DamagedReplayStateLeavesTheGameWhereItWas)
{
    Record(3);
    const std::string state = FileBytes("r_gameSaved");
    harness_.WriteFile("Saves/r_gameSaved", state.substr(0, state.size() / 2));
    harness_.Step(30);
    const float before = BodyY();
    testing::internal::CaptureStderr();
    Game().ReplayStart("r");
    harness_.Step(1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Game().IsReplaying());
    EXPECT_NE(errors.find("r_gameSaved"), std::string::npos);
    // The body fell on from where it was; a level built anew would hold it
    // at its start, far above.
    EXPECT_LT(BodyY(), before);
    harness_.Step(1);
    EXPECT_FALSE(Game().IsReplaying());
    EXPECT_LT(BodyY(), before);
}

// Turns the wheels while an arrow key is held, degrees per second.
constexpr float kWheelSpeed = 240.0f;
constexpr int kDriveFrames = 300;

// A car resting on flat ground: a box body with two wheels nailed to it,
// which the game turns while the right or left arrow is held. Ground
// contacts carry over from frame to frame, so a replay only repeats the
// recording when its starting state holds them.
class CarReplays : public ::testing::Test
{
protected:
    CarReplays()
        : harness_(KelTest::TestGameCreator(new KelTest::TestLevelFactory({"track"}, {[this](unsigned index) {
              const KelTest::Skeleton skeleton = KelTest::BuildSkeleton(index);
              KelTest::AddCar(*skeleton.layer1, KelTest::MakeSprite("body", image_, {0.0f, 0.0f}),
                              KelTest::MakeSprite("wheelLeft", image_, {}),
                              KelTest::MakeSprite("wheelRight", image_, {}));
              return skeleton.level;
          }})))
    {
        harness_.WriteFile(GameHarness::StaticCollisionFile(0, 1),
                           "LineSegments 1\r\n-400,-90, 400,-90, 0,7\r\nCircles 0\r\n");
        image_ = KelTest::WriteSolidImage(harness_, "part.png", 16, KelTest::Rgb{255, 0, 0});
        static_cast<KelTest::TestGame&>(Game()).onPreUpdate = [this](float) { Drive(); };
        harness_.Step(1);
        // Settled on the ground before anything is recorded.
        harness_.Step(60);
    }

    Kelvane::Game& Game() { return harness_.Game(); }
    std::string SavePath(const std::string& name) const { return harness_.Folder().Path() + "/Saves/" + name; }

    Kelvane::GameObject* Named(const std::string& name)
    {
        std::vector<Kelvane::GameObject*> objects;
        Game().GetCurrentLevel()->GetGameObjects(name, objects);
        return objects.front();
    }

    void Drive()
    {
        const Input::Keyboard& keyboard = *Game().GetKeyboard();
        float speed = 0.0f;
        if (keyboard.IsPressed(Input::EngineKey::kRight))
            speed = -kWheelSpeed;
        else if (keyboard.IsPressed(Input::EngineKey::kLeft))
            speed = kWheelSpeed;
        else
            return;
        for (const char* wheel : {"wheelLeft", "wheelRight"})
            Named(wheel)->SetAngularVelocity(speed);
    }

    // The body's position and angle, bit for bit.
    std::array<std::uint32_t, 3> Pose()
    {
        const Kelvane::GameObject& body = *Named("body");
        return {std::bit_cast<std::uint32_t>(body.GetPositionX()), std::bit_cast<std::uint32_t>(body.GetPositionY()),
                std::bit_cast<std::uint32_t>(body.GetRotationAngle())};
    }

    // The body's pose after each of count passes.
    std::vector<std::array<std::uint32_t, 3>> Run(int count)
    {
        std::vector<std::array<std::uint32_t, 3>> poses;
        for (int i = 0; i < count; ++i) {
            harness_.Step(1);
            poses.push_back(Pose());
        }
        return poses;
    }

    // Records "drive": right held for half the frames, a pause, then left.
    std::vector<std::array<std::uint32_t, 3>> RecordDrive()
    {
        Game().ReplayRecordingStart("drive");
        harness_.Hold(Input::EngineKey::kRight);
        auto poses = Run(kDriveFrames / 2);
        harness_.Release(Input::EngineKey::kRight);
        const auto pause = Run(kDriveFrames / 6);
        harness_.Hold(Input::EngineKey::kLeft);
        const auto back = Run(kDriveFrames - kDriveFrames / 2 - kDriveFrames / 6);
        harness_.Release(Input::EngineKey::kLeft);
        Game().ReplayRecordingStop();
        harness_.Step(1);
        poses.insert(poses.end(), pause.begin(), pause.end());
        poses.insert(poses.end(), back.begin(), back.end());
        return poses;
    }

    std::string image_;
    GameHarness harness_;
};

TEST_F(CarReplays, ADriveOverGroundReplaysBitForBitThenTheStateBeforeReturns)
{
    const std::array<std::uint32_t, 3> resting = Pose();
    const auto recorded = RecordDrive();
    // The drive moved the car.
    ASSERT_NE(recorded[kDriveFrames / 2 - 1], resting);
    harness_.Step(20);
    Game().ReplayStart("drive");
    EXPECT_EQ(Run(kDriveFrames), recorded);
    EXPECT_FALSE(Game().IsReplaying());
    harness_.Step(1);
    // The kept state is loaded at the start of the pass, which then runs.
    EXPECT_NE(Pose(), recorded.back());
    std::vector<std::string> saved;
    Game().GetSavedGames(saved);
    EXPECT_NE(std::find(saved.begin(), saved.end(), "gameSaved_OnReplayStart"), saved.end());
}

TEST_F(CarReplays, AReplayFedNoInputEndsElsewhere)
{
    const auto recorded = RecordDrive();
    // The same frames and times without a key.
    bool read = false;
    std::vector<Kelvane::ReplayFrame> frames = Frames(
        [this] {
            std::ifstream in(SavePath("drive_replayData"), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }(),
        read);
    ASSERT_TRUE(read);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kDriveFrames));
    for (Kelvane::ReplayFrame& frame : frames) {
        frame.keyboardChanged = false;
        frame.keys.clear();
        frame.keyRecords.clear();
    }
    harness_.WriteFile("Saves/still_replayData", TapeBytes(frames));
    std::filesystem::copy_file(SavePath("drive_gameSaved"), SavePath("still_gameSaved"));
    Game().ReplayStart("still");
    const auto played = Run(kDriveFrames);
    EXPECT_NE(played.back(), recorded.back());
}

// Each update steers the body by the keys: Right held pushes it along x, a
// press of Left kicks it back once. The body's position after every update
// that a recording or a playback ran is kept.
class ReplaysAtFrameRates : public Replays,
                            public ::testing::WithParamInterface<std::pair<double, double>>
{
protected:
    ReplaysAtFrameRates()
    {
        auto& game = static_cast<KelTest::TestGame&>(Game());
        game.onPreUpdate = [this](float) {
            std::vector<Kelvane::GameObject*> objects;
            Game().GetCurrentLevel()->GetGameObjects("body", objects);
            Math::Vector2D velocity;
            objects.front()->GetVelocity(velocity);
            const Input::Keyboard& keyboard = *Game().GetKeyboard();
            if (keyboard.IsPressed(Input::EngineKey::kRight))
                velocity.x += 5.0f;
            if (keyboard.IsTriggered(Input::EngineKey::kLeft))
                velocity.x -= 40.0f;
            objects.front()->SetVelocity(velocity);
            if (Game().IsReplaying() && played_ < 0)
                played_ = 0;
        };
        game.onPostPhysics = [this](float) {
            if (played_ >= 0 && played_ < static_cast<int>(recorded_.size())) {
                ++played_;
                playback_.push_back(BodyBits());
            } else if (Game().IsRecording()) {
                recorded_.push_back(BodyBits());
            }
        };
    }

    std::vector<std::uint64_t> recorded_;
    std::vector<std::uint64_t> playback_;
    // The updates played so far, from the first that a playback fed; -1
    // before it.
    int played_ = -1;
};

TEST_P(ReplaysAtFrameRates, PlaybackRepeatsEveryRecordedUpdateWhateverEitherFrameRate)
{
    const auto [recordingFrame, playbackFrame] = GetParam();
    Game().SetPassDuration(recordingFrame);
    Game().ReplayRecordingStart("r");
    // Keys change from one drawn frame to the next, as a player's do.
    for (int pass = 0; pass < 24; ++pass) {
        if (pass == 2)
            harness_.Hold(Input::EngineKey::kRight);
        if (pass == 11)
            harness_.Release(Input::EngineKey::kRight);
        if (pass == 14 || pass == 19)
            harness_.Tap(Input::EngineKey::kLeft);
        harness_.Step(1);
    }
    Game().ReplayRecordingStop();
    harness_.Step(1);
    ASSERT_FALSE(recorded_.empty());
    // The keys moved the body along x.
    EXPECT_NE(std::bit_cast<float>(static_cast<std::uint32_t>(recorded_.back() >> 32)), 0.0f);

    Game().SetPassDuration(playbackFrame);
    Game().ReplayStart("r");
    for (int pass = 0; pass < 200 && playback_.size() < recorded_.size(); ++pass)
        harness_.Step(1);
    EXPECT_EQ(playback_, recorded_);
}

INSTANTIATE_TEST_SUITE_P(RecordedAndPlayed, ReplaysAtFrameRates,
                         ::testing::Values(std::pair{40.0, 1000.0 / 60.0}, std::pair{1000.0 / 60.0, 40.0}),
                         [](const ::testing::TestParamInfo<std::pair<double, double>>& info) {
                             return info.param.first == 40.0 ? std::string("RecordedAt25PlayedAt60")
                                                             : std::string("RecordedAt60PlayedAt25");
                         });

} // namespace
