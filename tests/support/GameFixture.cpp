#include "tests/support/GameFixture.h"

#include "framework/Camera.h"
#include "framework/RegisterClasses.h"
#include "platform/FileSystem.h"

namespace KelTest {

Engine::ApplicationParameters GameParameters()
{
    Engine::ApplicationParameters parameters;
    parameters.fullScreen = false;
    parameters.verticalSync = false;
    return parameters;
}

TestLevelFactory::TestLevelFactory(std::vector<std::string> names)
    : names_(std::move(names))
{
}

int TestLevelFactory::GetLevelsCount()
{
    return static_cast<int>(names_.size());
}

Kelvane::Level* TestLevelFactory::CreateLevel(int)
{
    return nullptr;
}

bool TestLevelFactory::GetLevelIndex(const std::string& name, int& index)
{
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

const std::vector<std::string>& GameTest::LevelNames()
{
    static const std::vector<std::string> names = {"splash", "menu", "level1"};
    return names;
}

void GameTest::SetUp()
{
    folder_ = std::make_unique<TemporaryFolder>();
    PAL::SetExecutableDirectory(folder_->Path().c_str());
    // Before any input object exists, so the game's keyboard and mouse read it.
    const Engine::ApplicationParameters parameters = GameParameters();
    input_.SetClientArea({0, 0, parameters.width, parameters.height});
    input_.Install();
    // Streams of the tests create the framework's classes by name.
    Kelvane::RegisterClasses();
    // The listener and the camera flight are shared by the whole run.
    Kelvane::Camera::ResetProcessWideState();
    BuildGame(0);
}

void GameTest::TearDown()
{
    DestroyGame();
    PAL::SetExecutableDirectory(nullptr);
    folder_.reset();
    values_.Restore();
    Kelvane::Camera::ResetProcessWideState();
}

void GameTest::BuildGame(unsigned startingLevel)
{
    DestroyGame();
    game_ = new TestGame(new TestLevelFactory(LevelNames()), GameParameters(), startingLevel);
    game_->LockFrameRate(false);
}

void GameTest::DestroyGame()
{
    game_ = nullptr;
}

} // namespace KelTest
