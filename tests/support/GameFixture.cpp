/*
 * Implements the test game and level factory, whose hooks call their std::function members when
 * set. When unset, they fall back to an empty Level, no action or the base Game's behaviour.
 * TestGameCreator binds a factory and starting level into a GameCreator that makes a new TestGame
 * on each call. GameTest builds a GameHarness from such a creator in SetUp and drops it in
 * TearDown.
 */
#include "tests/support/GameFixture.h"

namespace KelTest {

TestLevelFactory::TestLevelFactory(std::vector<std::string> names, std::vector<Builder> builders)
    : names_(std::move(names))
    , builders_(std::move(builders))
{
}

int TestLevelFactory::GetLevelsCount()
{
    // With countOverride 5 and three names, 5 levels are reported. CreateLevel(3) and
    // CreateLevel(4) then give empty Levels, as no builder exists for them.
    return countOverride >= 0 ? countOverride : static_cast<int>(names_.size());
}

Kelvane::Level* TestLevelFactory::CreateLevel(int index)
{
    // A negative index converts to a large unsigned value past builders_.size(), so it also gets
    // an empty Level.
    const auto position = static_cast<unsigned>(index);
    Kelvane::Level* level =
        position < builders_.size() && builders_[position] ? builders_[position](position) : new Kelvane::Level();
    // onCreated runs after the level exists, with the same index.
    if (onCreated)
        onCreated(position);
    return level;
}

void TestLevelFactory::Reset()
{
    if (onReset)
        onReset();
}

bool TestLevelFactory::GetLevelIndex(const std::string& name, int& index)
{
    // The first match wins if names repeat; on no match, index is left as the caller set it.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void TestGame::OnFirstLevel()
{
    if (onFirstLevel)
        onFirstLevel();
}

void TestGame::OnPreUpdate(float dt)
{
    if (onPreUpdate)
        onPreUpdate(dt);
}

bool TestGame::QueryCollision(Kelvane::GameObject* object, Kelvane::GameObject* other, float& restitution,
                              float& friction)
{
    if (queryCollision)
        return queryCollision(object, other, restitution, friction);
    // With no queryCollision set, the base Game decides restitution, friction and the result.
    return Kelvane::Game::QueryCollision(object, other, restitution, friction);
}

void TestGame::OnPostPhysics(float dt)
{
    if (onPostPhysics)
        onPostPhysics(dt);
}

double TestGame::GetClockTime() const
{
    return clock ? clock() : Kelvane::Game::GetClockTime();
}

GameCreator TestGameCreator(TestLevelFactory* factory, unsigned startingLevel)
{
    // The first game takes the factory's reference; later calls build
    // nothing new from it.
    Core::SmartPointer<TestLevelFactory> held = factory;
    // Each call makes a new TestGame over the same factory, so rebuilding through the same creator
    // reuses that factory.
    return [held, startingLevel](const Engine::ApplicationParameters& parameters) {
        return Core::SmartPointer<Kelvane::Game>(new TestGame(held.Get(), parameters, startingLevel));
    };
}

const std::vector<std::string>& GameTest::LevelNames()
{
    static const std::vector<std::string> names = {"splash", "menu", "level1"};
    return names;
}

void GameTest::SetUp()
{
    // Starts at level 0 of a fresh factory over LevelNames().
    harness_ = std::make_unique<GameHarness>(TestGameCreator(new TestLevelFactory(LevelNames())));
}

void GameTest::TearDown()
{
    harness_.reset();
}

void GameTest::BuildGame(unsigned startingLevel, TestLevelFactory* factory)
{
    // A null factory gets a fresh factory of LevelNames(), so callbacks set on the previous
    // factory are not carried into the new game.
    harness_->BuildGame(TestGameCreator(factory ? factory : new TestLevelFactory(LevelNames()), startingLevel));
}

void GameTest::DestroyGame()
{
    harness_->DestroyGame();
}

} // namespace KelTest
