// Level change requests and the change the next frame carries out.
#include "collision/CollisionEngine.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "gui/Form.h"
#include "gui/HUD.h"
#include "platform/EngineKeyTable.h"
#include "sound/SoundEngine.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using FrameworkTesting::Probe;
using KelTest::TestLevel;
using KelTest::TestLevelFactory;

// One value per level change call of the game, picked by the table below.
enum class Request
{
    kLevel,
    kNext,
    kPrevious,
    kLast,
    kFirst,
    kStarting,
    kRestart,
};

struct RequestCase
{
    // current is the level index the game is built at, count is the level count the factory
    // reports, and name is used only by kLevel.
    unsigned current;
    int count;
    Request request;
    const char* name;
    // -1: nothing requested.
    int requested;
};

class LevelSwitching : public KelTest::GameTest
{
protected:
    // A factory of the three named levels, each built with one layer holding
    // one probe with a collision object and a body; the builds are logged.
    TestLevelFactory* BuildingFactory()
    {
        // Three copies of one builder; each run logs its index and builds the level described
        // above.
        std::vector<TestLevelFactory::Builder> builders(3, [this](unsigned index) {
            log.push_back("create " + std::to_string(index));
            auto* level = new TestLevel();
            auto* layer = new Kelvane::Layer(0.0f);
            level->AddLayer(layer);
            Core::SmartPointer<Probe> probe = new Probe("probe");
            // A collision object and a rigid body, so a restart can be checked to empty both
            // engines.
            probe->AddCollision(new Collision2D::DynamicObject(), layer->GetCollisionId());
            probe->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, {}), Physics2D::RigidBody::kEuler);
            layer->AddGameObject(probe.Get());
            // Kept here so a probe can still be checked after its level is gone.
            probes.push_back(probe);
            // Copied into each level built after the test sets it, so levels built earlier get no
            // hook.
            if (onStart)
                level->onStart = onStart;
            return level;
        });
        auto* factory = new TestLevelFactory(LevelNames(), builders);
        // Logged as reset, which appears between one level's build and the next.
        factory->onReset = [this] { log.push_back("reset"); };
        return factory;
    }

    std::vector<std::string> log;
    std::vector<Core::SmartPointer<Probe>> probes;
    std::function<void()> onStart;
};

TEST_F(LevelSwitching, RequestsCompareWithTheLevelCount)
{
    // Rows read as current, count, request, name, expected index. Next from the last of 3,
    // Previous from 0, and Last or First with 0 levels request nothing. Restart and Starting at
    // index 2 request 2 with 3 levels and nothing with 2. A name counts only if its index, 2 for
    // level1, is below the count.
    const std::vector<RequestCase> cases = {
        {0, 3, Request::kNext, "", 1},
        {2, 3, Request::kNext, "", -1},
        {1, 3, Request::kPrevious, "", 0},
        {0, 3, Request::kPrevious, "", -1},
        {0, 3, Request::kLast, "", 2},
        {0, 0, Request::kLast, "", -1},
        {2, 3, Request::kFirst, "", 0},
        {0, 0, Request::kFirst, "", -1},
        {1, 3, Request::kRestart, "", 1},
        {2, 2, Request::kRestart, "", -1},
        {2, 3, Request::kStarting, "", 2},
        {2, 2, Request::kStarting, "", -1},
        {0, 3, Request::kLevel, "level1", 2},
        {0, 3, Request::kLevel, "nope", -1},
        {0, 2, Request::kLevel, "level1", -1},
    };
    for (const RequestCase& row : cases) {
        TestLevelFactory* factory = new TestLevelFactory(LevelNames());
        BuildGame(row.current, factory);
        // Set after BuildGame, so only the requests below see the overridden count.
        factory->countOverride = row.count;
        // Stays unchanged for the calls whose result is not kept.
        unsigned returned = 12345;
        switch (row.request) {
        case Request::kLevel:
            returned = Game().GoToLevel(row.name);
            break;
        case Request::kNext:
            returned = Game().GoToNextLevel();
            break;
        case Request::kRestart:
            returned = Game().RestartLevel();
            break;
        case Request::kPrevious:
            Game().GoToPreviousLevel();
            break;
        case Request::kLast:
            Game().GoToLastLevel();
            break;
        case Request::kFirst:
            Game().GoToFirstLevel();
            break;
        case Request::kStarting:
            Game().GoToStartingLevel();
            break;
        }
        const std::string label = "current " + std::to_string(row.current) + ", count " + std::to_string(row.count) +
                                  ", request " + std::to_string(static_cast<int>(row.request)) + " " + row.name;
        EXPECT_EQ(Game().IsLevelChangeRequested(), row.requested >= 0) << label;
        if (row.requested >= 0) {
            EXPECT_EQ(Game().GetRequestedLevelIndex(), static_cast<unsigned>(row.requested)) << label;
        }
        if (row.request == Request::kLevel || row.request == Request::kNext || row.request == Request::kRestart) {
            // GoToLevel, GoToNextLevel and RestartLevel return the level count in every row,
            // whether or not a change was requested.
            EXPECT_EQ(returned, static_cast<unsigned>(row.count)) << label;
        }
    }
}

TEST_F(LevelSwitching, OnlyTheLastRequestOfAFrameIsBuilt)
{
    BuildGame(0, BuildingFactory());
    Game().onFirstLevel = [this] { log.push_back("first level"); };
    // The first two steps build level 0 and run the first-level hook.
    Harness().Step(2);
    Game().GoToLastLevel();
    // GoToLastLevel asks for 2, then GoToNextLevel from 0 replaces that with 1; the log shows only
    // level 1 built, after one reset.
    Game().GoToNextLevel();
    Harness().Step(1);
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"create 0", "first level", "reset", "create 1"}));
}

TEST_F(LevelSwitching, RestartBuildsTheLevelAfreshOnEmptiedEngines)
{
    BuildGame(1, BuildingFactory());
    Harness().Step(3);
    Kelvane::Level* first = Game().GetCurrentLevel();
    // Keeps the old level alive so its torn-down state can still be read after it is replaced.
    const Core::SmartPointer<Kelvane::Level> keep = first;
    EXPECT_EQ(probes.back()->GetID(), 0u);

    Game().RestartLevel();
    Harness().Step(1);
    ASSERT_NE(Game().GetCurrentLevel(), first);
    EXPECT_TRUE(first->IsTornDown());
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 1u);
    // Only the new level's layer and body; the new probe counts ids from 0.
    EXPECT_EQ(Game().GetCollisionEngine()->GetLayerCount(), 1);
    EXPECT_EQ(Game().GetPhysicsEngine()->GetRigidBodies().size(), 1u);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes.back()->GetID(), 0u);
    EXPECT_EQ(probes.back()->GetPhysicsId(), 1u);
    // The probe from the first build is destroyed along with its level.
    EXPECT_TRUE(probes.front()->IsDestroyed());
}

TEST_F(LevelSwitching, ChangeRequestedByTheNewLevelsStartIsDropped)
{
    BuildGame(0, BuildingFactory());
    Harness().Step(2);
    // Set only now, so level 0 has no hook and only level 1's start asks for level 0.
    onStart = [this] { Game().GoToFirstLevel(); };
    Game().GoToNextLevel();
    Harness().Step(3);
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 1u);
    EXPECT_FALSE(Game().IsLevelChangeRequested());
    // There is no second create 0: the request made by the new level's start is dropped rather
    // than carried out a frame later.
    EXPECT_EQ(log, (std::vector<std::string>{"create 0", "reset", "create 1"}));
}

TEST_F(LevelSwitching, ChangeClearsTheHudFreesTheSoundsAndIgnoresKeysHeldThrough)
{
    BuildGame(0, BuildingFactory());
    const SoundFixtures::Bytes wav =
        SoundFixtures::PcmWav(1, 22050, 16, SoundFixtures::Pcm(SoundFixtures::Sine(2205, 22050, 440.0, 0.5), 16));
    Folder().WriteFile("beep.wav", std::string(wav.begin(), wav.end()));
    const Core::String path = Folder().Path() + "/beep.wav";
    SoundEngine& sound = *Game().GetSoundEngine();
    Harness().Step(2);
    // A playing source for a sound loaded from the test folder.
    SoundSource* source = sound.AcquireSource(sound.LoadStatic(path, 0.0f), false, true);
    ASSERT_NE(source, nullptr);
    sound.Play(source);

    // A form on the HUD, which the level change must remove.
    Game().GetHUD()->AddForm(new GUI::Form());
    ASSERT_EQ(Game().GetHUD()->GetFormCount(), 1);

    Harness().Hold(Input::EngineKey::kLeft);
    Harness().Step(1);
    // Before the restart, the held key reads as pressed.
    ASSERT_TRUE(Game().GetKeyboard()->IsPressed(Input::EngineKey::kLeft));
    Game().RestartLevel();
    Harness().Step(2);
    EXPECT_EQ(Game().GetHUD()->GetFormCount(), 0);
    // After the change the sound is gone from the cache and its source has already been freed, so
    // releasing it again fails.
    EXPECT_EQ(sound.FindCached(path, 0.0f), nullptr);
    EXPECT_FALSE(sound.ReleaseSource(source));
    // A key held through the change is ignored until it is released and pressed again.
    EXPECT_FALSE(Game().GetKeyboard()->IsPressed(Input::EngineKey::kLeft));

    Harness().Release(Input::EngineKey::kLeft);
    Harness().Step(1);
    Harness().Hold(Input::EngineKey::kLeft);
    Harness().Step(1);
    EXPECT_TRUE(Game().GetKeyboard()->IsPressed(Input::EngineKey::kLeft));
}

} // namespace
