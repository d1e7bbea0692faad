// The shipped game's screens against pictures of them kept with the tests:
// work on the drawing (fewer state changes, less blending, cheaper mip
// levels) must leave what a player sees as it was. Each screen is taken at a
// fixed count of 1/60 s updates after its level is built, so the frames do
// not depend on the machine's speed.
//
// A reference is the frame reduced to a quarter of its pixels (the mean of
// each 2 x 2 block) to keep the files small; a screen matches when every
// channel of every reduced pixel is within kTolerance of the reference,
// allowing kOutliers pixels beyond it (a sprite's edge that rounds the other
// way). With KEL_WRITE_REFERENCES set the pictures are written into the
// source tree instead (after a deliberate change to what the game shows);
// with KEL_SCREENSHOT_DIR set a screen that differs is written there with a
// picture of where it differs.
#include "framework/Sprite.h"
#include "game/common/GameUtilities.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/MainCameraClass.h"
#include "math/Vector2D.h"
#include "game/screens/MenuClass.h"
#include "platform/EngineKeyTable.h"
#include "renderer/Bitmap.h"
#include "tests/game/app/GeneratedGameTest.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Input::EngineKey::kEnter;
using Input::EngineKey::kEscape;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kReduction = 2;
constexpr int kReducedWidth = kWidth / kReduction;
constexpr int kReducedHeight = kHeight / kReduction;
// Largest difference of a channel that counts as rounding.
constexpr int kTolerance = 6;
// Reduced pixels allowed beyond kTolerance: 0.1 % of the picture.
constexpr int kOutliers = kReducedWidth * kReducedHeight / 1000;

constexpr double kUpdateMilliseconds = 1000.0 / 60.0;
constexpr int kSecond = 60;
// Bound of every wait for a screen's state.
constexpr int kMaximumSteps = 30 * kSecond;

constexpr unsigned kSplash = 0;
// Track n is level n + 1.
constexpr unsigned kTrackOffset = 1;

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// ReadFrameRGBA's rows, top to bottom, each 2 x 2 block averaged (rounded).
Picture Reduce(const std::vector<std::uint8_t>& frame)
{
    Picture reduced{kReducedWidth, kReducedHeight, {}};
    reduced.rgba.resize(static_cast<std::size_t>(kReducedWidth) * kReducedHeight * 4);
    const auto at = [&frame](int x, int y, int c) {
        return static_cast<int>(frame[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4 +
                                      static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < kReducedHeight; ++y) {
        for (int x = 0; x < kReducedWidth; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                reduced.rgba[(static_cast<std::size_t>(y) * kReducedWidth + static_cast<std::size_t>(x)) * 4 +
                             static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    // Alpha is what the window's buffer holds, which nobody sees.
    for (std::size_t i = 3; i < reduced.rgba.size(); i += 4)
        reduced.rgba[i] = 255;
    return reduced;
}

fs::path ReferenceFile(const std::string& name)
{
    return fs::path(KEL_REFERENCE_SCREENS) / (name + ".png");
}

// A moving object of track 10 as its gold drive has it: where it stands and
// its turn in degrees.
struct Placement
{
    const char* name;
    float x;
    float y;
    float angle;
};

// One of track 10's views along its gold drive: the moving objects in the
// drive's poses and the camera's centre.
struct Track10View
{
    const char* reference;
    std::array<Placement, 6> objects;
    // The camera at its standard distance.
    float cameraX;
    float cameraY;
};

// clang-format off
const Track10View kTrack10Views[] = {
    // By the first elevators and checkpoint 2 (race time 6 s): the camera
    // looks above the maps; the background's dunes show, and no edge of a map.
    {"track10-checkpoint2",
     {{{"body", -482.96f, 874.65f, 0.0f}, {"wheelLeft", -552.96f, 874.65f, 173.04f},
       {"wheelRight", -412.96f, 874.65f, 170.73f}, {"elevator", -410.0f, 826.5f, 0.0f},
       {"elevator2", 479.0f, 797.5f, 0.0f}, {"ball", 3298.14f, -281.06f, -1.53f}}},
     -482.96f, 923.4f},
    // Up the first quarter pipe on the second lap (27.8 s): the camera looks
    // far left of the course and low enough to see the left map's dunes,
    // which go on to the screen's edge with no band of sky where they end.
    {"track10-quarter-pipe",
     {{{"body", -697.06f, 57.54f, 100.77f}, {"wheelLeft", -683.86f, -11.57f, 328.46f},
       {"wheelRight", -710.25f, 126.65f, 228.91f}, {"elevator", -410.0f, 845.25f, 0.0f},
       {"elevator2", 479.0f, 866.25f, 0.0f}, {"ball", 3298.46f, -281.06f, -1.58f}}},
     -552.63f, 54.33f},
    // On the floor under the maps, braked while the elevator turns (21 s),
    // and in the pit below the flag at the finish: the camera looks below the
    // maps, whose dunes reach down past the view with no band of sky between
    // them and the background.
    {"track10-below-the-maps",
     {{{"body", -50.38f, -118.1f, 180.0f}, {"wheelLeft", 19.62f, -118.1f, 273.72f},
       {"wheelRight", -120.38f, -118.1f, 162.05f}, {"elevator", -410.0f, 854.0f, 0.0f},
       {"elevator2", 479.0f, 877.5f, 0.0f}, {"ball", 3298.36f, -281.06f, -1.57f}}},
     -50.48f, -67.5f},
    {"track10-finish-pit",
     {{{"body", 206.84f, -303.71f, 229.07f}, {"wheelLeft", 252.7f, -250.82f, 54.93f},
       {"wheelRight", 160.97f, -356.6f, 70.12f}, {"elevator", -410.0f, 851.5f, 0.0f},
       {"elevator2", 479.0f, 865.0f, 0.0f}, {"ball", 320.55f, -545.1f, 170.95f}}},
     207.09f, -247.1f},
};
// clang-format on

void Place(const Placement& placement)
{
    auto* object = FindObjectByName<Kelvane::GameObject>(placement.name);
    ASSERT_NE(object, nullptr) << placement.name;
    // The old pose too, so the collision engine sees no sweep from where it was.
    const Math::Vector2D position(placement.x, placement.y);
    object->SetPosition(position);
    object->SetOldPosition(position);
    object->SetRotationAngle(placement.angle);
    object->SetOldRotationAngle(placement.angle);
    object->SetVelocity(Math::Vector2D());
    object->SetAngularVelocity(0.0f);
}

class ReferenceScreens : public KelTest::GeneratedGameTest
{
protected:
    ReferenceScreens()
        : GeneratedGameTest(kMaximumSteps)
    {
    }

    // The shipped game at level index, its level built by a first pass and
    // every later pass one update of 1/60 s.
    void Start(unsigned index)
    {
        GeneratedGameTest::Start(index);
        Game().SetFixedFrameTime(kUpdateMilliseconds);
    }

    static bool MenuIn(const std::string& state)
    {
        const MenuClass* menu = Current<MenuClass>();
        return menu && menu->GetMachine().GetCurrentStateName() == state;
    }

    // The next update's frame against the reference of that name.
    void ExpectReference(const std::string& name) { ExpectFrame(name, Harness().StepAndReadFrame()); }

    // A frame against the reference of that name.
    static void ExpectFrame(const std::string& name, const std::vector<std::uint8_t>& frame)
    {
        SCOPED_TRACE(name);
        const Picture shot = Reduce(frame);
        if (std::getenv("KEL_WRITE_REFERENCES")) {
            RendererTest::WritePng(ReferenceFile(name).string(), shot.width, shot.height, shot.rgba);
            return;
        }
        const std::optional<Renderer::Bitmap> reference = Renderer::LoadBitmap(ReferenceFile(name).string());
        ASSERT_TRUE(reference.has_value()) << "no reference " << ReferenceFile(name);
        ASSERT_EQ(reference->width, shot.width);
        ASSERT_EQ(reference->height, shot.height);
        int outliers = 0;
        int largest = 0;
        std::vector<std::uint8_t> where(shot.rgba.size(), 0);
        for (std::size_t pixel = 0; pixel < shot.rgba.size(); pixel += 4) {
            int difference = 0;
            for (std::size_t c = 0; c < 3; ++c)
                difference = std::max(difference, std::abs(shot.rgba[pixel + c] - reference->rgba[pixel + c]));
            largest = std::max(largest, difference);
            if (difference > kTolerance) {
                ++outliers;
                where[pixel] = 255;
            }
            where[pixel + 3] = 255;
        }
        EXPECT_LE(outliers, kOutliers) << "largest difference " << largest;
        const char* folder = std::getenv("KEL_SCREENSHOT_DIR");
        if (folder && outliers > kOutliers) {
            fs::create_directories(folder);
            RendererTest::WritePng((fs::path(folder) / (name + ".png")).string(), shot.width, shot.height,
                                   shot.rgba);
            RendererTest::WritePng((fs::path(folder) / (name + "-difference.png")).string(), shot.width,
                                   shot.height, where);
        }
    }
};

TEST_F(ReferenceScreens, SplashMenuAndLevelSelection)
{
    Start(kSplash);
    // One second in.
    Harness().StepWithoutDrawing(kSecond - 1);
    ExpectReference("splash");

    Game().GoToLevel("menu");
    ASSERT_TRUE(StepUntil([] { return MenuIn("MENU_SELECT"); }));
    // The highlight fades in on the first entry.
    Harness().StepWithoutDrawing(kSecond / 2);
    ExpectReference("menu");

    // The first entry opens the level selection.
    Harness().Tap(kEnter);
    ASSERT_TRUE(StepUntil([] { return MenuIn("LEVEL_SELECTION"); }));
    Harness().StepWithoutDrawing(kSecond / 2);
    ExpectReference("level-selection");
}

class ReferenceTracks : public ReferenceScreens, public testing::WithParamInterface<unsigned>
{
};

// A track at its start, when the countdown is over.
TEST_P(ReferenceTracks, RaceAtTheStart)
{
    const unsigned track = GetParam();
    Start(track + kTrackOffset);
    LevelScreenClass* race = CurrentRaceLevel();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(StepUntil([race] { return race->IsStarted(); }));
    ExpectReference("track" + std::to_string(track));

    if (track != 1)
        return;
    Harness().Tap(kEscape);
    ASSERT_TRUE(StepUntil([race] { return race->GetPausePanel().GetMachine().GetCurrentStateName() == "SELECTION"; }));
    ExpectReference("track1-pause");
}

// Track 10 where its gold drive takes the camera, each view set up rather
// than driven to: the car, the elevators and the ball stand, at rest, where
// the drive has them the update before the view, and the camera looks from
// where the drive's camera stands then. One race that has just started shows
// them all, so the HUD's clock and counts are those of the start.
TEST_F(ReferenceScreens, Track10AlongTheGoldDrive)
{
    Start(10 + kTrackOffset);
    LevelScreenClass* race = CurrentRaceLevel();
    ASSERT_NE(race, nullptr);
    auto* camera = FindObjectByName<MainCameraClass>("camera0");
    ASSERT_NE(camera, nullptr);
    // The opening view has zoomed in on the car.
    ASSERT_TRUE(StepUntil([race, camera] { return race->IsStarted() && !camera->IsZooming(); }));
    for (const Track10View& view : kTrack10Views) {
        for (const Placement& placement : view.objects)
            Place(placement);
        const Math::Vector2D position(view.cameraX, view.cameraY);
        camera->SetPosition(position);
        camera->SetFixedPosition(position);
        ExpectReference(view.reference);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, ReferenceTracks, testing::Values(1u, 7u, 10u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return "Track" + std::to_string(info.param);
                         });

} // namespace
