/*
 * Builds a benchmark scene of balls dropped into an open-topped U of static walls. PileLayout sets
 * the U's width from a column count and places ball i on a grid, with every odd row shifted by a
 * quarter spacing. BallPileScene sizes the world's partition around that U, adds the walls and one
 * shared circle actor, and then adds every ball at its grid start. CountEscaped later uses the
 * same layout to count balls whose centres have left the U.
 */
#include "bench/scenes/BallPileScene.h"

#include "physics/RigidBody.h"

#include <cassert>

namespace Scenes {

namespace {

// Grid of the starting positions: a little more than a diameter apart.
constexpr float kSpacing = 44.0f;
constexpr float kFirstRowHeight = 40.0f;
// Room around the U for the grid cells.
constexpr float kAreaMargin = 100.0f;
constexpr std::int32_t kCellSize = 100;

} // namespace

PileLayout::PileLayout(std::int32_t columns)
    : columns_(columns)
    // A row, the shift of every other row and a quarter spacing more.
    , halfWidth_(0.5f * kSpacing * static_cast<float>(columns) + kBallRadius)
{
}

PileLayout PileLayout::WithRows(std::int32_t ballCount, std::int32_t rows)
{
    // Ceiling division, so `rows` rows always fit every ball: 10 balls in 3 rows gives (10 + 2) /
    // 3 = 4 columns.
    return PileLayout((ballCount + rows - 1) / rows);
}

std::array<Math::Vector2D, 4> PileLayout::GetWallVertices() const
{
    return {Math::Vector2D(-halfWidth_, kPileWallHeight), Math::Vector2D(-halfWidth_, 0.0f),
            Math::Vector2D(halfWidth_, 0.0f), Math::Vector2D(halfWidth_, kPileWallHeight)};
}

Math::Vector2D PileLayout::GetStart(std::int32_t i) const
{
    // For 4 columns, ball 5 is in row 1 and column 1, shifted 11. The first column is at -66, so
    // the ball starts at (-11, 84).
    const std::int32_t row = i / columns_;
    const std::int32_t column = i % columns_;
    const float shift = row % 2 == 1 ? 0.25f * kSpacing : 0.0f;
    const float firstColumn = -0.5f * kSpacing * static_cast<float>(columns_ - 1);
    return {firstColumn + kSpacing * static_cast<float>(column) + shift,
            kFirstRowHeight + kSpacing * static_cast<float>(row)};
}

bool PileLayout::Holds(const Math::Vector2D& centre) const
{
    // The bounds are strict, so a centre lying exactly on a wall or the floor counts as escaped.
    return centre.x > -halfWidth_ && centre.x < halfWidth_ && centre.y > 0.0f && centre.y < kPileWallHeight;
}

BallPileScene::BallPileScene(std::int32_t ballCount, PileLayout layout)
    : layout_(layout)
    , world_(std::make_unique<SceneWorld>())
{
    // Only checked when assertions are compiled in.
    assert(ballCount <= kMaximumPileRows * layout_.GetColumns());
    const float halfWidth = layout_.GetHalfWidth();
    // The partition reaches kAreaMargin beyond the U on every side.
    world_->SetPartition(Collision2D::KelRect(kPileWallHeight + kAreaMargin, -halfWidth - kAreaMargin,
                                              halfWidth + kAreaMargin, -kAreaMargin),
                         kCellSize);
    const std::array<Math::Vector2D, 4> walls = layout_.GetWallVertices();
    // Joins only consecutive vertices, giving the left wall, floor and right wall; the top stays
    // open.
    for (std::size_t i = 0; i + 1 < walls.size(); ++i)
        world_->AddStaticSegment(walls[i], walls[i + 1]);

    Collision2D::CollisionActor* actor = world_->AddCircleActor(kBallRadius);
    for (std::int32_t i = 0; i < ballCount; ++i) {
        world_->AddObject({layout_.GetStart(i), 0.0f, actor, kBallZ, {kStaticZ, kBallZ}, kBallMass, kBallInertia,
                           Physics2D::RigidBody::kEuler});
    }
}

std::int32_t BallPileScene::CountEscaped() const
{
    std::int32_t escaped = 0;
    for (const auto& ball : world_->GetObjects())
        escaped += layout_.Holds(ball.GetPosition()) ? 0 : 1;
    return escaped;
}

} // namespace Scenes
