/*
 * Checks how forces attached to a rigid body are evaluated and combined into its force and torque:
 * limited lifetimes, gravity under the engine scale, drag, the three constant-force modes,
 * streaming, cloning and slot reuse. Tests hand raw force pointers to AddForce. They then either
 * step every force with ComputeForces or evaluate one force alone with Update or Evaluate.
 */
#include "PhysicsTest.h"

#include "physics/ConstantForce.h"
#include "physics/DragForce.h"
#include "physics/GravityForce.h"

namespace {

using Math::Vector2D;
using Physics2D::ConstantForce;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

using BodyPointer = Core::SmartPointer<RigidBody>;

// Only the mass varies; the other constructor arguments are fixed, with Euler integration and null
// for the last three.
BodyPointer MakeBodyOfMass(float mass = 1.0f)
{
    return BodyPointer(new RigidBody(MassProperties(mass, 1.0f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr));
}

class ForceTest : public PhysicsTesting::PhysicsTest
{
};

TEST_F(ForceTest, LimitedForceContributesThroughItsLastStepThenLeaves)
{
    auto body = MakeBodyOfMass();
    auto* limited = new ConstantForce({}, {1.0f, 0.0f}, 0.05f, ConstantForce::kAtCenterOfMass);
    // The slot index is kept to check that the expired force's slot is emptied.
    const std::int32_t slot = body->AddForce(limited);
    // A lifetime of 0 is unlimited, so this force outlasts the first.
    auto* lasting = new ConstantForce({}, {0.0f, 1.0f}, 0.0f, ConstantForce::kAtCenterOfMass);
    body->AddForce(lasting);
    // Ages 0.02, 0.04 and 0.06: the third step still counts.
    for (int step = 1; step <= 3; ++step) {
        body->ComputeForces(0.02f);
        EXPECT_EQ(body->GetForce(), Vector2D(1.0f, 1.0f)) << step;
    }
    // The slot is already empty right after the third step.
    EXPECT_EQ(body->GetForces().GetSlots()[static_cast<std::size_t>(slot)].Get(), nullptr);
    for (int step = 0; step < 100; ++step)
        body->ComputeForces(0.02f);
    EXPECT_EQ(body->GetForce(), Vector2D(0.0f, 1.0f));
}

TEST_F(ForceTest, GravityIsMassTimesDirectionTimesMagnitudeThenScaled)
{
    auto body = MakeBodyOfMass(3.0f);
    auto* gravity = new Physics2D::GravityForce({0.0f, -2.0f}, 9.8f);
    body->AddForce(gravity);
    PhysicsEngine::SetScale(50.0f);
    body->ComputeForces(0.02f);
    // The direction (0, -2) is used at unit length: 3 x 9.8 x -1 = -29.4, not -58.8.
    EXPECT_FLOAT_EQ(gravity->GetEvaluatedForce().y, -29.4f);
    EXPECT_EQ(gravity->GetEvaluatedForce().x, 0.0f);
    // The body's total is scaled while the evaluated force is not: -29.4 x 50 = -1470.
    EXPECT_FLOAT_EQ(body->GetForce().y, -1470.0f);
    EXPECT_EQ(body->GetTorque(), 0.0f);
}

TEST_F(ForceTest, DragOpposesBothVelocities)
{
    auto body = MakeBodyOfMass();
    body->SetVelocity({10.0f, 0.0f});
    body->SetAngularVelocity(90.0f);
    auto* drag = new Physics2D::DragForce(0.5f, 0.1f);
    body->AddForce(drag);
    body->ComputeForces(0.02f);
    // Drag of 0.5 against (10, 0) gives -5 on x, and 0.1 against an angular velocity of 90 gives
    // the torque of -9.
    EXPECT_EQ(drag->GetEvaluatedForce(), Vector2D(-5.0f, -0.0f));
    EXPECT_FLOAT_EQ(drag->GetEvaluatedTorque(), -9.0f);
}

TEST_F(ForceTest, ConstantForceModesAndTheDefaultMode)
{
    auto body = MakeBodyOfMass();
    body->SetPosition({1.0f, 1.0f});
    struct Case
    {
        ConstantForce::Mode mode;
        Vector2D force;
        float torque;
    };
    // Applied at (1, 3): the arm from the centre of mass is (0, 2).
    const Case cases[] = {
        {ConstantForce::kAtCenterOfMass, {3.0f, 4.0f}, 0.0f},
        {ConstantForce::kTorque, {0.0f, 0.0f}, 3.0f},
        {ConstantForce::kAtPoint, {3.0f, 4.0f}, -6.0f},
    };
    for (const Case& c : cases) {
        // With kAtPoint the arm (0, 2) crossed with (3, 4) gives 0 x 4 - 2 x 3 = -6; kTorque gives
        // no force and a torque of 3.
        auto* force = new ConstantForce({1.0f, 3.0f}, {3.0f, 4.0f}, 0.0f, c.mode);
        const std::int32_t slot = body->AddForce(force);
        // Update evaluates this one force without a ComputeForces pass over the body.
        force->Update(0.02f);
        EXPECT_EQ(force->GetEvaluatedForce(), c.force) << c.mode;
        EXPECT_EQ(force->GetEvaluatedTorque(), c.torque) << c.mode;
        EXPECT_EQ(force->GetKind(), Physics2D::Force::kConstant);
        body->RemoveForce(slot);
    }
    // The mode is not streamed: a force read back acts at the centre of mass,
    // as one made by the registry does.
    const Core::SmartPointer<ConstantForce> atPoint(
        new ConstantForce({1.0f, 3.0f}, {3.0f, 4.0f}, 0.0f, ConstantForce::kAtPoint));
    const PhysicsTesting::Bytes bytes = PhysicsTesting::WriteObjectBytes(atPoint.Get());
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    auto* read = file.ReadObjectAs<Physics2D::Force>();
    ASSERT_NE(read, nullptr);
    read->Evaluate(0.02f);
    EXPECT_EQ(read->GetEvaluatedForce(), Vector2D(3.0f, 4.0f));
    EXPECT_EQ(read->GetEvaluatedTorque(), 0.0f);
    EXPECT_EQ(read->GetKind(), Physics2D::Force::kConstant);
}

TEST_F(ForceTest, KindsAndRegistryForms)
{
    auto* gravity = static_cast<Physics2D::Force*>(
        Core::ClassRegistry::GetInstance().CreateObject("Physics2D::GravityForce"));
    Core::SmartPointer<Physics2D::Force> hold(gravity);
    auto body = MakeBodyOfMass(2.0f);
    body->AddForce(gravity);
    gravity->Update(0.0f);
    // -19.6 on a body of mass 2 means the registry's default gravity pulls 9.8 per unit mass
    // downward.
    EXPECT_FLOAT_EQ(gravity->GetEvaluatedForce().y, -19.6f);
    EXPECT_EQ(gravity->GetKind(), Physics2D::Force::kGravity);
    const Core::SmartPointer<Physics2D::DragForce> drag(new Physics2D::DragForce());
    EXPECT_EQ(drag->GetKind(), Physics2D::Force::kDrag);
}

TEST_F(ForceTest, CloneKeepsAgeAndLifetimeButNoBody)
{
    auto body = MakeBodyOfMass();
    auto* force = new ConstantForce({2.0f, 0.0f}, {1.0f, 0.0f}, 5.0f, ConstantForce::kAtPoint);
    body->AddForce(force);
    body->SetOrientation(90.0f);
    body->ComputeForces(0.5f);
    // The clone copies age 0.5, lifetime 5 and position, yet has no body and starts with zero
    // force and torque although the original was evaluated.
    const Core::SmartPointer<Physics2D::Force> clone(static_cast<Physics2D::Force*>(force->Clone()));
    EXPECT_EQ(clone->GetBody(), nullptr);
    EXPECT_EQ(clone->GetTime(), 0.5f);
    EXPECT_EQ(clone->GetTimeToLive(), 5.0f);
    EXPECT_EQ(clone->GetPosition(), force->GetPosition());
    EXPECT_EQ(clone->GetEvaluatedForce(), Vector2D());
    EXPECT_EQ(clone->GetEvaluatedTorque(), 0.0f);
}

TEST_F(ForceTest, SlotsAreReusedNewestFirst)
{
    auto body = MakeBodyOfMass();
    const auto add = [&body] { return body->AddForce(new ConstantForce()); };
    EXPECT_EQ(add(), 0);
    EXPECT_EQ(add(), 1);
    EXPECT_EQ(add(), 2);
    EXPECT_TRUE(body->RemoveForce(0));
    EXPECT_TRUE(body->RemoveForce(2));
    // Freed slots come back newest first: 2, freed last, before 0, and only then a new slot 3.
    EXPECT_EQ(add(), 2);
    EXPECT_EQ(add(), 0);
    EXPECT_EQ(add(), 3);
    // Indices past the end, negative indices and an already empty slot make RemoveForce return
    // false.
    EXPECT_FALSE(body->RemoveForce(7));
    EXPECT_FALSE(body->RemoveForce(-1));
    EXPECT_TRUE(body->RemoveForce(1));
    EXPECT_FALSE(body->RemoveForce(1));
    // A null force takes no slot and returns -1.
    EXPECT_EQ(body->AddForce(nullptr), -1);
    // A negative lifetime is raised to unlimited.
    auto* negative = new ConstantForce({}, {}, -3.0f, ConstantForce::kAtCenterOfMass);
    body->AddForce(negative);
    EXPECT_EQ(negative->GetTimeToLive(), 0.0f);
    EXPECT_TRUE(body->RemoveAllForces());
    for (const auto& slot : body->GetForces().GetSlots())
        EXPECT_EQ(slot.Get(), nullptr);
}

} // namespace
