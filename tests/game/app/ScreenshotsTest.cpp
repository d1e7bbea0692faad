// The game as a player sees it: the real levels with the generated art and
// ground, each screen read back from the frame buffer before the swap. With
// KEL_SCREENSHOT_DIR set, every shot is also written there as a PNG to look
// at; without it nothing is written.
#include "game/data/generated/CollisionActors.h"
#include "game/race/LevelScreenClass.h"
#include "game/screens/EndGameClass.h"
#include "game/screens/MenuClass.h"
#include "platform/EngineKeyTable.h"
#include "renderer/Bitmap.h"
#include "tests/game/app/GeneratedGameTest.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Input::EngineKey::kEnter;
using Input::EngineKey::kEscape;

constexpr unsigned kSplashLevel = 0;
constexpr unsigned kTrack1 = 2;
constexpr int kShotWidth = 800;
constexpr int kShotHeight = 600;
// One second of updates at the harness's fixed frame time.
constexpr int kSecondOfSteps = 64;
// Bound of every wait for a screen's state.
constexpr int kMaximumWaitSteps = 20 * kSecondOfSteps;

fs::path BinaryFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// A picture as ReadFrameRGBA gives it.
struct Shot
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // (x, y) from the top left.
    KelTest::Rgb At(int x, int y) const
    {
        const std::uint8_t* p = &rgba.at((static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(x)) * 4);
        return {p[0], p[1], p[2]};
    }
};

Shot GeneratedImage(std::string_view image)
{
    const std::optional<Renderer::Bitmap> bitmap =
        Renderer::LoadBitmap((BinaryFolder() / "Resources" / "Animations" / (std::string(image) + ".png")).string());
    if (!bitmap)
        return {};
    return {bitmap->width, bitmap->height, bitmap->rgba};
}

const CollisionActorDef& Actor(std::string_view image)
{
    for (const CollisionActorDef& actor : kCollisionActors) {
        if (actor.image == image)
            return actor;
    }
    throw std::invalid_argument("no actor " + std::string(image));
}

class Screenshots : public KelTest::GeneratedGameTest
{
protected:
    Screenshots()
        : GeneratedGameTest(kMaximumWaitSteps)
    {
    }

    // The next frame as seen, written as name.png when shots are asked for.
    Shot Shoot(const std::string& name)
    {
        Shot shot{kShotWidth, kShotHeight, Harness().StepAndReadFrame()};
        if (const char* folder = std::getenv("KEL_SCREENSHOT_DIR")) {
            fs::create_directories(folder);
            RendererTest::WritePng((fs::path(folder) / (name + ".png")).string(), shot.width, shot.height, shot.rgba);
        }
        return shot;
    }
};

TEST_F(Screenshots, SplashAtOneSecondThenTheMainMenu)
{
    Start(kSplashLevel);
    // The shot is the level's update kSecondOfSteps, one second in.
    Harness().StepWithoutDrawing(kSecondOfSteps - 1);
    Shoot("1-splash");

    ASSERT_TRUE(StepUntil([] {
        const MenuClass* menu = Current<MenuClass>();
        return menu && menu->GetMachine().GetCurrentStateName() == "MENU_SELECT";
    }));
    // The highlight fades in on the first entry.
    Harness().StepWithoutDrawing(kSecondOfSteps / 2);
    Shoot("2-main-menu");
}

TEST_F(Screenshots, TrackOneShowsTheCarThroughTheFrameThenItsPanelsAndTheEndGame)
{
    Start(kTrack1);
    LevelScreenClass* race = CurrentRaceLevel();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(StepUntil([race] { return race->IsStarted(); }));
    const Shot track = Shoot("3-track1");

    // The camera keeps the body 50 units below the view's centre: there the
    // frame must let the body's own colour through, at the point of the
    // picture that lies on the body's origin.
    const ActorRectangle body = Actor("BODY").rectangle;
    const Shot bodyImage = GeneratedImage("BODY");
    ASSERT_EQ(bodyImage.width, static_cast<int>(body.right - body.left));
    const KelTest::Rgb bodyColour = bodyImage.At(static_cast<int>(-body.left), static_cast<int>(body.top));
    EXPECT_RGB_NEAR(track.At(kShotWidth / 2, kShotHeight / 2 + 50), bodyColour);
    // The frame covers the window's edges.
    const Shot frame = GeneratedImage("FRAME");
    ASSERT_EQ(frame.width, kShotWidth);
    ASSERT_EQ(frame.height, kShotHeight);
    for (const auto& [x, y] : {std::pair{4, kShotHeight / 2}, {kShotWidth - 5, kShotHeight / 2}, {kShotWidth / 2, 4},
                               {kShotWidth / 2, kShotHeight - 5}}) {
        SCOPED_TRACE(testing::Message() << "window pixel " << x << ", " << y);
        EXPECT_RGB_NEAR(track.At(x, y), frame.At(x, y));
    }

    Harness().Tap(kEscape);
    ASSERT_TRUE(StepUntil([race] { return race->GetPausePanel().GetMachine().GetCurrentStateName() == "SELECTION"; }));
    Shoot("4-track1-pause");

    Harness().Tap(kEnter);
    ASSERT_TRUE(StepUntil([race] { return !race->IsPaused(); }));
    // Driving to the end flag would cost minutes of simulation under the
    // sanitizers: the run ends as the flag ends it, every checkpoint taken.
    while (race->GetCollectedCheckPoints() < race->GetTotalCheckPoints())
        race->CheckpointCollected();
    race->FinishTrack();
    ASSERT_TRUE(StepUntil(
        [race] { return race->GetClearPanel().GetMachine().GetCurrentStateName() == "WAIT_FOR_INPUT"; }));
    Shoot("5-track1-cleared");

    // The end game shows the run just saved: track 1 with its time and medal.
    Game().GoToLevel("endgame");
    ASSERT_TRUE(StepUntil([] {
        const EndGameClass* screen = Current<EndGameClass>();
        return screen && screen->GetMachine().GetCurrentStateName() == "SHOW_LEVEL";
    }));
    Harness().StepWithoutDrawing(kSecondOfSteps);
    Shoot("6-endgame");
}

} // namespace
