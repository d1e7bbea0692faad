#pragma once

#include "framework/Camera.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sprite.h"
#include "framework/Viewport.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "tests/support/GameHarness.h"

#include <string>

namespace Collision2D {
class CollisionActor;
}

// The frame every level of the game shares, as its level builders make it,
// and the objects tests and benchmarks put in it.
namespace KelTest {

// Physics units per world unit of the game's levels.
inline constexpr float kSkeletonPhysicsScale = 50.0f;
// 300 / tan 22.5 degrees: the 45-degree camera sees 800 x 600 units of a
// layer at z-order 0, one unit a pixel, world (x, y) on pixel
// (400 + x, 300 + y).
inline constexpr float kCameraLayerZ = 724.264f;
inline constexpr Math::Color kSkeletonBlue{0.0f, 0.0f, 1.0f, 1.0f};

// The parts of a skeleton level; the level holds them.
struct Skeleton
{
    Kelvane::Level* level = nullptr;
    Kelvane::Layer* hud = nullptr;
    Kelvane::Layer* layer1 = nullptr;
    Kelvane::Layer* layer2 = nullptr;
    Kelvane::Camera* camera = nullptr;
    Kelvane::Viewport* viewport = nullptr;
};

// Level index's skeleton: layers "level<index>_HUD" (z-order 0), "layer1"
// (z-order 0, grid from (-400, -300), 800 x 600, cells of 100) and "layer2"
// (kCameraLayerZ), "camera0" at (0, 0) in layer2, one 800 x 600 viewport
// through it cleared with clearColor, and the physics scale of the game. Each
// layer reads its static collision file, where there is one.
Skeleton BuildSkeleton(unsigned index, const Math::Color& clearColor = kSkeletonBlue);

// Writes a side x side PNG of one colour under Resources/Animations and
// returns its engine path.
std::string WriteSolidImage(const GameHarness& harness, const std::string& name, int side, const Rgb& colour);

// A playing sprite of the whole picture, named, at position, not yet in a
// layer; AddSprite adds it to layer.
Kelvane::Sprite* MakeSprite(const std::string& name, const std::string& image, const Math::Vector2D& position);
Kelvane::Sprite* AddSprite(Kelvane::Layer& layer, const std::string& name, const std::string& image,
                           const Math::Vector2D& position);
// The same with a falling body: a box actor of halfSide (registered with the
// game as its next collision asset) on a geometric moving object that meets z
// group 0, mass 1, inertia 700, Euler, and gravity.
Kelvane::Sprite* AddFallingBox(Kelvane::Layer& layer, const std::string& name, const std::string& image,
                               const Math::Vector2D& position, float halfSide);
// The same for any sprite not yet in a layer, with any actor (which becomes
// the game's next collision asset), mass and inertia.
Kelvane::Sprite* AddFallingBody(Kelvane::Layer& layer, Kelvane::Sprite* sprite, Collision2D::CollisionActor* actor,
                                float mass, float inertia);

// The wheels' radius of AddCar.
inline constexpr float kCarWheelRadius = 28.0f;
// A car as the race levels build one, of sprites not yet in a layer: the
// body (a box of 100 x 30, mass 0.1, inertia 10) where it stands, and the
// wheels (circles, mass 0.5, inertia 50) placed 40 to either side of it and
// 50 below, each nailed to the body at its centre; every part falls.
void AddCar(Kelvane::Layer& layer, Kelvane::Sprite* body, Kelvane::Sprite* wheelLeft, Kelvane::Sprite* wheelRight);

// The files AddSavedGameContent reads: a 30 s tone as "tone.wav" under
// Resources/Music and Resources/Sounds, and a background "sky.png" for each
// of the first levels levels.
void WriteSavedGameResources(const GameHarness& harness, unsigned levels);
// Something of every kind a saved game carries, in level index's skeleton:
// falling boxes "body", "other" and "box" overlapping in layer1 ("box" meets
// the others by rectangles only), a plain sprite "far" in layer2, a text
// "lap" in the HUD layer, a looping sound "hum" in layer1, a "line" and a
// "circle" in layer2, the viewport's background, a jukebox playing its one
// track, and camera0 as the listener.
void AddSavedGameContent(const Skeleton& skeleton, unsigned index, const std::string& image);

} // namespace KelTest
