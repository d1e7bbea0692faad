/*
 * Tests for MassProperties and RigidBody that fix how a body holds its pose and velocity. Angles
 * cross the interface in degrees but are kept in radians in the integrators' state, and the world
 * matrix turns about the centre of mass. The velocity a body shows can differ from what its
 * integrator keeps, and a pose correction reaches the integrator only when the pose is set again.
 * Further cases cover the angular speed bound, which callback UpdateMatrices calls, how the kind
 * argument picks integrators, bodies without integrators, and what a copy takes from its source.
 * Fixture tests run under PhysicsTest, so a scale changed in one test is put back before the next.
 */
#include "PhysicsTest.h"

#include "core/MemoryFile.h"
#include "physics/ConstantForce.h"
#include "physics/GravityForce.h"
#include "physics/ODESolverEuler.h"
#include "physics/ODESolverHeun.h"
#include "physics/ODESolverRungeKuttaN4.h"

#include <cmath>

namespace {

using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;
using Math::Vector2D;

using BodyPointer = Core::SmartPointer<RigidBody>;

// Builds a body of unit mass and unit inertia with no callbacks and no data, so the expected
// numbers follow from the integrator alone; kind defaults to Euler and the centre of mass to the
// origin.
BodyPointer MakeBody(std::int32_t kind = RigidBody::kEuler, const Vector2D& centerOfMass = {})
{
    return BodyPointer(new RigidBody(MassProperties(1.0f, 1.0f, centerOfMass), kind, nullptr, nullptr, nullptr));
}

// Adds nothing; tests use it for the inherited restore of class-wide values, which the angular
// speed test needs after SetScale.
class RigidBodyTest : public PhysicsTesting::PhysicsTest
{
};

// A zero mass or inertia gives a zero inverse instead of a division by zero, and the setters
// refresh the inverses: inertia 8 gives 0.125, mass 4 gives 0.25, and inertia 0 gives 0 again.
TEST(MassProperties, InversesFollowTheInvariant)
{
    const MassProperties none(0.0f, 0.0f, {});
    EXPECT_EQ(none.GetInverseMass(), 0.0f);
    EXPECT_EQ(none.GetInverseInertia(), 0.0f);
    MassProperties set(2.0f, 8.0f, {1.0f, 2.0f});
    EXPECT_EQ(set.GetInverseInertia(), 0.125f);
    set.SetMass(4.0f);
    EXPECT_EQ(set.GetInverseMass(), 0.25f);
    set.SetInertia(0.0f);
    EXPECT_EQ(set.GetInverseInertia(), 0.0f);
}

TEST_F(RigidBodyTest, AnglesCrossInDegreesAndStayRadiansInside)
{
    auto body = MakeBody();
    body->SetOrientation(90.0f);
    // Index 2 of the position state is the orientation in radians: 90 times pi/180 is 1.5707964 as
    // a float, compared exactly.
    EXPECT_EQ(body->GetPositionIntegrator()->GetState()[2], 1.5707964f);
    EXPECT_FLOAT_EQ(body->GetOrientation(), 90.0f);
    body->SetAngularVelocity(180.0f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 180.0f);
    // Index 2 of the velocity state holds the angular velocity in radians, the same value the body
    // reports.
    EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[2], body->GetAngularVelocityInRadians());
}

TEST_F(RigidBodyTest, MatrixTurnsAboutTheCenterOfMass)
{
    struct Case
    {
        float degrees;
        Vector2D bodyPoint;
        Vector2D world;
    };
    // The body's centre of mass (2,0) sits at the world position (10,10), so body point (2,0) maps
    // to (10,10) and (3,0) to (11,10); a 90-degree turn moves that one-unit x offset onto y,
    // giving (10,11).
    const Case cases[] = {
        {0.0f, {2.0f, 0.0f}, {10.0f, 10.0f}},
        {0.0f, {3.0f, 0.0f}, {11.0f, 10.0f}},
        {90.0f, {3.0f, 0.0f}, {10.0f, 11.0f}},
    };
    for (const Case& c : cases) {
        auto body = MakeBody(RigidBody::kEuler, {2.0f, 0.0f});
        body->SetPosition({10.0f, 10.0f});
        body->SetOrientation(c.degrees);
        const Vector2D world = body->GetMatrix().TransformPoint(c.bodyPoint);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f) << c.degrees;
        EXPECT_NEAR(world.y, c.world.y, 1e-4f) << c.degrees;
        // At any turn the world centre of mass equals the set position.
        EXPECT_NEAR(body->GetCenterOfMass().x, 10.0f, 1e-4f);
        EXPECT_NEAR(body->GetCenterOfMass().y, 10.0f, 1e-4f);
        // The inverse matrix must take each world point back to its body point.
        const Vector2D back = body->GetInverseMatrix().TransformPoint(world);
        EXPECT_NEAR(back.x, c.bodyPoint.x, 1e-4f);
        EXPECT_NEAR(back.y, c.bodyPoint.y, 1e-4f);
    }
}

// Writing back the pose a body holds keeps its matrices, yet a new centre of
// mass still rebuilds them.
TEST_F(RigidBodyTest, MatricesFollowTheCentreOfMassWhenThePoseStays)
{
    auto body = MakeBody();
    body->SetPosition({10.0f, 10.0f});
    body->SetOrientation(90.0f);
    body->SetMassProperties(MassProperties(1.0f, 1.0f, {2.0f, 0.0f}));
    body->SetPosition(body->GetPosition());
    auto expected = MakeBody(RigidBody::kEuler, {2.0f, 0.0f});
    expected->SetPosition({10.0f, 10.0f});
    expected->SetOrientation(90.0f);
    // Compared with EXPECT_EQ, so the rebuilt matrices must match the freshly built ones bit for
    // bit, not only closely.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(body->GetMatrix().m[i], expected->GetMatrix().m[i]) << i;
        EXPECT_EQ(body->GetInverseMatrix().m[i], expected->GetInverseMatrix().m[i]) << i;
    }
    EXPECT_EQ(body->GetCenterOfMass(), expected->GetCenterOfMass());
}

TEST_F(RigidBodyTest, TinyVelocityShowsZeroWhileTheIntegratorKeepsIt)
{
    auto body = MakeBody();
    // After the step the x part shows as zero while the velocity state keeps 1e-11 unchanged.
    body->SetVelocity({1e-11f, 2.0f});
    body->Integrate(0.02f);
    EXPECT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_EQ(body->GetVelocity().y, 2.0f);
    EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[0], 1e-11f);
    // The position step uses the shown velocity.
    EXPECT_EQ(body->GetPosition().x, 0.0f);
    // 2 times the step 0.02 gives 0.04.
    EXPECT_EQ(body->GetPosition().y, 0.04f);
}

TEST_F(RigidBodyTest, StepsStartFromTheSetPoseNotFromACorrection)
{
    for (const std::int32_t kind : {RigidBody::kEuler, RigidBody::kHeun}) {
        auto body = MakeBody(kind);
        body->SetPosition({1.0f, 2.0f});
        body->SetVelocity({3.0f, 0.0f});
        // With a factor of 1, the (10,10) position part moves the pose from (1,2) to (11,12).
        float correction[3] = {10.0f, 10.0f, 1.0f};
        body->SetSolverVector(correction);
        body->CorrectPose(1.0f);
        EXPECT_EQ(body->GetPosition(), Vector2D(11.0f, 12.0f)) << kind;
        // Not written back: the step goes on from the pose last set.
        body->Integrate(0.5f);
        // Euler and Heun agree: from (1,2) at velocity (3,0), half a step gives (2.5,2), and the
        // corrected orientation is gone as well.
        EXPECT_EQ(body->GetPosition(), Vector2D(2.5f, 2.0f)) << kind;
        EXPECT_EQ(body->GetOrientation(), 0.0f) << kind;
        body->SetSolverVector(correction);
        body->CorrectPose(1.0f);
        // Setting the corrected pose writes it into the integrator: (2.5,2) corrected to
        // (12.5,12), then 3 times 0.5 adds 1.5 to x, giving (14,12).
        body->SetPosition(body->GetPosition());
        body->Integrate(0.5f);
        EXPECT_EQ(body->GetPosition(), Vector2D(14.0f, 12.0f)) << kind;

        // A pose set after the last step is the integrator's, in a stream too.
        body->SetPosition({4.0f, 5.0f});
        // Round trip through the object stream; the read body's state must hold the pose (4,5) set
        // after the last step, and its own half step then gives (5.5,5).
        const PhysicsTesting::Bytes bytes = PhysicsTesting::WriteObjectBytes(body.Get());
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        BodyPointer read = file.ReadObjectAs<RigidBody>();
        ASSERT_NE(read.Get(), nullptr) << kind;
        EXPECT_EQ(read->GetPositionIntegrator()->GetState(), (std::vector<float>{4.0f, 5.0f, 0.0f})) << kind;
        read->Integrate(0.5f);
        EXPECT_EQ(read->GetPosition(), Vector2D(5.5f, 5.0f)) << kind;
    }
}

TEST_F(RigidBodyTest, AngularSpeedIsBoundedByScaleTimesAFullTurn)
{
    // Scale 50 times a full turn of 2*pi bounds the speed at 314.15927 rad/s; 400 rad/s, given in
    // degrees, is cut to that bound in either sign.
    PhysicsEngine::SetScale(50.0f);
    for (const float sign : {1.0f, -1.0f}) {
        auto body = MakeBody();
        body->SetAngularVelocity(sign * 400.0f * 57.29578f);
        // A zero step still applies the bound, and the velocity state is cut too, not only the
        // reported value.
        body->Integrate(0.0f);
        EXPECT_FLOAT_EQ(body->GetAngularVelocityInRadians(), sign * 314.15927f);
        EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[2], body->GetAngularVelocityInRadians());
    }
}

// Reached through the body's data pointer, one counter for each callback.
struct CallbackLog
{
    int updates = 0;
    int postCollisions = 0;
};

void CountUpdate(RigidBody*, void* data)
{
    ++static_cast<CallbackLog*>(data)->updates;
}

void CountPostCollision(RigidBody*, void* data)
{
    ++static_cast<CallbackLog*>(data)->postCollisions;
}

TEST_F(RigidBodyTest, UpdateMatricesPicksTheCallback)
{
    struct Case
    {
        bool withUpdate;
        bool postCollision;
        int updates;
        int postCollisions;
    };
    // A true postCollision flag switches to the post-collision callback even when an update
    // callback is present.
    const Case cases[] = {
        {true, false, 1, 0},
        {true, true, 0, 1},
        // No update callback: the post-collision one stands in.
        {false, false, 0, 1},
    };
    for (const Case& c : cases) {
        CallbackLog log;
        RigidBody body(MassProperties(1.0f, 1.0f, {}), RigidBody::kEuler, c.withUpdate ? &CountUpdate : nullptr,
                       &CountPostCollision, &log);
        body.AddReference();
        body.UpdateMatrices(c.postCollision);
        EXPECT_EQ(log.updates, c.updates);
        EXPECT_EQ(log.postCollisions, c.postCollisions);
        // The setters refresh the matrices without callbacks.
        body.SetPosition({1.0f, 2.0f});
        body.SetOrientation(10.0f);
        EXPECT_EQ(log.updates + log.postCollisions, 1);
        body.RemoveReference();
    }
}

TEST_F(RigidBodyTest, KindChoosesTheIntegrators)
{
    struct Case
    {
        std::int32_t kind;
        const char* className;
    };
    // Kinds 0, 1 and 2 pick Euler, Heun and Runge-Kutta; out-of-range kinds such as 7 and -1 fall
    // back to Euler, and in every case here both integrators are of the same class.
    const Case cases[] = {
        {0, "Physics2D::ODESolverEuler"}, {1, "Physics2D::ODESolverHeun"},
        {2, "Physics2D::ODESolverRungeKuttaN4"}, {7, "Physics2D::ODESolverEuler"},
        {-1, "Physics2D::ODESolverEuler"},
    };
    for (const Case& c : cases) {
        auto body = MakeBody(c.kind);
        EXPECT_STREQ(body->GetVelocityIntegrator()->GetClassName(), c.className) << c.kind;
        EXPECT_STREQ(body->GetPositionIntegrator()->GetClassName(), c.className) << c.kind;
    }
}

TEST_F(RigidBodyTest, BodyWithoutIntegratorsKeepsWhatItIsGiven)
{
    CallbackLog log;
    // With kNoIntegrator there is no integrator, so forces and steps leave the set values
    // untouched, while the update callback still runs once across these calls.
    BodyPointer body(new RigidBody(MassProperties(1.0f, 1.0f, {}), RigidBody::kNoIntegrator, &CountUpdate, nullptr,
                                   &log));
    EXPECT_EQ(body->GetVelocityIntegrator(), nullptr);
    body->SetPosition({5.0f, 6.0f});
    body->SetOrientation(30.0f);
    body->SetVelocity({1.0f, 1.0f});
    body->SetAngularVelocity(90.0f);
    body->AddForce(new Physics2D::GravityForce());
    body->ComputeForces(0.02f);
    body->Integrate(0.02f);
    EXPECT_EQ(body->GetPosition(), Vector2D(5.0f, 6.0f));
    EXPECT_FLOAT_EQ(body->GetOrientation(), 30.0f);
    EXPECT_EQ(body->GetVelocity(), Vector2D(1.0f, 1.0f));
    EXPECT_EQ(log.updates, 1);
    // A copy of it integrates like any Euler body.
    BodyPointer copy(new RigidBody(*body, &log));
    EXPECT_STREQ(copy->GetVelocityIntegrator()->GetClassName(), "Physics2D::ODESolverEuler");
    copy->Integrate(0.5f);
    EXPECT_EQ(copy->GetPosition(), Vector2D(5.5f, 6.5f));
}

TEST_F(RigidBodyTest, CopyClonesForcesAndStartsFromTheSourcePose)
{
    auto source = MakeBody(RigidBody::kHeun);
    source->SetPosition({3.0f, 4.0f});
    source->SetVelocity({1.0f, 0.0f});
    // RemoveForce(0) drops the gravity force, which leaves kept as the only force present.
    auto* kept = new Physics2D::ConstantForce({}, {2.0f, 0.0f}, 0.0f, Physics2D::ConstantForce::kAtCenterOfMass);
    source->AddForce(new Physics2D::GravityForce());
    source->AddForce(kept);
    source->RemoveForce(0);
    int data = 0;
    // The second argument becomes the copy's data pointer; the position and the Heun integrator
    // state come from the source.
    BodyPointer copy(new RigidBody(*source, &data));
    EXPECT_EQ(copy->GetData(), &data);
    EXPECT_EQ(copy->GetPosition(), source->GetPosition());
    EXPECT_STREQ(copy->GetPositionIntegrator()->GetClassName(), "Physics2D::ODESolverHeun");
    EXPECT_EQ(copy->GetPositionIntegrator()->GetState(), (std::vector<float>{3.0f, 4.0f, 0.0f}));
    // Only the present force is cloned, into its own slot, bound to the copy.
    ASSERT_EQ(copy->GetForces().GetSlots().size(), 1u);
    Physics2D::Force* clone = copy->GetForces().GetSlots()[0].Get();
    EXPECT_NE(clone, kept);
    EXPECT_EQ(clone->GetBody(), copy.Get());
    EXPECT_EQ(clone->GetVector(), Vector2D(2.0f, 0.0f));
}

} // namespace
