#pragma once

#include "physics/PhysicsEngine.h"

#include <cstdint>

namespace KelTest {

// The collision and physics values shared by the whole process: collision
// serial counters and sub-step bound, and the physics class-wide values.
// Tests that start engines put them back afterwards, so each test runs the
// same whatever ran before it.
class ProcessWideValues
{
public:
    // Captures the current values.
    ProcessWideValues();
    void Restore() const;
    // Puts them back to those of a fresh process (the physics engine's
    // constructor sets infinity and the static body). A new scene does it
    // first, as a level change of the game starts its engines afresh.
    static void Reset();

private:
    std::int32_t maximumInterpolationValue_;
    std::uint8_t layerSerialCounter_;
    std::int32_t staticCircleSerialCounter_;
    std::int32_t staticLineSegmentSerialCounter_;
    std::int32_t tileMapSerialCounter_;
    Physics2D::PhysicsEngine::ClassWideValues physics_;
};

} // namespace KelTest
