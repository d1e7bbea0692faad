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

BallPileScene::BallPileScene(std::int32_t ballCount)
    : world_(std::make_unique<SceneWorld>())
{
    assert(ballCount <= kMaximumPileBalls);
    world_->SetPartition(Collision2D::KelRect(kPileWallHeight + kAreaMargin, -kPileHalfWidth - kAreaMargin,
                                              kPileHalfWidth + kAreaMargin, -kAreaMargin),
                         kCellSize);
    const std::array<Math::Vector2D, 4> walls = GetWallVertices();
    for (std::size_t i = 0; i + 1 < walls.size(); ++i)
        world_->AddStaticSegment(walls[i], walls[i + 1]);

    Collision2D::CollisionActor* actor = world_->AddCircleActor(kBallRadius);
    for (std::int32_t i = 0; i < ballCount; ++i) {
        world_->AddObject({GetStart(i), 0.0f, actor, kBallZ, {kStaticZ, kBallZ}, kBallMass, kBallInertia,
                           Physics2D::RigidBody::kEuler});
    }
}

std::array<Math::Vector2D, 4> BallPileScene::GetWallVertices()
{
    return {Math::Vector2D(-kPileHalfWidth, kPileWallHeight), Math::Vector2D(-kPileHalfWidth, 0.0f),
            Math::Vector2D(kPileHalfWidth, 0.0f), Math::Vector2D(kPileHalfWidth, kPileWallHeight)};
}

Math::Vector2D BallPileScene::GetStart(std::int32_t i)
{
    const std::int32_t row = i / kPileColumns;
    const std::int32_t column = i % kPileColumns;
    const float shift = row % 2 == 1 ? 0.25f * kSpacing : 0.0f;
    const float firstColumn = -0.5f * kSpacing * static_cast<float>(kPileColumns - 1);
    return {firstColumn + kSpacing * static_cast<float>(column) + shift,
            kFirstRowHeight + kSpacing * static_cast<float>(row)};
}

bool BallPileScene::Holds(const Math::Vector2D& centre)
{
    return centre.x > -kPileHalfWidth && centre.x < kPileHalfWidth && centre.y > 0.0f && centre.y < kPileWallHeight;
}

} // namespace Scenes
