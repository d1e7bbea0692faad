#include "framework/Game.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/race/CheckPointClass.h"
#include "game/race/EndPointClass.h"
#include "game/common/GameUtilities.h"
#include "game/common/SaveFiles.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/TrackLevels.h"
#include "game/race/Wheel.h"
#include "platform/EngineKeyTable.h"
#include "tests/game/race/RaceLevelTest.h"
#include "tests/support/ScreenTestContent.h"
#include "tests/support/GameSkeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using KelTest::ForceCount;
using KelTest::kReleaseUpdate;
using KelTest::kStartUpdate;
using KelTest::RaceLevelTest;
using KelTest::RaceMilliseconds;

constexpr const char* kCarParts[] = {"body", "wheelLeft", "wheelRight"};

Kelvane::Sprite& Part(const char* name)
{
    return *FindObjectByName<Kelvane::Sprite>(name);
}

// Still, without force, at its start.
void ExpectHeld(const char* name, const Math::Vector2D& start, int update)
{
    const Kelvane::Sprite& part = Part(name);
    Math::Vector2D velocity(1.0f, 1.0f);
    float angular = 1.0f;
    part.GetVelocity(velocity);
    part.GetAngularVelocity(angular);
    EXPECT_EQ(velocity.x, 0.0f) << name << " update " << update;
    EXPECT_EQ(velocity.y, 0.0f) << name << " update " << update;
    EXPECT_EQ(angular, 0.0f) << name << " update " << update;
    EXPECT_EQ(ForceCount(part), 0) << name << " update " << update;
    EXPECT_EQ(part.GetPositionX(), start.x) << name << " update " << update;
    EXPECT_EQ(part.GetPositionY(), start.y) << name << " update " << update;
}

std::string TextOf(const char* name)
{
    return FindObjectByName<Kelvane::Text>(name)->GetText();
}

// The car is held for two seconds of updates and the race starts at three,
// each on its update; the HUD's last digit is gone once the race runs, and
// the race's time is its updates' time.
TEST_F(RaceLevelTest, TheCountdownHoldsTheCarThenReleasesItAndStartsTheRace)
{
    StartTrack();
    Math::Vector2D starts[3];
    for (int i = 0; i < 3; ++i)
        starts[i] = Math::Vector2D(Part(kCarParts[i]).GetPositionX(), Part(kCarParts[i]).GetPositionY());
    for (int update = 2; update < kReleaseUpdate; ++update) {
        if (update == 100)
            Harness().Hold(Input::EngineKey::kLeft);
        Harness().Step(1);
        for (int i = 0; i < 3; ++i)
            ExpectHeld(kCarParts[i], starts[i], update);
    }
    Harness().Step(1);
    for (const char* name : kCarParts)
        EXPECT_EQ(ForceCount(Part(name)), 1) << name;
    EXPECT_FALSE(Race().IsStarted());
    for (int update = kReleaseUpdate + 1; update < kStartUpdate; ++update) {
        Harness().Step(1);
        EXPECT_EQ(FindObjectByName<Wheel>("wheelLeft")->GetSpeed(), 0) << update;
        ASSERT_FALSE(Race().IsStarted()) << update;
    }
    Harness().Step(1);
    EXPECT_TRUE(Race().IsStarted());
    EXPECT_EQ(Race().GetTime(), 0.0f);
    EXPECT_EQ(TextOf("timingText"), FormatTiming(0));
    for (int update = kStartUpdate + 1; update < kStartUpdate + 100; ++update) {
        Harness().Step(1);
        EXPECT_EQ(Race().GetTime(), RaceMilliseconds(update - kStartUpdate)) << update;
        EXPECT_EQ(TextOf("timingText"), FormatTiming((update - kStartUpdate) * 1000 / 60)) << update;
        EXPECT_EQ(Race().GetHUD().GetCountdown().GetCurrentStateName(), "IDLE") << update;
        for (const char* digit : KelTest::kDigitNames)
            EXPECT_EQ(Part(digit).GetOpacity(), 0.0f) << digit << " update " << update;
    }
    EXPECT_GT(FindObjectByName<Wheel>("wheelLeft")->GetSpeed(), 0);
    for (const char* name : kCarParts)
        EXPECT_EQ(ForceCount(Part(name)), 1) << name;
}

// A frame that jumps past the release still gives the car its gravity back;
// a car never held keeps only the gravity of the content.
TEST_F(RaceLevelTest, ALongFrameReleasesAHeldCarOnceAndLeavesANeverHeldCarAlone)
{
    StartTrack();
    // To the last update that holds the car.
    Harness().Step(kReleaseUpdate - 2);
    ASSERT_LT(Race().GetTime(), 2000.0f);
    StepMilliseconds(1200.0);
    EXPECT_TRUE(Race().IsStarted());
    for (const char* name : kCarParts)
        EXPECT_EQ(ForceCount(Part(name)), 1) << name;

    StartRace(2);
    Harness().Step(1);
    StepMilliseconds(3100.0);
    EXPECT_TRUE(Race().IsStarted());
    for (const char* name : kCarParts)
        EXPECT_EQ(ForceCount(Part(name)), 1) << name;
}

TEST_F(RaceLevelTest, TheFinishDecidesTheMedalTheBestTimeTheGhostAndThePanel)
{
    const struct
    {
        int collected;
        double time;
        const char* medals;
        const char* storedBest;
        int medal;
        bool failed;
        int best;
        bool newBest;
        bool ghost;
    } cases[] = {
        // A tie with gold earns it, but the ghost needs strictly less.
        {1, 30000.0, "30000\r\n40000\r\n50000", "-1", 1, false, 30000, true, false},
        {1, 29000.0, "30000\r\n40000\r\n50000", "-1", 1, false, 29000, true, true},
        {1, 45000.0, "30000\r\n40000\r\n50000", "40000", 3, false, 40000, false, false},
        {1, 35000.0, "30000\r\n40000\r\n50000", "30000", 2, false, 30000, false, false},
        {0, 20000.0, "30000\r\n40000\r\n50000", "-1", 1, true, -1, false, false},
        {1, 60000.0, "30000\r\n40000\r\n50000", "-1", 0, true, -1, false, false},
        // Stored truncated, and compared with the medal times as stored: a
        // run that stores the gold time earns gold.
        {1, 999.9, "2000\r\n3000\r\n4000", "-1", 1, false, 999, true, true},
        {1, 30000.5, "30000\r\n40000\r\n50000", "-1", 1, false, 30000, true, false},
        {1, 50000.9, "30000\r\n40000\r\n50000", "-1", 3, false, 50000, true, false},
        {1, 999.5, "2000\r\n3000\r\n4000", "999", 1, false, 999, false, false},
        // A stored value that is no time is a damaged file: nothing is
        // stored over it, and the run that was not stored is no best.
        {1, 1000.0, "2000\r\n3000\r\n4000", "0", 1, false, -1, false, false},
        {1, 45000.0, "30000\r\n40000\r\n50000", "-5", 3, false, -1, false, false},
        {1, 45000.0, "30000\r\n40000\r\n50000", "abc", 3, false, -1, false, false},
        {1, 45000.0, "30000\r\n40000\r\n50000", "", 3, false, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " ms, best " << c.storedBest);
        std::vector<std::string> lines = DefaultBestTimeLines();
        lines[2] = c.storedBest;
        const std::string user = JoinLines(lines);
        StartTrack(
            [](Kelvane::Layer& layer) {
                KelTest::AddTriggerBox(layer, new CheckPointClass(), "checkPoint", {4000.0f, 0.0f}, 10.0f, 10.0f);
            },
            c.medals, user);
        // The countdown in two long frames, the car held through both.
        StepMilliseconds(1968.75);
        Race().HoldCar();
        StepMilliseconds(1031.25);
        ASSERT_TRUE(Race().IsStarted());
        for (int i = 0; i < c.collected; ++i)
            Race().CheckpointCollected();
        Race().HoldCar();
        StepMilliseconds(c.time);
        Race().FinishTrack();
        const std::string stored = ReadFile("Saves/user.txt");

        EXPECT_EQ(Race().GetMedal(), c.medal);
        EXPECT_EQ(Race().IsFailed(), c.failed);
        EXPECT_EQ(Race().IsNewBest(), c.newBest);
        EXPECT_EQ(Race().GetBestTime(), c.failed ? std::stoi(c.storedBest) : c.best);
        if (c.newBest)
            EXPECT_NE(stored.find("level1\r\n0\r\n" + std::to_string(c.best)), std::string::npos) << stored;
        else
            EXPECT_EQ(stored, user);
        EXPECT_EQ(!ReadFile("Saves/Playback/playback1.bin").empty(), c.ghost);

        // Later calls change nothing.
        Race().CheckpointCollected();
        Race().FinishTrack();
        EXPECT_EQ(Race().GetMedal(), c.medal);
        EXPECT_EQ(Race().IsFailed(), c.failed);
        EXPECT_EQ(ReadFile("Saves/user.txt"), stored);
    }
}

// What stands at path: its kind, mode, identity, size and time, and the
// bytes of a regular file this process can read. A save over it, even with
// the same bytes, replaces the file and changes its identity.
std::string Snapshot(const std::string& path)
{
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0)
        return "missing";
    std::ostringstream out;
    out << status.st_mode << ' ' << status.st_ino << ' ' << status.st_size << ' ' << status.st_mtim.tv_sec << '.'
        << status.st_mtim.tv_nsec << ' ';
    if (S_ISREG(status.st_mode))
        out << std::ifstream(path, std::ios::binary).rdbuf();
    return out.str();
}

// Neither the best times nor the ghost of a best the game could not read are
// written over by a gold run.
TEST_F(RaceLevelTest, ABestTimeFileThatCannotBeReadIsLeftAsItIsWithItsGhostThroughARaceAndTheEndGame)
{
    const struct
    {
        const char* what;
        std::function<void(const std::string& path)> make;
    } cases[] = {
        {"no read permission",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << "level1\r\n0\r\n40000";
             std::filesystem::permissions(path, std::filesystem::perms::none);
         }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"over the size cap",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << "level1\r\n0\r\n40000\r\n" << std::string(1 << 20, '7');
         }},
        // Damaged: a slower run than the best it holds must not replace it.
        {"one byte changed",
         [](const std::string& path) {
             std::vector<std::string> lines = DefaultBestTimeLines();
             lines[0] = "levEl1";
             lines[1] = "0";
             lines[2] = "14700";
             std::ofstream(path, std::ios::binary) << JoinLines(lines);
         }},
        {"empty", [](const std::string& path) { std::ofstream(path, std::ios::binary).flush(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Permissions do not hold the superuser back: the file would read.
        if (std::string(c.what) == "no read permission" && ::geteuid() == 0)
            continue;
        StartRace();
        Factory().SetContentBuilder(KelTest::kEndgameIndex, KelTest::ScreenContent());
        KelTest::WriteScreenFiles(Harness());
        Harness().WriteFile("Saves/level.txt", KelTest::MedalTimeFile());
        const std::string path = Harness().Folder().Path() + "/Saves/user.txt";
        c.make(path);
        Harness().WriteFile("Saves/Playback/playback1.bin", std::string("\3\0\0\0", 4) + std::string(12, '\0'));
        const std::string ghost = Harness().Folder().Path() + "/Saves/Playback/playback1.bin";
        const std::string before = Snapshot(path);
        const std::string ghostBefore = Snapshot(ghost);
        testing::internal::CaptureStderr();

        Harness().Step(2);
        ASSERT_NE(CurrentRaceLevel(), nullptr);
        EXPECT_EQ(Race().GetBestTime(), -1);
        StepMilliseconds(1968.75);
        Race().HoldCar();
        StepMilliseconds(1031.25);
        ASSERT_TRUE(Race().IsStarted());
        Race().HoldCar();
        StepMilliseconds(25000.0);
        Race().FinishTrack();
        EXPECT_EQ(Race().GetMedal(), 1);
        EXPECT_FALSE(Race().IsNewBest()) << "no best was stored";
        EXPECT_EQ(Race().GetBestTime(), -1);
        EXPECT_EQ(TextOf("bestTimingText"), "--:--:--");
        EXPECT_EQ(Snapshot(ghost), ghostBefore);

        Game().GoToLevel("endgame");
        Harness().Step(131);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_NE(FindObjectByName<Kelvane::Text>("timing"), nullptr);
        EXPECT_EQ(TextOf("timing"), "--:--:--");
        EXPECT_EQ(Snapshot(path), before);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        std::istringstream lines(said);
        int naming = 0;
        for (std::string line; std::getline(lines, line);)
            naming += line.find(path) != std::string::npos;
        EXPECT_EQ(naming, 1) << said;
    }
}

// The medal times are the game's own: whatever stands in the medal-time
// file's place, a run under the built gold time clears the track with gold
// and stores its best, and a file that is there but is not one the game
// writes is named once with what is wrong and left as it is.
TEST_F(RaceLevelTest, WithoutAMedalTimeFileToReadTheRaceUsesTheTimesTheGameWasBuiltWith)
{
    const std::filesystem::path builtPath = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Saves/level.txt";
    std::ifstream builtFile(builtPath, std::ios::binary);
    const std::string built{std::istreambuf_iterator<char>(builtFile), std::istreambuf_iterator<char>()};
    const MedalTimes times = FindMedalTimes(SplitLines(built), "level1");
    ASSERT_GT(times.gold, 1000);
    std::string withoutLevel7 = built;
    const std::size_t level7 = withoutLevel7.find("level7\r\n");
    withoutLevel7.erase(level7, withoutLevel7.find("level8\r\n") - level7);
    const struct
    {
        const char* what;
        std::optional<std::string> file;
        const char* damage;
    } cases[] = {
        {"missing", std::nullopt, nullptr},
        {"empty", "", "it holds no records"},
        {"with a byte-order mark", "\xEF\xBB\xBF" + built, "line 1 is not \"level1\""},
        {"without level7's record", withoutLevel7, "line 25 is not \"level7\""},
        {"garbage", std::string("\x7F" "ELF\x02\x01\x01\0\0zz", 11), "line 1 is not \"level1\""},
        {"with level1's times out of order", "level1\r\n3\r\n2\r\n1" + built.substr(built.find("\r\nlevel2")),
         "the times of level1 are not gold, silver, bronze from the fastest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartRace();
        const std::string path = Harness().Folder().Path() + "/Saves/level.txt";
        std::filesystem::remove(path);
        if (c.file)
            Harness().WriteFile("Saves/level.txt", *c.file);
        Harness().WriteFile("Saves/user.txt", JoinLines(DefaultBestTimeLines()));
        testing::internal::CaptureStderr();
        Harness().Step(2);
        ASSERT_NE(CurrentRaceLevel(), nullptr);
        EXPECT_EQ(TextOf("goldTimingText"), FormatTiming(times.gold));
        EXPECT_EQ(TextOf("bronzeTimingText"), FormatTiming(times.bronze));
        StepMilliseconds(1968.75);
        Race().HoldCar();
        StepMilliseconds(1031.25);
        ASSERT_TRUE(Race().IsStarted());
        Race().HoldCar();
        StepMilliseconds(times.gold - 1000);
        Race().FinishTrack();
        EXPECT_FALSE(Race().IsFailed());
        EXPECT_EQ(Race().GetMedal(), 1);
        EXPECT_TRUE(Race().IsNewBest());
        // Another start reads the file again and says nothing more.
        Game().RestartLevel();
        Harness().Step(2);
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(Race().GetBestTime(), times.gold - 1000);
        EXPECT_NE(ReadFile("Saves/user.txt").find("level1\r\n0\r\n" + std::to_string(times.gold - 1000)),
                  std::string::npos);
        // A missing file comes back as the game was built with it.
        EXPECT_EQ(ReadFile("Saves/level.txt"), c.file.value_or(built));
        std::istringstream lines(said);
        int naming = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.find(path) != std::string::npos) {
                ++naming;
                EXPECT_NE(line.find(std::string("is damaged: ") + (c.damage ? c.damage : "")), std::string::npos)
                    << line;
            }
        }
        EXPECT_EQ(naming, c.damage ? 1 : 0) << said;
    }
}

// A run replayed or loaded from a saved game is judged at its finish by the
// best stored then: one slower than a best stored since leaves the best, its
// ghost and the panel as they were, a faster one is stored. The clock stops
// at the finish, so a load or the end of a replay brings the panel back with
// the finishing time.
TEST_F(RaceLevelTest, AReplayedOrLoadedRunIsABestOnlyAgainstTheBestStoredAtItsFinish)
{
    const std::string betterGhost = std::string("\3\0\0\0", 4) + std::string(12, '\0');
    const struct
    {
        const char* what;
        bool replay;
        // The best stored since, from the run's finishing time.
        int sinceFinish;
        bool newBest;
    } cases[] = {
        {"a replay of a slower run", true, -1, false},
        {"a replay of a faster run", true, 1, true},
        {"a load of a slower run", false, -1, false},
        {"a load of a faster run", false, 1, true},
    };
    const auto stepUntil = [this](const std::function<bool()>& done) {
        for (int step = 0; step < 1500 && !done(); ++step)
            Harness().Step(1);
        return done();
    };
    const auto finished = [] { return CurrentRaceLevel() && CurrentRaceLevel()->IsFinished(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The end point falls on the car a little after the start.
        StartTrack([](Kelvane::Layer& layer) {
            KelTest::AddBodyBox(layer, new EndPointClass(), "endPoint", {0.0f, 6000.0f}, 20.0f, 20.0f);
        });
        if (c.replay)
            Game().ReplayRecordingStart("run");
        else
            Game().Save("run");
        ASSERT_TRUE(stepUntil(finished));
        ASSERT_TRUE(Race().IsStarted());
        ASSERT_FALSE(Race().IsFailed());
        const int finish = static_cast<int>(Race().GetTime());
        const int storedSince = finish + c.sinceFinish;
        ASSERT_LT(storedSince, 30000) << "under gold: the ghost goes with the best";
        Harness().Step(60);
        if (c.replay) {
            Game().ReplayRecordingStop();
            Harness().Step(1);
        }

        std::vector<std::string> user = DefaultBestTimeLines();
        user[1] = "0";
        user[2] = std::to_string(storedSince);
        Harness().WriteFile("Saves/user.txt", JoinLines(user));
        Harness().WriteFile("Saves/Playback/playback1.bin", betterGhost);
        if (c.replay)
            Game().ReplayStart("run");
        else
            Game().Load("run");
        Harness().Step(1);
        ASSERT_FALSE(finished());
        ASSERT_TRUE(stepUntil(finished));
        EXPECT_EQ(static_cast<int>(Race().GetTime()), finish);
        EXPECT_EQ(Race().IsNewBest(), c.newBest);
        const int best = c.newBest ? finish : storedSince;
        EXPECT_EQ(Race().GetBestTime(), best);
        EXPECT_EQ(TextOf("bestTimingText"), FormatTiming(best));
        user[2] = std::to_string(best);
        EXPECT_EQ(ReadFile("Saves/user.txt"), JoinLines(user));
        EXPECT_EQ(ReadFile("Saves/Playback/playback1.bin") == betterGhost, !c.newBest);
        Harness().Step(2);
        EXPECT_EQ(FindObjectByName<Kelvane::Text>("newBestTiming")->GetOpacity(), c.newBest ? 1.0f : 0.0f);
        EXPECT_EQ(TextOf("trackClearTiming"), FormatTiming(finish));

        // The panel a while after the finish, back from a replay's end or a
        // load: with the finishing time.
        if (c.replay) {
            ASSERT_TRUE(stepUntil([this] { return !Game().IsReplaying(); }));
        } else {
            Harness().Step(60);
            Game().Save("panel");
            Harness().Step(60);
            Game().Load("panel");
        }
        Harness().Step(2);
        ASSERT_TRUE(finished());
        EXPECT_EQ(TextOf("trackClearTiming"), FormatTiming(finish));
    }
}

TEST_F(RaceLevelTest, ThePauseFreezesTheRaceAndTheResumeGivesTheCarItsMotionBack)
{
    StartTrack();
    // The race again, now with its music.
    Fixture().WriteMusic();
    Game().RestartLevel();
    Harness().Step(2);
    Kelvane::JukeBox& jukeBox = *Race().GetJukeBox();
    StepToStart();
    ASSERT_EQ(jukeBox.GetMusicVolume(), 1.0f);
    Harness().Hold(Input::EngineKey::kRight);
    Harness().Step(40);
    Harness().Release(Input::EngineKey::kRight);
    Math::Vector2D before;
    Part("body").GetVelocity(before);
    ASSERT_GT(before.x * before.x, 0.0f);

    Harness().Tap(Input::EngineKey::kEscape);
    Harness().Step(1);
    ASSERT_TRUE(Race().IsPaused());
    const float time = Race().GetTime();
    const std::string timing = TextOf("timingText");
    const Math::Vector2D place(Part("body").GetPositionX(), Part("body").GetPositionY());
    // Held once: only the contacts of the resting car move it, by a hair.
    for (int update = 1; update <= 100; ++update) {
        Harness().Step(1);
        ASSERT_EQ(ForceCount(Part("body")), 0) << update;
        ASSERT_NEAR(Part("body").GetPositionX(), place.x, 0.05f) << update;
        ASSERT_NEAR(Part("body").GetPositionY(), place.y, 0.05f) << update;
        ASSERT_EQ(jukeBox.GetMusicVolume(), 0.0f) << update;
    }
    EXPECT_EQ(Race().GetTime(), time);
    EXPECT_EQ(TextOf("timingText"), timing);

    Harness().Tap(Input::EngineKey::kEscape);
    for (int update = 0; update < 200 && Race().IsPaused(); ++update)
        Harness().Step(1);
    ASSERT_FALSE(Race().IsPaused());
    EXPECT_GE(Race().GetTime(), time);
    EXPECT_EQ(ForceCount(Part("body")), 1);
    Harness().Step(1);
    EXPECT_EQ(jukeBox.GetMusicVolume(), 1.0f);
}

TEST_F(RaceLevelTest, APauseDuringTheCountdownDelaysTheRelease)
{
    StartTrack();
    Harness().Step(KelTest::UpdatesIn(1.0) - 1);
    ASSERT_EQ(Race().GetTime(), 1000.0f);
    Harness().Tap(Input::EngineKey::kEscape);
    Harness().Step(KelTest::UpdatesIn(2.0));
    EXPECT_TRUE(Race().IsPaused());
    // The update that opened the pause still counted.
    EXPECT_EQ(Race().GetTime(), RaceMilliseconds(KelTest::UpdatesIn(1.0) + 1));
    Harness().Tap(Input::EngineKey::kEscape);
    for (int update = 0; update < 200 && Race().IsPaused(); ++update)
        Harness().Step(1);
    ASSERT_FALSE(Race().IsPaused());
    for (int update = 0; update < 100 && Race().GetTime() < RaceMilliseconds(kReleaseUpdate - 1); ++update)
        Harness().Step(1);
    EXPECT_EQ(ForceCount(Part("body")), 0);
    Harness().Step(1);
    EXPECT_EQ(Race().GetTime(), 2000.0f);
    EXPECT_EQ(ForceCount(Part("body")), 1);
}

TEST_F(RaceLevelTest, EnterRestartsTheLevelAndAFallBelowTheDepthRestartsIt)
{
    StartTrack();
    StepToStart();
    Harness().Step(10);
    ASSERT_FALSE(Race().GetPlayback().GetRecordedSamples().empty());
    // Held, so the new level cannot take the old one's address.
    const Core::SmartPointer<Kelvane::Level> old = Game().GetCurrentLevel();
    Harness().Tap(Input::EngineKey::kEnter);
    Harness().Step(1);
    EXPECT_EQ(FindObjectByName<Kelvane::Text>("restarting")->GetOpacity(), 0.5f);
    EXPECT_EQ(Game().GetCurrentLevel(), old.Get());
    // The next frame builds the new level and runs its first update, from 0.
    Harness().Step(1);
    EXPECT_NE(Game().GetCurrentLevel(), old.Get());
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 2u);
    EXPECT_TRUE(Race().GetPlayback().GetRecordedSamples().empty());
    EXPECT_FALSE(Race().IsStarted());
    EXPECT_EQ(Race().GetTime(), RaceMilliseconds(1));

    // The whole car sinks, held, so its joints stay as they were.
    StepToStart();
    const auto sinkCar = [](float bodyY) {
        for (const char* name : kCarParts)
            Part(name).SetPositionY(Part(name).GetPositionY() - Part("body").GetPositionY() + bodyY);
    };
    Race().HoldCar();
    sinkCar(-1000.0f);
    Harness().Step(2);
    EXPECT_TRUE(Race().IsStarted());
    sinkCar(-1000.01f);
    Harness().Step(2);
    EXPECT_FALSE(Race().IsStarted());
}

// A save of the running race, full of its content, loaded back by the game:
// the same track with every object, the car going on from where it was.
TEST_F(RaceLevelTest, ASavedGameBringsTheRaceBackWithItsContent)
{
    StartTrack();
    StepToStart();
    Harness().Step(20);
    const auto objectCount = [this] {
        std::vector<Kelvane::GameObject*> objects;
        Game().GetCurrentLevel()->GetAllGameObjects(objects);
        return objects.size();
    };
    Game().Save("race");
    // Saved before this frame's update.
    Harness().Step(1);
    const std::size_t objects = objectCount();
    const Math::Vector2D place(Part("body").GetPositionX(), Part("body").GetPositionY());
    Game().Load("race");
    Harness().Step(1);
    ASSERT_NE(dynamic_cast<Level1Class*>(Game().GetCurrentLevel()), nullptr);
    EXPECT_EQ(objectCount(), objects);
    // Where it rests, within a hundredth; a restart would hold it at its
    // start, far above.
    EXPECT_NEAR(Part("body").GetPositionX(), place.x, 0.01f);
    EXPECT_NEAR(Part("body").GetPositionY(), place.y, 0.01f);
}

TEST_F(RaceLevelTest, AfterTheFinishEnterAndEscapeDoNothing)
{
    StartTrack();
    StepToStart();
    Race().FinishTrack();
    LevelScreenClass* race = &Race();
    Harness().Tap(Input::EngineKey::kEscape);
    Harness().Step(1);
    Harness().Tap(Input::EngineKey::kEnter);
    Harness().Step(2);
    EXPECT_EQ(&Race(), race);
    EXPECT_FALSE(Race().IsPaused());
    EXPECT_EQ(TextOf("collectedCheckPointText"), "0");
}

// At ten drawn frames a second each frame runs four updates of 1/60 s and
// drops the rest: the race clock, and the HUD's, count what the physics
// simulated, as a box falling freely far above the track shows.
TEST_F(RaceLevelTest, AtTenFramesASecondTheRaceClockCountsTheSimulatedTime)
{
    // The gravity the test content gives a falling box.
    constexpr float kGravity = 9.8f;
    constexpr int kPasses = 10;
    StartTrack([](Kelvane::Layer& layer) {
        KelTest::AddFallingBox(layer, "faller", "faller.png", {3000.0f, 5000.0f}, 8.0f);
    });
    StepToStart();
    Game().SetPassDuration(100.0);
    const auto fallSpeed = [] {
        Math::Vector2D velocity;
        Part("faller").GetVelocity(velocity);
        return -velocity.y;
    };
    const float time = Race().GetTime();
    const float speed = fallSpeed();
    Harness().Step(kPasses);
    const float raced = Race().GetTime() - time;
    EXPECT_NEAR(raced, (fallSpeed() - speed) / kGravity * 1000.0f, 1.0f);
    EXPECT_EQ(raced, RaceMilliseconds(kPasses * 4));
    EXPECT_EQ(TextOf("timingText"), FormatTiming(static_cast<int>(Race().GetTime())));
}

// Four minutes of updates read exactly 240,000 ms, which the HUD shows and
// the medal decision and the best time take as they are.
TEST_F(RaceLevelTest, FourMinutesOfUpdatesReadExactlyFourMinutes)
{
    StartTrack({}, "240000\r\n250000\r\n260000");
    StepToStart();
    for (int update = 0; update < KelTest::UpdatesIn(240.0); ++update)
        Race().Update(KelTest::kDt);
    EXPECT_EQ(Race().GetTime(), 240000.0f);
    EXPECT_EQ(TextOf("timingText"), FormatTiming(240000));
    Race().FinishTrack();
    EXPECT_EQ(Race().GetMedal(), 1);
    EXPECT_EQ(Race().GetBestTime(), 240000);
}

} // namespace
