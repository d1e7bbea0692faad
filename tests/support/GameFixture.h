#pragma once

#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/Level.h"
#include "framework/LevelFactory.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The framework tests' game and level factory, whose behaviour each test
// gives as callables, and the fixture that runs them in a game harness.
namespace KelTest {

// A level whose hooks run the callables set, when set.
class TestLevel : public Kelvane::Level
{
public:
    void OnStart() override
    {
        if (onStart)
            onStart();
    }
    void Update(float dt) override
    {
        if (onUpdate)
            onUpdate(dt);
    }

    std::function<void()> onStart;
    std::function<void(float)> onUpdate;
};

// Named levels; each is built by its builder (index given), or is an empty
// Kelvane::Level without one.
class TestLevelFactory : public Kelvane::LevelFactory
{
public:
    using Builder = std::function<Kelvane::Level*(unsigned index)>;

    explicit TestLevelFactory(std::vector<std::string> names, std::vector<Builder> builders = {});

    int GetLevelsCount() override;
    Kelvane::Level* CreateLevel(int index) override;
    void Reset() override;
    bool GetLevelIndex(const std::string& name, int& index) override;

    // A count other than the names' (negative: the names' count).
    int countOverride = -1;
    // Called by Reset, and after each CreateLevel.
    std::function<void()> onReset;
    std::function<void(unsigned index)> onCreated;

private:
    std::vector<std::string> names_;
    std::vector<Builder> builders_;
};

// A game whose hooks run the callables set, when set.
class TestGame : public Kelvane::Game
{
public:
    using Kelvane::Game::Game;
    using Kelvane::Game::GenerateContacts;

    void OnFirstLevel() override;
    void OnPreUpdate(float dt) override;
    bool QueryCollision(Kelvane::GameObject* object, Kelvane::GameObject* other, float& restitution,
                        float& friction) override;
    void OnPostPhysics(float dt) override;
    // The game's own clock unless the test feeds time in through clock.
    double GetClockTime() const override;

    std::function<void()> onFirstLevel;
    std::function<void(float)> onPreUpdate;
    std::function<bool(Kelvane::GameObject*, Kelvane::GameObject*, float&, float&)> queryCollision;
    std::function<void(float)> onPostPhysics;
    std::function<double()> clock;
};

// A creator of TestGame with that factory and starting level.
GameCreator TestGameCreator(TestLevelFactory* factory, unsigned startingLevel = 0);

// Before each test a harness with a TestGame started at level 0 of a factory
// of three named, empty levels; after it the harness is gone.
class GameTest : public ::testing::Test
{
protected:
    // The levels of the test factory.
    static const std::vector<std::string>& LevelNames();

    void SetUp() override;
    void TearDown() override;

    // Replaces the game with one started at startingLevel of factory (by
    // default one of LevelNames()).
    void BuildGame(unsigned startingLevel, TestLevelFactory* factory = nullptr);
    void DestroyGame();

    TestGame& Game() { return static_cast<TestGame&>(harness_->Game()); }
    GameHarness& Harness() { return *harness_; }
    const TemporaryFolder& Folder() const { return harness_->Folder(); }
    Input::ScriptedInputSource& Input() { return harness_->Input(); }

private:
    std::unique_ptr<GameHarness> harness_;
};

} // namespace KelTest
