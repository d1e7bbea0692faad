#pragma once

#include "core/Core.h"
#include "core/SmartPointer.h"
#include "engine/ApplicationParameters.h"
#include "framework/Game.h"
#include "framework/LevelFactory.h"
#include "tests/support/ProcessWideValues.h"
#include "tests/support/ScriptedInputSource.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The framework tests' game: a real window, renderer, sound device (OpenAL's
// null driver) and engines per test, with scripted input and a folder of its
// own as the executable's folder.
namespace KelTest {

// The game's start parameters: the defaults (800 x 600, 60 Hz, no
// multisampling), windowed, no VSync.
Engine::ApplicationParameters GameParameters();

// Knows level names and their count; builds no level.
class TestLevelFactory : public Kelvane::LevelFactory
{
public:
    explicit TestLevelFactory(std::vector<std::string> names);

    int GetLevelsCount() override;
    Kelvane::Level* CreateLevel(int index) override;
    void Reset() override {}
    bool GetLevelIndex(const std::string& name, int& index) override;

private:
    std::vector<std::string> names_;
};

class TestGame : public Kelvane::Game
{
public:
    using Kelvane::Game::Game;
};

// Before each test: the core started, the framework's classes registered, a
// temporary folder as the executable's folder, the scripted input installed
// and a game built at level 0 with the
// frame-rate lock off, with no camera listening and the camera flight at its
// start. After it: the game destroyed, the folder, the collision and physics
// process-wide values and the cameras' shared state put back.
class GameTest : public ::testing::Test
{
protected:
    // The levels of the test factory.
    static const std::vector<std::string>& LevelNames();

    void SetUp() override;
    void TearDown() override;

    // Replaces the game with one started at startingLevel.
    void BuildGame(unsigned startingLevel);
    void DestroyGame();

    TestGame& Game() { return *game_; }
    const TemporaryFolder& Folder() const { return *folder_; }
    Input::ScriptedInputSource& Input() { return input_; }

private:
    Core::StartupScope core_;
    ProcessWideValues values_;
    std::unique_ptr<TemporaryFolder> folder_;
    Input::ScriptedInputSource input_;
    Core::SmartPointer<TestGame> game_;
};

} // namespace KelTest
