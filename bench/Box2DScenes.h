#pragma once

#include <box2d/box2d.h>

#include <cstdint>

namespace Box2DScenes {

// The solver iterations of a Box2D step.
struct Iterations
{
    std::int32_t velocity;
    std::int32_t position;
};

// Box2D's own defaults, and the ones matching this engine's 150 sweeps.
inline constexpr Iterations kDefaultIterations{8, 3};
inline constexpr Iterations kMatchedIterations{150, 150};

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
    explicit CarScene(Iterations iterations);
    void Step() override;
    // The body's x in px.
    float GetBodyX() const;

private:
    b2Body* body_ = nullptr;
    b2Body* wheels_[2] = {};
};

// The balls dropped from their grid into the U.
class BallPileScene : public Box2DScene
{
public:
    BallPileScene(Iterations iterations, std::int32_t ballCount);
};

} // namespace Box2DScenes
