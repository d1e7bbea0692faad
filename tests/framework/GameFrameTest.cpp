// The game's pass as the main loop runs it: the first pass, the updates of a
// pass's time (from one frame's start to the next) and its input, the order
// of one update, the quit request and the shut-down.
#include "collision/CollisionActor.h"
#include "core/Clock.h"
#include "engine/SceneGraph.h"
#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sprite.h"
#include "gui/Button.h"
#include "gui/Form.h"
#include "gui/HUD.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"
#include "sound/SoundEngine.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using FrameworkTesting::Probe;
using KelTest::TestLevel;
using KelTest::TestLevelFactory;

// Waits until at least milliseconds have passed on the engine's clock.
void WaitFor(double milliseconds)
{
    const double start = Core::GetTime();
    while (Core::GetTime() - start < milliseconds) {
    }
}

class GameFrame : public KelTest::GameTest
{
protected:
    // A factory of count levels, each a TestLevel that logs its creation,
    // start and update.
    TestLevelFactory* LoggingFactory(unsigned count)
    {
        std::vector<TestLevelFactory::Builder> builders(count, [this](unsigned index) {
            log.push_back("create " + std::to_string(index));
            auto* level = new TestLevel();
            level->onStart = [this] { log.push_back("start"); };
            level->onUpdate = [this](float) { log.push_back("level update"); };
            return level;
        });
        return new TestLevelFactory(std::vector<std::string>(count, "level"), builders);
    }
    void LogHooks()
    {
        Game().onFirstLevel = [this] { log.push_back("first level"); };
        Game().onPreUpdate = [this](float dt) {
            log.push_back("pre-update");
            dts.push_back(dt);
        };
    }

    std::vector<std::string> log;
    std::vector<float> dts;
};

TEST_F(GameFrame, FirstPassBuildsAndStartsTheLevelAndSimulatesNothing)
{
    for (const auto& [start, built] : {std::pair{1u, 1u}, {2u, 0u}, {7u, 0u}}) {
        log.clear();
        BuildGame(start, LoggingFactory(2));
        LogHooks();
        ASSERT_EQ(Harness().Step(1), 1);
        EXPECT_EQ(log, (std::vector<std::string>{"create " + std::to_string(built), "first level", "start"})) << start;
        EXPECT_EQ(Game().GetCurrentLevelIndex(), built);
        Harness().Step(1);
        EXPECT_EQ(log.back(), "level update");
    }
}

// However short the pass after the build, the first drawn frame shows the
// level after an update, not as it stood before one.
TEST_F(GameFrame, FirstDrawnFrameFollowsAnUpdate)
{
    BuildGame(0, LoggingFactory(1));
    Game().SetFixedFrameTime(0.0);
    Harness().Step(1);
    log.clear();
    Harness().Step(1);
    EXPECT_GE(Game().GetPassUpdates(), 1);
    EXPECT_EQ(log, std::vector<std::string>(static_cast<std::size_t>(Game().GetPassUpdates()), "level update"));
}

TEST_F(GameFrame, FactoryGivingNoLevelLeavesTheGameWithoutOne)
{
    auto* factory = new TestLevelFactory({"none", "some"}, {[](unsigned) { return nullptr; }});
    BuildGame(0, factory);
    LogHooks();
    EXPECT_EQ(Harness().Step(3), 3);
    EXPECT_EQ(Game().GetCurrentLevel(), nullptr);
    EXPECT_TRUE(log.empty());

    // Nor does a change to such a level run the rest of the frame.
    factory->countOverride = 2;
    BuildGame(1, factory);
    Harness().Step(2);
    ASSERT_NE(Game().GetCurrentLevel(), nullptr);
    Game().GoToFirstLevel();
    EXPECT_EQ(Harness().Step(3), 3);
    EXPECT_EQ(Game().GetCurrentLevel(), nullptr);
}

TEST_F(GameFrame, EachPassRunsTheUpdatesOfTheTimeSinceThePreviousPassStarted)
{
    BuildGame(0, LoggingFactory(1));
    LogHooks();
    Game().SetFixedFrameTime(0.0);
    Harness().Step(2);
    // The wait lies between the second pass's start and the third's.
    WaitFor(40.0);
    const std::size_t before = dts.size();
    Harness().Step(1);
    EXPECT_GE(Game().GetPassUpdates(), 2);
    EXPECT_EQ(dts.size() - before, static_cast<std::size_t>(Game().GetPassUpdates()));
    EXPECT_EQ(dts, std::vector<float>(dts.size(), Kelvane::UpdateClock::kUpdateTime));
}

TEST_F(GameFrame, PassesRunTheWholeUpdatesTheirTimeHoldsAtMostFour)
{
    BuildGame(0, LoggingFactory(1));
    LogHooks();
    Harness().Step(1);
    Game().SetPassDuration(40.0);
    std::vector<int> updates;
    for (int pass = 0; pass < 5; ++pass) {
        Harness().Step(1);
        updates.push_back(Game().GetPassUpdates());
    }
    EXPECT_EQ(updates, (std::vector<int>{2, 3, 2, 3, 2}));
    EXPECT_EQ(dts, std::vector<float>(12, Kelvane::UpdateClock::kUpdateTime));
    Game().SetPassDuration(100.0);
    Harness().Step(1);
    EXPECT_EQ(Game().GetPassUpdates(), 4);
}

// The keyboard and the mouse are read in a pass's first update and held for
// the others: a press triggers once, in the first update, and so does a
// release.
TEST_F(GameFrame, InputIsReadOnceAPassAndHeldForItsUpdates)
{
    BuildGame(0, LoggingFactory(1));
    std::vector<std::string> seen;
    Game().onPreUpdate = [&](float) {
        const Input::Keyboard& keyboard = *Game().GetKeyboard();
        const Input::Mouse& mouse = *Game().GetMouse();
        const auto flags = [](bool held, bool triggered, bool up) {
            return std::string(held ? "H" : "-") + (triggered ? "T" : "-") + (up ? "U" : "-");
        };
        seen.push_back(flags(keyboard.IsPressed(Input::EngineKey::kLeft), keyboard.IsTriggered(Input::EngineKey::kLeft),
                             keyboard.IsUp(Input::EngineKey::kLeft)) +
                       " " + flags(mouse.IsPressed(0), mouse.IsTriggered(0), mouse.IsUp(0)));
    };
    // The mouse waits for one update with the cursor still.
    Harness().Step(3);
    Game().SetPassDuration(4000.0 / 60.0);
    seen.clear();
    Harness().Hold(Input::EngineKey::kLeft);
    Harness().Press(KelTest::MouseButton::kLeft);
    Harness().Step(1);
    Harness().Release(Input::EngineKey::kLeft);
    Harness().Release(KelTest::MouseButton::kLeft);
    Harness().Step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"HT- HT-", "H-- H--", "H-- H--", "H-- H--", "--U --U", "--- ---",
                                              "--- ---", "--- ---"}));
}

// The main loop with its time fed in: each frame starts one period after the
// last, as the frame-rate lock holds it, and its own work takes a random 0.5
// to 12 ms. Every frame runs the same updates whatever its work, and the
// simulated time keeps to the frames'.
TEST_F(GameFrame, FramesAtTheLockRunTheSameUpdatesWhateverTheirWork)
{
    struct Case
    {
        double period;
        // The updates of successive frames, over and over.
        std::vector<int> updates;
    };
    const Case cases[] = {{1000.0 / 60.0, {1}}, {1000.0 / 30.0, {2}}, {25.0, {2, 1}}};
    constexpr int kFrames = 3600;
    for (const Case& c : cases) {
        BuildGame(0, LoggingFactory(1));
        Game().SetFixedFrameTime(0.0);
        double now = 1000.0;
        Game().clock = [&now] { return now; };
        std::mt19937 random(68);
        std::uniform_real_distribution<double> work(0.5, 12.0);
        bool worked = false;
        Game().onPreUpdate = [&](float) {
            if (!std::exchange(worked, true))
                now += work(random);
        };
        Harness().StepWithoutDrawing(1);
        long long updates = 0;
        for (int frame = 1; frame <= kFrames; ++frame) {
            now = 1000.0 + frame * c.period;
            worked = false;
            Harness().StepWithoutDrawing(1);
            ASSERT_EQ(Game().GetPassUpdates(), c.updates[static_cast<std::size_t>(frame - 1) % c.updates.size()])
                << c.period << " frame " << frame;
            updates += Game().GetPassUpdates();
        }
        EXPECT_NEAR(static_cast<double>(updates) * 1000.0 / 60.0, kFrames * c.period, 1000.0 / 60.0) << c.period;
    }
}

// Counts a control's clicks and mouse presses.
struct PressCounter
{
    void Click(GUI::Control*) { ++clicks; }
    void MouseDown(GUI::Control*, GUI::MouseEvent*) { ++mouseDowns; }

    int clicks = 0;
    int mouseDowns = 0;
};

// A tap of Enter on a focused button, then a click on it, each followed by
// frames too short for an update: the HUD updates in every frame, and each
// press triggers once.
TEST_F(GameFrame, APressTriggersOnceThoughFramesWithoutAnUpdateFollow)
{
    BuildGame(0, LoggingFactory(1));
    Core::SmartPointer<GUI::Form> form = new GUI::Form();
    form->SetPosition({100, 100});
    Core::SmartPointer<GUI::Button> button = new GUI::Button();
    button->SetPosition({100, 20});
    button->SetControlSize(75, 25);
    form->AddControl(button.Get());
    Game().GetHUD()->AddForm(form.Get());
    PressCounter counter;
    button->OnClick.Add(&counter, &PressCounter::Click);
    button->OnMouseDown.Add(&counter, &PressCounter::MouseDown);
    // The button's corner stands at (208, 128) of the mouse's pixels.
    Harness().MoveMouse(230, 135);
    Harness().Step(3);
    ASSERT_TRUE(button->IsFocused());
    ASSERT_EQ(Game().GetHUD()->GetHoveredControl(), button.Get());

    const auto pressThenFramesWithoutAnUpdate = [this](const std::function<void()>& press) {
        Game().SetPassDuration(1000.0 / 60.0);
        press();
        Harness().Step(1);
        EXPECT_EQ(Game().GetPassUpdates(), 1);
        Game().SetPassDuration(1.0);
        for (int frame = 0; frame < 4; ++frame) {
            Harness().Step(1);
            EXPECT_EQ(Game().GetPassUpdates(), 0);
        }
        Game().SetPassDuration(1000.0 / 60.0);
        Harness().Step(2);
    };
    pressThenFramesWithoutAnUpdate([this] { Harness().Tap(Input::EngineKey::kEnter); });
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.mouseDowns, 0);
    pressThenFramesWithoutAnUpdate([this] { Harness().Click(KelTest::MouseButton::kLeft); });
    EXPECT_EQ(counter.clicks, 2);
    EXPECT_EQ(counter.mouseDowns, 1);
}

// A pass too short for an update simulates nothing but still draws.
TEST_F(GameFrame, APassWithoutAnUpdateStillDraws)
{
    BuildGame(0, LoggingFactory(1));
    LogHooks();
    Harness().Step(2);
    Kelvane::Level& level = *Game().GetCurrentLevel();
    level.SetClearBackBuffer(true);
    level.SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    Game().SetPassDuration(5.0);
    dts.clear();
    const KelTest::Rgb drawn = Harness().StepAndRead({{400, 300}}).front();
    EXPECT_EQ(Game().GetPassUpdates(), 0);
    EXPECT_TRUE(dts.empty());
    EXPECT_EQ(drawn.b, 255) << drawn;
}

TEST_F(GameFrame, LevelChangeKeepsItsOwnTimeOutOfTheNextFrame)
{
    constexpr double kBuildTime = 50.0;
    auto* factory = LoggingFactory(2);
    BuildGame(0, factory);
    LogHooks();
    Game().SetFixedFrameTime(0.0);
    factory->onCreated = [](unsigned index) {
        if (index == 1)
            WaitFor(kBuildTime);
    };
    Harness().Step(2);
    Game().GoToNextLevel();
    // The changing pass runs one update, whatever the pass before took.
    Game().SetPassDuration(1000.0 / 60.0);
    const double start = Core::GetTime();
    Harness().Step(1);
    const double changePass = Core::GetTime() - start;
    Game().SetPassDuration(0.0);
    Harness().Step(1);
    ASSERT_EQ(Game().GetCurrentLevelIndex(), 1u);
    // The next pass runs the updates of what the changing pass took after the
    // build, with less than one carried from before, however busy the
    // machine.
    EXPECT_LT(Game().GetPassUpdates() * 1000.0 / 60.0, changePass - kBuildTime + 1000.0 / 60.0);
}

TEST_F(GameFrame, FixedFrameTimeIsEveryPassesTime)
{
    BuildGame(0, LoggingFactory(1));
    LogHooks();
    Harness().Step(4);
    EXPECT_EQ(dts, (std::vector<float>(3, Kelvane::UpdateClock::kUpdateTime)));
}

// Frames stepped without drawing still simulate at the fixed time, but paint
// nothing: the clear colour set before them shows only in the next drawn frame.
TEST_F(GameFrame, StepsWithoutDrawingSimulateAndPaintNothing)
{
    BuildGame(0, LoggingFactory(1));
    LogHooks();
    Harness().Step(2);
    Kelvane::Level& level = *Game().GetCurrentLevel();
    level.SetClearBackBuffer(true);
    level.SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(Harness().StepWithoutDrawing(3), 3);
    EXPECT_FALSE(Game().IsSkippingDrawing());
    EXPECT_EQ(dts, (std::vector<float>(4, Kelvane::UpdateClock::kUpdateTime)));

    // The back buffer holds what some earlier frame left: it is painted
    // black, which a skipped frame leaves as it is.
    Game().GetSceneGraph()->ClearScreen({0.0f, 0.0f, 0.0f, 1.0f});
    Game().SetSkipDrawing(true);
    const KelTest::Rgb skipped = Harness().StepAndRead({{400, 300}}).front();
    Game().SetSkipDrawing(false);
    EXPECT_EQ(skipped.b, 0) << skipped;
    const KelTest::Rgb drawn = Harness().StepAndRead({{400, 300}}).front();
    EXPECT_EQ(drawn.b, 255) << drawn;
    EXPECT_EQ(dts.size(), 6u);
}

// Probes in two layers, a body standing on the ground of the first: one pass
// logs every hook in frame order.
TEST_F(GameFrame, OnePassRunsItsStepsInOrder)
{
    Core::SmartPointer<Probe> a1;
    Core::SmartPointer<Probe> a2;
    Core::SmartPointer<Probe> b1;
    Kelvane::Sprite* body = nullptr;
    Kelvane::Camera* camera = nullptr;
    const std::string image = KelTest::WriteSolidImage(Harness(), "body.png", 8, {255, 0, 0});
    BuildGame(0, new TestLevelFactory({"frame"}, {[&](unsigned) {
                  auto* level = new TestLevel();
                  level->onUpdate = [this](float) { log.push_back("level update"); };
                  auto* first = new Kelvane::Layer(0.0f);
                  auto* second = new Kelvane::Layer(5.0f);
                  level->AddLayer(first);
                  level->AddLayer(second);
                  first->SetCollisionProperties({-400.0f, -300.0f}, 800, 600, 100);
                  first->AddStaticLineSegment({-400.0f, -200.0f}, {400.0f, -200.0f}, 0, 7);
                  body = KelTest::AddFallingBox(*first, "body", image, {0.0f, -168.0f}, 32.0f);
                  a1 = new Probe("a1", &log);
                  a2 = new Probe("a2", &log);
                  b1 = new Probe("b1", &log);
                  first->AddGameObject(a1.Get());
                  first->AddGameObject(a2.Get());
                  second->AddGameObject(b1.Get());
                  camera = new Kelvane::Camera(45.0f);
                  camera->MakeActiveListener();
                  second->AddGameObject(camera);
                  return level;
              }}));
    float bodyY = 0.0f;
    Game().onPreUpdate = [this](float) { log.push_back("pre-update"); };
    Game().onPostPhysics = [&](float) {
        log.push_back(body->GetPositionY() != bodyY ? "post-physics, body moved" : "post-physics");
        log.push_back(body->ObjectInCollision() ? "collision results" : "no collision results");
    };
    Game().queryCollision = [&](Kelvane::GameObject* object, Kelvane::GameObject* other, float&, float&) {
        if (log.back() != "query")
            log.push_back("query");
        return object == body && other == nullptr;
    };
    Harness().Step(2);

    // The third pass: the camera moved, a2 goes and a3 comes.
    log.clear();
    Core::SmartPointer<Probe> a3 = new Probe("a3", &log);
    a2->Destroy();
    a1->GetLayer()->AddGameObject(a3.Get());
    camera->SetPosition({30.0f, 40.0f});
    b1->onPostUpdate = [&] {
        bodyY = body->GetPositionY();
        const Math::Vector3D& listener = Game().GetSoundEngine()->GetListenerPosition();
        log.push_back("listener " + std::to_string(int(listener.x)) + " " + std::to_string(int(listener.y)) + " " +
                      std::to_string(int(listener.z)));
    };
    Harness().Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"pre-update", "level update", "start a3", "release a2", "tick a1",
                                             "tick a3", "tick b1", "post a1", "post a3", "post b1", "listener 30 40 5",
                                             "post2 a1", "post2 a3", "post2 b1", "post-physics, body moved",
                                             "collision results", "query"}));
}

TEST_F(GameFrame, ExitStopsTheStepsAfterThatPass)
{
    int updates = 0;
    BuildGame(0, new TestLevelFactory({"quit"}, {[&](unsigned) {
                  auto* level = new TestLevel();
                  level->onUpdate = [&](float) {
                      if (++updates == 3)
                          Game().Exit();
                  };
                  return level;
              }}));
    EXPECT_EQ(Harness().Step(10), 4);
    EXPECT_TRUE(Harness().ExitRequested());
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Harness().Step(1), 0);
}

TEST_F(GameFrame, ShutdownTearsDownOnceAndKeepsWhatOthersHold)
{
    TestLevel* level = nullptr;
    Core::SmartPointer<Probe> held = new Probe("held");
    Core::SmartPointer<TestLevelFactory> factory = new TestLevelFactory({"one"}, {[&](unsigned) {
        level = new TestLevel();
        level->AddLayer(new Kelvane::Layer(0.0f));
        return level;
    }});
    BuildGame(0, factory.Get());
    Harness().Step(2);
    Core::SmartPointer<Kelvane::Level> keep = level;
    Game().AddManagedObject(held.Get(), "held");
    Game().AddCollisionAssets(new Collision2D::CollisionActor());

    Game().Shutdown();
    EXPECT_EQ(GUI::HUD::GetInstance(), nullptr);
    EXPECT_TRUE(keep->IsTornDown());
    EXPECT_EQ(keep->GetLayersCount(), 0u);
    EXPECT_EQ(Game().GetCurrentLevel(), nullptr);
    std::vector<Collision2D::CollisionActor*> assets;
    Game().GetCollisionAssets(assets);
    EXPECT_TRUE(assets.empty());
    EXPECT_EQ(Game().GetManagedObjectsCount(), 0u);
    EXPECT_EQ(factory->GetReferenceCount(), 1);
    // The test's reference keeps the managed object.
    EXPECT_EQ(held->GetName(), "held");
    EXPECT_EQ(held->GetReferenceCount(), 1);
}

} // namespace
