#pragma once

#include "core/SmartPointer.h"
#include "game/app/MyLevelFactory.h"
#include "game/common/DunehopClass.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>

// The game's own application in a game harness, for the game's tests and
// benchmarks.
namespace KelTest {

// The engine path of the race levels' music.
inline constexpr const char* kMusicFile = "Resources/JukeBoxes/JukeBoxBGM/level - bgm2.wav";

class DunehopGame
{
public:
    // The game as its creator makes it.
    DunehopGame();
    // A game of a factory of the test's, started at startingLevel.
    DunehopGame(MyLevelFactory* factory, unsigned startingLevel);

    DunehopClass& Game() const { return static_cast<DunehopClass&>(harness_->Game()); }
    GameHarness& Harness() const { return *harness_; }
    // Whether the game locked its frame rate, before the harness unlocked it.
    bool WasFrameRateLocked() const { return frameRateLocked_; }
    // A minute of silence at the music's path.
    void WriteMusic() const;
    // A new game made as the first was, in the same folder.
    void Rebuild();

private:
    void Build(const GameCreator& creator);

    GameCreator creator_;
    bool frameRateLocked_ = false;
    std::unique_ptr<GameHarness> harness_;
};

// Each test starts its game with one of the Start calls and loses it after.
class DunehopTest : public ::testing::Test
{
protected:
    void StartFromCreator() { game_ = std::make_unique<DunehopGame>(); }
    // The factory, which stays the test's, is Factory() until the next start:
    // a new MyLevelFactory unless one is given.
    void StartAtLevel(unsigned startingLevel, MyLevelFactory* factory = nullptr);

    void TearDown() override { game_.reset(); }

    DunehopClass& Game() const { return game_->Game(); }
    GameHarness& Harness() const { return game_->Harness(); }
    MyLevelFactory& Factory() const { return *factory_; }
    DunehopGame& Fixture() const { return *game_; }

private:
    Core::SmartPointer<MyLevelFactory> factory_;
    std::unique_ptr<DunehopGame> game_;
};

} // namespace KelTest
