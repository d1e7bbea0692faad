#pragma once

#include "bench/scenes/SceneWorld.h"
#include "math/Vector2D.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Scenes {

inline constexpr float kBallRadius = 20.0f;
inline constexpr float kBallMass = 1.0f;
inline constexpr float kBallInertia = 200.0f;
// The balls collide with the U and with each other.
inline constexpr std::uint8_t kBallZ = 1;
// Inside of the U: its walls stand at plus and minus the half width, its floor
// at y = 0.
inline constexpr float kPileHalfWidth = 240.0f;
inline constexpr float kPileWallHeight = 1000.0f;
// Balls per row of the grid they are dropped from.
inline constexpr std::int32_t kPileColumns = 10;
// Balls the U is made for.
inline constexpr std::int32_t kMaximumPileBalls = 200;

// Balls dropped from a grid into a U of three static segments.
class BallPileScene
{
public:
    // ballCount balls, at most kMaximumPileBalls.
    explicit BallPileScene(std::int32_t ballCount);

    // Left wall top to bottom, floor left to right, right wall bottom to top:
    // every left normal points into the U.
    static std::array<Math::Vector2D, 4> GetWallVertices();
    // Where ball i starts: rows of kPileColumns from the floor up, every other
    // row shifted by a quarter of a spacing so the stack does not stand in
    // columns.
    static Math::Vector2D GetStart(std::int32_t i);
    // The centre lies inside the U, above its floor and between its walls.
    static bool Holds(const Math::Vector2D& centre);

    void Step() { world_->Step(); }
    SceneWorld& GetWorld() { return *world_; }

private:
    std::unique_ptr<SceneWorld> world_;
};

} // namespace Scenes
