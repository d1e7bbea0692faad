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
// Height of the U's walls; its floor lies at y = 0.
inline constexpr float kPileWallHeight = 1000.0f;
// Balls per row of the grid they are dropped from.
inline constexpr std::int32_t kPileColumns = 10;
// Rows of the grid that fit below the top of the walls.
inline constexpr std::int32_t kMaximumPileRows = 20;

// Where the balls of a pile start and the U that holds them: rows of a given
// number of balls from the floor up, every other row shifted by a quarter of a
// spacing so the stack does not stand in columns, in a U just wide enough for
// a row. Wider piles of the same height give every ball the same contacts.
class PileLayout
{
public:
    explicit PileLayout(std::int32_t columns = kPileColumns);
    // Rows of ballCount / rows balls (rounded up).
    static PileLayout WithRows(std::int32_t ballCount, std::int32_t rows);

    std::int32_t GetColumns() const { return columns_; }
    // The walls stand at plus and minus this.
    float GetHalfWidth() const { return halfWidth_; }
    // Left wall top to bottom, floor left to right, right wall bottom to top:
    // every left normal points into the U.
    std::array<Math::Vector2D, 4> GetWallVertices() const;
    // Where ball i starts.
    Math::Vector2D GetStart(std::int32_t i) const;
    // The centre lies inside the U, above its floor and between its walls.
    bool Holds(const Math::Vector2D& centre) const;

private:
    std::int32_t columns_;
    float halfWidth_;
};

// Balls dropped from a grid into a U of three static segments.
class BallPileScene
{
public:
    // ballCount balls, at most kMaximumPileRows rows of the layout.
    explicit BallPileScene(std::int32_t ballCount, PileLayout layout = PileLayout());

    void Step() { world_->Step(); }
    SceneWorld& GetWorld() { return *world_; }
    const PileLayout& GetLayout() const { return layout_; }
    // Balls whose centre has left the U.
    std::int32_t CountEscaped() const;

private:
    PileLayout layout_;
    std::unique_ptr<SceneWorld> world_;
};

} // namespace Scenes
