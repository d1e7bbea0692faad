/*
 * Snapshots and writes back the collision globals (the sub-step bound and four serial counters)
 * and the physics engine's class-wide values. A test takes a copy on construction, runs engines
 * that change them, then calls Restore to undo the changes. Reset instead sets the values of a
 * fresh process, with no snapshot involved.
 */
#include "tests/support/ProcessWideValues.h"

#include "collision/EngineSettings.h"
#include "physics/PhysicsConstants.h"

namespace KelTest {

ProcessWideValues::ProcessWideValues()
    : maximumInterpolationValue_(Collision2D::MaximumInterpolationValue)
    , layerSerialCounter_(Collision2D::layerSerialCounter)
    , staticCircleSerialCounter_(Collision2D::staticCircleSerialCounter)
    , staticLineSegmentSerialCounter_(Collision2D::staticLineSegmentSerialCounter)
    , tileMapSerialCounter_(Collision2D::tileMapSerialCounter)
    , physics_(Physics2D::PhysicsEngine::GetClassWideValues())
{
}

void ProcessWideValues::Restore() const
{
    Collision2D::MaximumInterpolationValue = maximumInterpolationValue_;
    Collision2D::layerSerialCounter = layerSerialCounter_;
    Collision2D::staticCircleSerialCounter = staticCircleSerialCounter_;
    Collision2D::staticLineSegmentSerialCounter = staticLineSegmentSerialCounter_;
    Collision2D::tileMapSerialCounter = tileMapSerialCounter_;
    Physics2D::PhysicsEngine::SetClassWideValues(physics_);
}

void ProcessWideValues::Reset()
{
    Collision2D::ResetSerialCounters();
    Collision2D::MaximumInterpolationValue = Collision2D::kDefaultMaximumInterpolationValue;
    // Starts from the current values, so any field not set below keeps what it has, such as those
    // the physics engine's constructor sets.
    Physics2D::PhysicsEngine::ClassWideValues values = Physics2D::PhysicsEngine::GetClassWideValues();
    values.simulationStep = 0.0f;
    values.simulationInverseStep = 0.0f;
    values.maximumSimulationStep = Physics2D::kDefaultMaximumSimulationStep;
    values.scale = 1.0f;
    values.epsilon = Physics2D::kDefaultEpsilon;
    values.fullTurn = Physics2D::kFullTurn;
    values.solverMode = 0;
    Physics2D::PhysicsEngine::SetClassWideValues(values);
}

} // namespace KelTest
