/*
 * Tests MyLevelFactory both alone and inside a started game. Alone, it checks the exact
 * name-to-index lookup. In a game, indices out of range must build nothing, and a reset must clear
 * every cached level part but keep the collision actors. A race level's jukebox must play, and a
 * restart must replace it along with the level, camera and viewport. A ground file that cannot be
 * read must be reported once, however often the track restarts.
 */
#include "core/SmartPointer.h"
#include "framework/Camera.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Viewport.h"
#include "game/app/MyLevelFactory.h"
#include "sound/SoundEngine.h"
#include "tests/support/DunehopFixture.h"
#include "tests/support/StderrLines.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using KelTest::DunehopTest;

// The harness's fixed frame time is in milliseconds; jukebox time is compared in seconds.
constexpr float kFrameSeconds = KelTest::GameHarness::kFixedFrameTime / 1000.0;

TEST(MyLevelFactory, NamesAnswerWithTheirIndexExactlyAsWritten)
{
    // A factory with no game behind it, enough for name queries.
    const Core::SmartPointer<MyLevelFactory> factory = new MyLevelFactory();
    EXPECT_EQ(factory->GetLevelsCount(), 13);
    EXPECT_STREQ(factory->GetClassName(), "Object");
    const struct
    {
        const char* name;
        int index;
    } known[] = {{"splash", 0}, {"menu", 1}, {"level1", 2}, {"level10", 11}, {"endgame", 12}};
    for (const auto& row : known) {
        // -7 is a sentinel: a failed lookup must leave the index untouched.
        int index = -7;
        EXPECT_TRUE(factory->GetLevelIndex(row.name, index)) << row.name;
        EXPECT_EQ(index, row.index) << row.name;
    }
    // Wrong case, a leading zero, a trailing space, a name past level10, and the empty string are
    // all refused.
    for (const char* name : {"Level1", "level01", "level1 ", "level11", ""}) {
        int index = -7;
        EXPECT_FALSE(factory->GetLevelIndex(name, index)) << '"' << name << '"';
        EXPECT_EQ(index, -7) << '"' << name << '"';
    }
}

// Every build registers its collision actors with the game, so it needs one.
TEST_F(DunehopTest, IndicesOutsideTheLevelsBuildNothing)
{
    StartAtLevel(0);
    Harness().Step(1);
    // Cleared first, so the null HUD and viewport after each call show that the failed build set
    // nothing.
    Factory().ResetObjectGlobals();
    // 13 is one past the last level, and -1 is below the first.
    for (const int index : {13, -1}) {
        EXPECT_EQ(Factory().CreateLevel(index), nullptr) << index;
        EXPECT_EQ(Factory().GetHudLayer(), nullptr) << index;
        EXPECT_EQ(Factory().GetViewport(), nullptr) << index;
    }
}

TEST_F(DunehopTest, AResetForgetsEveryPartOfEveryLevelButTheCollisionActors)
{
    StartAtLevel(0);
    Harness().Step(1);
    for (const char* name : {"level2", "endgame"}) {
        Game().GoToLevel(name);
        Harness().Step(1);
    }
    // 12 is the end-game screen, reached after level2, so several levels have been built before
    // the reset.
    ASSERT_EQ(Game().GetCurrentLevelIndex(), 12u);
    // The actors are saved before the reset, to compare them slot by slot after it.
    std::array<Collision2D::CollisionActor*, MyLevelFactory::kCollisionActorsCount> actors{};
    for (unsigned slot = 0; slot < actors.size(); ++slot)
        actors[slot] = Factory().GetCollisionActor(slot);

    Factory().ResetObjectGlobals();

    for (unsigned index = 0; index < MyLevelFactory::kLevelsCount; ++index) {
        EXPECT_EQ(Factory().GetCamera(index), nullptr) << index;
        EXPECT_EQ(Factory().GetLevel(index), nullptr) << index;
    }
    EXPECT_EQ(Factory().GetViewport(), nullptr);
    EXPECT_EQ(Factory().GetHudLayer(), nullptr);
    EXPECT_EQ(Factory().GetLayer1(), nullptr);
    EXPECT_EQ(Factory().GetLayer2(), nullptr);
    EXPECT_EQ(Factory().GetJukeBox(), nullptr);
    for (unsigned slot = 0; slot < actors.size(); ++slot)
        EXPECT_EQ(Factory().GetCollisionActor(slot), actors[slot]) << slot;
}

TEST_F(DunehopTest, ARaceLevelPlaysItsMusicAndARestartStartsItAgain)
{
    StartAtLevel(2);
    // The music is written before the step that builds the level.
    Fixture().WriteMusic();
    Harness().Step(1);
    const Core::SmartPointer<Kelvane::JukeBox> first = Factory().GetJukeBox();
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(Game().GetCurrentLevel()->GetJukeBox(), first.Get());
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->GetCurrentTrack(), 0);
    EXPECT_TRUE(first->GetRepeat());
    EXPECT_FALSE(first->GetShuffle());
    // The gain is applied at the jukebox's first pass.
    Harness().Step(10);
    EXPECT_EQ(first->GetMusicVolume(), 1.0f);
    // Ten fixed frames give exactly ten frame times of elapsed play.
    EXPECT_EQ(first->GetElapsed(), 10 * kFrameSeconds);

    // Held here, the old parts cannot hand their addresses to the new ones.
    const Core::SmartPointer<Kelvane::Level> level = Factory().GetLevel(2);
    const Core::SmartPointer<Kelvane::Camera> camera = Factory().GetCamera(2);
    const Core::SmartPointer<Kelvane::Viewport> viewport = Factory().GetViewport();
    // The restart builds a new level, camera, viewport and jukebox in place of the held ones.
    Game().RestartLevel();
    Harness().Step(1);

    Kelvane::JukeBox* second = Factory().GetJukeBox();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());
    EXPECT_EQ(Game().GetCurrentLevel()->GetJukeBox(), second);
    EXPECT_NE(Factory().GetLevel(2), level.Get());
    EXPECT_EQ(Factory().GetLevel(2), Game().GetCurrentLevel());
    EXPECT_NE(Factory().GetCamera(2), camera.Get());
    EXPECT_NE(Factory().GetViewport(), viewport.Get());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(second->GetCurrentTrack(), 0);
    // Built at the start of the pass, played through its end.
    EXPECT_EQ(second->GetElapsed(), kFrameSeconds);
}

// A track's ground file that is missing, or there but no file, is named once
// in the game's run with the reason, however often the track restarts.
TEST_F(DunehopTest, AGroundFileThatCannotBeReadIsNamedOnceWithItsReason)
{
    // Layer 0's file is left absent, and layer 2's is made a folder in its place.
    StartAtLevel(2);
    const struct
    {
        unsigned layer;
        bool folder;
        const char* reason;
    } files[] = {
        {0, false, "No such file or directory"},
        {2, true, "not a regular file"},
    };
    for (const auto& file : files) {
        if (file.folder)
            std::filesystem::create_directories(Harness().Folder().Path() + "/" +
                                                KelTest::GameHarness::StaticCollisionFile(2, file.layer));
    }
    testing::internal::CaptureStderr();
    Harness().Step(1);
    // One first build and two restarts, three reads in all, must still give one line for each
    // file.
    for (int restart = 0; restart < 2; ++restart) {
        Game().RestartLevel();
        Harness().Step(1);
    }
    ASSERT_EQ(Game().GetCurrentLevelIndex(), 2u);
    const std::string said = testing::internal::GetCapturedStderr();
    for (const auto& file : files) {
        const std::string name = KelTest::GameHarness::StaticCollisionFile(2, file.layer);
        SCOPED_TRACE(name);
        std::istringstream lines(said);
        std::string aboutTheFile;
        for (std::string line; std::getline(lines, line);) {
            // Lines are matched on the file name alone, so a line that names the file with any
            // path is counted.
            if (line.find(std::filesystem::path(name).filename().string()) != std::string::npos)
                aboutTheFile += line + "\n";
        }
        // Exactly one matching line, naming the full path and the reason for that file.
        KelTest::ExpectOneLineNaming(aboutTheFile, Harness().Folder().Path() + "/" + name, file.reason);
    }
}

} // namespace
