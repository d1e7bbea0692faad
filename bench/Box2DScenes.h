#pragma once

#include "bench/scenes/BallPileScene.h"

#include <box2d/box2d.h>

#include <cstdint>

namespace Box2DScenes {

// The solver iterations of a Box2D step.
struct Iterations
{
    std::int32_t velocity;
    std::int32_t position;
};

// This engine's 150 sweeps for both solves, nominally.
inline constexpr Iterations kNominalIterations{150, 150};
// The same work: this engine sweeps every row 150 times to solve velocities
// and 150 times more to correct positions, 300 full sweeps a frame. Box2D's
// position pass stops once the error is below its slop, after 2 or 3
// iterations on these scenes, so its full sweeps are the velocity ones.
inline constexpr Iterations kWorkMatchedIterations{300, 150};

// The scenes of the harness built a second time in Box2D 2.4, as reference
// figures for the benchmark: 50 px = 1 m, no sleeping, the same masses,
// inertias, radii, coefficients, gravity, wheel drive and frame time.
class Box2DScene
{
public:
    explicit Box2DScene(Iterations iterations);
    Box2DScene(const Box2DScene&) = delete;
    Box2DScene& operator=(const Box2DScene&) = delete;
    virtual ~Box2DScene() = default;

    virtual void Step();

protected:
    b2World world_;
    Iterations iterations_;
};

// The car dropped on the bumpy track and driven to the right.
class CarScene : public Box2DScene
{
public:
    CarScene(Iterations iterations, std::int32_t trackSegments);
    void Step() override;
    // The body's x in px.
    float GetBodyX() const;
    // A part of the car touches the track.
    bool IsTouching() const;

private:
    b2Body* body_ = nullptr;
    b2Body* wheels_[2] = {};
};

// The balls dropped from their grid into the U.
class BallPileScene : public Box2DScene
{
public:
    BallPileScene(Iterations iterations, std::int32_t ballCount, const Scenes::PileLayout& layout);
    // Balls whose centre has left the U.
    std::int32_t CountEscaped() const;

private:
    Scenes::PileLayout layout_;
};

} // namespace Box2DScenes
