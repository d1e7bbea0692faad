#pragma once

#include "framework/SpriteAnimation.h"
#include "framework/UpdateClock.h"
#include "game/app/MyLevelFactory.h"
#include "math/Vector2D.h"
#include "tests/support/DunehopFixture.h"
#include "tests/support/GameSkeleton.h"

#include "framework/Sprite.h"

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace Kelvane {
class Layer;
}

// What the race levels' content gives the race classes, built in code: flat
// ground, the car, the ghost, the background, the HUD's texts and digits and
// the race sounds, under the names and classes the track content uses.
// Images need not exist: the renderer's test pattern stands in.
namespace KelTest {

inline constexpr std::array<const char*, 9> kHudTextNames{
    "timingText", "goldTimingText", "silverTimingText", "bronzeTimingText", "bestTimingText",
    "collectedCheckPointText", "totalCheckPointText", "levelNumberText", "debugText"};
inline constexpr std::array<const char*, 3> kDigitNames{"three", "two", "one"};
inline constexpr std::array<const char*, 8> kRaceSoundNames{
    "selection", "enter", "trackFail", "trackClear", "checkPointSound", "boost", "accelerate", "brake"};

// A panel object and where the content puts it (its mount offset before
// the panel moves it).
struct PanelPiece
{
    const char* name;
    Math::Vector2D place;
};
// The three panels' sprites and texts, each 600 above its resting place;
// "paused" and "restarting" stay put, hidden.
inline constexpr std::array<PanelPiece, 20> kPanelSprites{{
    {"trackClear", {0.0f, 600.0f}}, {"goldMedal", {0.0f, 600.0f}},  {"silverMedal", {0.0f, 600.0f}},
    {"bronzeMedal", {0.0f, 600.0f}}, {"trackfail", {0.0f, 707.0f}}, {"retry", {0.0f, 550.0f}},
    {"nextlevel", {0.0f, 550.0f}},  {"selector", {0.0f, 550.0f}},   {"options", {0.0f, 550.0f}},
    {"mainMenu", {0.0f, 487.0f}},   {"quit", {0.0f, 487.0f}},       {"no", {0.0f, 487.0f}},
    {"cancel", {0.0f, 487.0f}},     {"resume", {0.0f, 676.0f}},     {"restart", {0.0f, 613.0f}},
    {"yes", {0.0f, 550.0f}},        {"fullscreen", {0.0f, 676.0f}}, {"cross1", {0.0f, 676.0f}},
    {"audio", {0.0f, 613.0f}},      {"cross2", {0.0f, 613.0f}},
}};
inline constexpr std::array<PanelPiece, 10> kPanelTexts{{
    {"trackCleared", {-95.0f, 743.0f}},     {"newBestTiming", {-95.0f, 743.0f}}, {"trackFailText", {-95.0f, 743.0f}},
    {"trackClearTiming", {-89.0f, 613.0f}}, {"cpText", {-123.0f, 589.0f}},       {"slowText", {-81.0f, 587.0f}},
    {"pauseText", {-50.0f, 735.0f}},        {"confirm", {-125.0f, 633.0f}},      {"paused", {0.0f, 0.0f}},
    {"restarting", {0.0f, 0.0f}},
}};

// The car body's start; the wheels hang below it, over the ground.
inline constexpr Math::Vector2D kBodyStart{0.0f, 0.0f};
inline constexpr float kGroundHeight = -120.0f;
inline constexpr float kWheelRadius = kCarWheelRadius;
// Where the content puts a HUD text and a digit (their mount offsets).
inline constexpr Math::Vector2D kHudTextPlace{-350.0f, 250.0f};
inline constexpr Math::Vector2D kDigitPlace{0.0f, 0.0f};

// The files the content reads: layer1's ground of race level index and the
// eight sounds (a second of silence each).
void WriteRaceFiles(const GameHarness& harness, unsigned index);
// A medal-time file as the game writes one, with level1's gold, silver and
// bronze lines as given ("30000\r\n40000\r\n50000") and a minute apart
// for the other tracks.
std::string MedalTimeFile(const std::string& level1Times = "30000\r\n40000\r\n50000");

// Pieces every test content builds with: a second of silence at
// "Resources/Sounds/<name>.wav" for each name, the sounds of those files
// (non-positional, at volume 1) and a sprite of an image of the animations
// folder, named and placed.
void WriteSilentSounds(const GameHarness& harness, std::span<const char* const> names);
void AddSounds(Kelvane::Layer& layer, std::span<const char* const> names);
std::string ContentImagePath(const std::string& image);
template <typename SpriteClass>
SpriteClass* MakeContentSprite(const std::string& name, const std::string& image, const Math::Vector2D& position)
{
    auto* sprite = new SpriteClass(
        Kelvane::SpriteAnimationList{new Kelvane::SpriteAnimation(ContentImagePath(image), 1, 1, {1.0f})});
    sprite->SetName(name);
    sprite->SetPosition(position);
    return sprite;
}

// The content builder of a race row: every part below into layer1, then
// layer1's static collision.
void BuildRaceContent(MyLevelFactory& factory, unsigned index);
// "body" (a box, mass 0.1, inertia 10), "wheelLeft" and "wheelRight"
// (Wheel circles, mass 0.5, inertia 50), each falling, the wheels nailed to
// the body.
void AddRaceCar(Kelvane::Layer& layer);
// "ghost", "background" (camera-mounted), "tileBG", the HUD texts
// (camera-mounted, at kHudTextPlace) and the digits (camera-mounted, at
// kDigitPlace).
void AddRaceDisplay(Kelvane::Layer& layer);
void AddRaceSounds(Kelvane::Layer& layer);
// The panel objects (camera-mounted sprites and texts) of kPanelSprites and
// kPanelTexts, but those named in without.
void AddRacePanels(Kelvane::Layer& layer, const std::set<std::string>& without = {});
// A sprite of that class named name at position, with a box collision object
// (user ids 1 to 4: top, right, bottom, left) and no body, added to layer: a
// trigger the car passes through. Of collision type 1 it meets the car's
// shapes; of type 0 only their bounding rectangles.
Kelvane::Sprite* AddTriggerBox(Kelvane::Layer& layer, Kelvane::Sprite* sprite, const std::string& name,
                               const Math::Vector2D& position, float halfWidth, float halfHeight,
                               std::uint8_t collisionType = 1);
// The same with a falling body of mass 1 and inertia 700: a track prop.
Kelvane::Sprite* AddBodyBox(Kelvane::Layer& layer, Kelvane::Sprite* sprite, const std::string& name,
                            const Math::Vector2D& position, float halfWidth, float halfHeight);
// A sprite of that class named name at position with the collision actor of
// the content's "ELEVATOR" image, whose top edge is a platform, on a body far
// too heavy for the car to move and without forces.
Kelvane::Sprite* AddElevatorBody(Kelvane::Layer& layer, Kelvane::Sprite* sprite, const std::string& name,
                                 const Math::Vector2D& position);
// The test pattern's animation, for a sprite of any class.
Kelvane::SpriteAnimationList TestAnimations(const std::string& image);

// The game's update, which the race's object tests step with.
inline constexpr float kDt = Kelvane::UpdateClock::kUpdateTime;

// A game started at race level index with that content (the race content by
// default) and its files; the level is built by the first step.
class RaceTest : public DunehopTest
{
protected:
    void StartRace(unsigned index = 2, MyLevelFactory::ContentBuilder content = BuildRaceContent);
};

} // namespace KelTest
