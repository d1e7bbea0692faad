// The screens and a race played one after another, as a player meets them.
#include "framework/Sprite.h"
#include "game/race/CheckPointClass.h"
#include "game/race/EndPointClass.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/TrackLevels.h"
#include "game/screens/MenuClass.h"
#include "platform/EngineKeyTable.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/RaceTestContent.h"

#include <functional>
#include <string>

namespace {

using namespace KelTest;
namespace Key = Input::EngineKey;

constexpr unsigned kLevel1Index = 2;
constexpr unsigned kLevel2Index = 3;
constexpr unsigned kLevel10Index = 11;
// Where the triggers stand, far right of the car's start.
constexpr float kCheckPointX = 2000.0f;
constexpr float kEndPointX = 4000.0f;
constexpr const char* kCarParts[] = {"body", "wheelLeft", "wheelRight"};

// Every step is checked: no screen asks for the end-game screen, which only
// its name reaches.
class GameFlow : public ScreenTest
{
protected:
    void WatchedStep()
    {
        Harness().Step();
        ASSERT_NE(RequestedLevel(), static_cast<int>(kEndgameIndex));
    }
    // Steps until done holds, at most limit times; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int limit = 2000)
    {
        for (int step = 0; step < limit; ++step) {
            WatchedStep();
            if (done())
                return true;
        }
        return false;
    }
    bool StepUntilMenuState(const std::string& state)
    {
        return StepUntil([this, state] {
            const auto* menu = dynamic_cast<MenuClass*>(Game().GetCurrentLevel());
            return menu && menu->GetMachine().GetCurrentStateName() == state;
        });
    }
    // A tap, then a step without it, so the next tap goes down again.
    void Press(int key)
    {
        Harness().Tap(key);
        WatchedStep();
        WatchedStep();
    }
    // The whole car moved right by distance, at rest.
    static void MoveCar(float distance)
    {
        for (const char* name : kCarParts) {
            auto* part = FindObjectByName<Kelvane::Sprite>(name);
            part->SetPositionX(part->GetPositionX() + distance);
            part->SetVelocity({0.0f, 0.0f});
        }
    }
};

// A thin upright trigger at x, whose sides cross the car parked over it.
void AddTrigger(Kelvane::Layer& layer, Kelvane::Sprite* trigger, const char* name, float x)
{
    AddTriggerBox(layer, trigger, name, {x, -50.0f}, 5.0f, 100.0f);
}

TEST_F(GameFlow, FromTheSplashThroughTheMenuToAClearedFirstTrackAndOnToTheNext)
{
    StartScreen(kSplashIndex, {}, [](GameHarness& harness) {
        WriteRaceFiles(harness, kLevel1Index);
        harness.WriteFile("Saves/level.txt", MedalTimeFile());
    });
    Factory().SetContentBuilder(kLevel1Index, [](MyLevelFactory& factory, unsigned index) {
        BuildRaceContent(factory, index);
        AddTrigger(*factory.GetLayer1(), new CheckPointClass(), "checkPoint", kCheckPointX);
        AddTrigger(*factory.GetLayer1(), new EndPointClass(), "endPoint", kEndPointX);
    });

    // The splash skipped by Space.
    Harness().Step(39);
    Harness().Tap(Key::kSpace);
    WatchedStep();
    EXPECT_EQ(RequestedLevel(), static_cast<int>(kMenuIndex));
    WatchedStep();
    ASSERT_EQ(Game().GetCurrentLevelIndex(), kMenuIndex);

    // The first track from the level grid.
    ASSERT_TRUE(StepUntilMenuState("MENU_SELECT"));
    Press(Key::kEnter);
    ASSERT_TRUE(StepUntilMenuState("LEVEL_SELECTION"));
    Press(Key::kEnter);
    ASSERT_TRUE(StepUntil([this] { return RequestedLevel() == static_cast<int>(kLevel1Index); }));
    WatchedStep();
    ASSERT_NE(dynamic_cast<Level1Class*>(Game().GetCurrentLevel()), nullptr);
    LevelScreenClass& race = *CurrentRaceLevel();

    // Over the checkpoint, then over the end point, well under gold.
    ASSERT_TRUE(StepUntil([&race] { return race.IsStarted(); }));
    MoveCar(kCheckPointX);
    ASSERT_TRUE(StepUntil([&race] { return race.GetCollectedCheckPoints() == 1; }, 5));
    MoveCar(kEndPointX - kCheckPointX);
    ASSERT_TRUE(StepUntil([&race] { return race.IsFinished(); }, 5));
    EXPECT_FALSE(race.IsFailed());
    EXPECT_EQ(race.GetMedal(), 1);
    ASSERT_TRUE(StepUntil([&race] { return race.GetClearPanel().GetMachine().GetCurrentStateName() == "WAIT_FOR_INPUT"; },
                          200));

    Harness().Tap(Key::kEnter);
    WatchedStep();
    EXPECT_EQ(RequestedLevel(), static_cast<int>(kLevel2Index));
    WatchedStep();
    EXPECT_EQ(Game().GetCurrentLevelIndex(), kLevel2Index);
}

// The splash's whole timeline, each page of the menu opened and left, then
// the grid's last track: none of them asks for the end-game screen.
TEST_F(GameFlow, NoScreenAsksForTheEndGame)
{
    StartScreen(kSplashIndex);
    ASSERT_TRUE(StepUntil([this] { return Game().GetCurrentLevelIndex() == kMenuIndex; }));
    ASSERT_TRUE(StepUntilMenuState("MENU_SELECT"));

    // Options: go-back is its third entry.
    Press(Key::kDown);
    Press(Key::kEnter);
    ASSERT_TRUE(StepUntilMenuState("OPTIONS"));
    Press(Key::kDown);
    Press(Key::kDown);
    Press(Key::kEnter);
    ASSERT_TRUE(StepUntilMenuState("MENU_SELECT"));
    // Credits, skipped.
    Press(Key::kDown);
    Press(Key::kEnter);
    ASSERT_TRUE(StepUntilMenuState("CREDITS"));
    Press(Key::kEscape);
    ASSERT_TRUE(StepUntilMenuState("MENU_SELECT"));
    // The quit box, answered "no".
    Press(Key::kDown);
    Press(Key::kEnter);
    ASSERT_TRUE(StepUntilMenuState("QUIT"));
    Press(Key::kDown);
    Press(Key::kEnter);
    ASSERT_TRUE(StepUntilMenuState("MENU_SELECT"));

    // The last track of the grid, every track open.
    for (int i = 0; i < 3; ++i)
        Press(Key::kUp);
    Press(Key::kEnter);
    ASSERT_TRUE(StepUntilMenuState("LEVEL_SELECTION"));
    Press(Key::kF5);
    for (int i = 0; i < 4; ++i)
        Press(Key::kRight);
    Press(Key::kDown);
    Press(Key::kEnter);
    ASSERT_TRUE(StepUntilMenuState("GOTO_LEVEL"));
    EXPECT_EQ(RequestedLevel(), static_cast<int>(kLevel10Index));
}

} // namespace
