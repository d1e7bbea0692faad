#pragma once

#include "bench/scenes/SceneWorld.h"
#include "physics/RigidBody.h"
#include "tests/support/ProcessWideValues.h"
#include "tests/physics/PhysicsTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PhysicsTesting {

// The scenes reset the collision and physics values shared by the process;
// this puts the collision ones back too after every test.
class SceneTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        saved_.Restore();
        PhysicsTest::TearDown();
    }

private:
    KelTest::ProcessWideValues saved_;
};

// Every body's pose and velocities are numbers.
inline ::testing::AssertionResult AllFinite(Scenes::SceneWorld& world)
{
    for (const auto& body : world.GetPhysics().GetRigidBodies()) {
        for (const float value : {body->GetPosition().x, body->GetPosition().y, body->GetOrientation(),
                                  body->GetVelocity().x, body->GetVelocity().y, body->GetAngularVelocity()}) {
            if (!std::isfinite(value))
                return ::testing::AssertionFailure() << "a body holds " << value;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace PhysicsTesting
