/*
 * Checks the constraint rows that joints write (Jacobian, bias, softness and bounds) by building
 * them into a standalone ConstraintSolver and reading the arrays back, for the nail, slider, fixed
 * joint, angular motor and contact. Other tests cover clamping of the error reduction,
 * registry-made joints and their row counts, and how a contact chooses between bounce and
 * penetration correction. The fixture's engine holds two bodies of mass 1, which the tests reach
 * as Body(1) at the origin and Body(2) at (100, 0). Each Jacobian row is read as six values: x, y
 * and angle for the first body, then the same for the second.
 */
#include "PhysicsTest.h"

#include "physics/Contact.h"
#include "physics/JointAngularMotor.h"
#include "physics/JointFixed.h"
#include "physics/JointNail.h"
#include "physics/JointSlider.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

using Math::Vector2D;
using Physics2D::ConstraintSolver;
using Physics2D::Contact;
using Physics2D::Joint;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

using PhysicsTesting::kInfinity;

// An engine with two unit bodies, and a solver whose arrays a joint's rows can
// be built into and read back.
class JointTest : public PhysicsTesting::PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        engine_ = new PhysicsEngine();
        for (const Vector2D& position : {Vector2D(0.0f, 0.0f), Vector2D(100.0f, 0.0f)}) {
            auto* body = new RigidBody(MassProperties(1.0f, 1.0f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr);
            body->SetPosition(position);
            engine_->AddRigidBody(body);
        }
    }

    RigidBody& Body(int index) { return *engine_->GetRigidBody(index); }

    // Counts and builds the joint's rows as the engine does.
    int Build(Joint& joint)
    {
        // The order matters: the row count must be known before Prepare sizes the solver, and the
        // joint needs the solver's row views before BuildRows can write into them. The same
        // solver_ is prepared again on every call, so each Build overwrites the rows the previous
        // one left.
        joint.CountRows();
        solver_.Prepare(static_cast<std::uint32_t>(joint.GetStepRowCount()), 0);
        joint.SetRowViews(solver_.GetRowViews(0));
        joint.BuildRows();
        return joint.GetStepRowCount();
    }
    // Rows lie kJacobianWidth floats apart; the tests read only the first six of each.
    const float* Jacobian(int row) { return solver_.GetRowViews(0).jacobian + row * Physics2D::kJacobianWidth; }
    float Bias(int row) { return solver_.GetRowViews(0).bias[row]; }
    float Softness(int row) { return solver_.GetRowViews(0).softness[row]; }
    float Lower(int row) { return solver_.GetRowViews(0).lowerBound[row]; }
    float Upper(int row) { return solver_.GetRowViews(0).upperBound[row]; }

    Core::SmartPointer<PhysicsEngine> engine_;
    ConstraintSolver solver_;
};

TEST_F(JointTest, NailRowsFollowTheAngleLimit)
{
    // h' = 1 and full error reduction: the limit row's bias is its error in radians.
    PhysicsEngine::SetMaximumSimulationStep(1.0f);
    SetStep(1.0f);
    struct Case
    {
        float angleLimit;
        float turn;
        int rows;
        float errorDegrees;
        float lower;
        float upper;
    };
    const Case cases[] = {
        {360.0f, 45.0f, 2, 0.0f, 0.0f, 0.0f},
        // 15 degrees: 0.26179938 radians.
        {30.0f, 45.0f, 3, 15.0f, 0.0f, kInfinity},
        {30.0f, -45.0f, 3, -15.0f, -kInfinity, 0.0f},
        // 400 degrees count as 40.
        {30.0f, 400.0f, 3, 10.0f, 0.0f, kInfinity},
        {45.0f, 400.0f, 2, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Each case adds the nail with body 2 at orientation 0 and only then turns it by the
        // case's angle.
        Body(2).SetOrientation(0.0f);
        auto* nail = new Physics2D::JointNail({50.0f, 0.0f}, 1.0f);
        nail->SetAngleLimit(c.angleLimit);
        engine_->AddJoint(1, 2, nail);
        Body(2).SetOrientation(c.turn);
        // A limit of 360 leaves only the two pin rows; a turn past the limit adds a third, limit
        // row.
        ASSERT_EQ(Build(*nail), c.rows) << c.turn;
        if (c.rows == 3) {
            // 0.017453292 converts degrees to radians, so an error of 15 degrees expects a bias of
            // about 0.2618.
            EXPECT_NEAR(Bias(2), c.errorDegrees * 0.017453292f, 1e-5f) << c.turn;
            // A turn past the positive limit bounds the row to [0, inf) with error 45 - 30 = 15;
            // past the negative limit to (-inf, 0] with -15.
            EXPECT_EQ(Lower(2), c.lower);
            EXPECT_EQ(Upper(2), c.upper);
            const float* j = Jacobian(2);
            EXPECT_EQ((std::vector<float>(j, j + 6)), (std::vector<float>{0, 0, 1, 0, 0, -1}));
        }
        engine_->RemoveJoint(nail);
    }
}

TEST_F(JointTest, NailPinsBothBodiesAtTheAnchor)
{
    SetStep(0.02f);
    auto* nail = new Physics2D::JointNail({50.0f, 0.0f}, 0.5f);
    engine_->AddJoint(1, 2, nail);
    ASSERT_EQ(Build(*nail), 2);
    // The anchor is 50 right of body 1 and 50 left of body 2.
    const float* along = Jacobian(0);
    // The along row pulls body 1 by +x and body 2 by -x with no angular terms, since both arms lie
    // on x.
    EXPECT_EQ((std::vector<float>(along, along + 6)), (std::vector<float>{1, 0, 0, -1, 0, -0.0f}));
    const float* across = Jacobian(1);
    // The across row's angular terms are each arm crossed with the row direction: (50, 0) x (0, 1)
    // = 50 and (-50, 0) x (0, -1) = 50.
    EXPECT_EQ((std::vector<float>(across, across + 6)), (std::vector<float>{0, 1, 50, 0, -1, 50}));
    // Body 2 pulled 2 away: row 0 asks for k times the gap.
    Body(2).SetPosition({102.0f, 0.0f});
    Build(*nail);
    // A gap of 2, times 1 / 0.02 = 50 and the error reduction 0.5, gives a bias of 50.
    EXPECT_FLOAT_EQ(Bias(0), 2.0f * 50.0f * 0.5f);
    EXPECT_EQ(Bias(1), 0.0f);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Lower(row), -kInfinity);
        EXPECT_EQ(Upper(row), kInfinity);
        EXPECT_EQ(Softness(row), 0.0f);
    }
}

TEST_F(JointTest, StiffNailMakesTheAxisRowASpring)
{
    SetStep(0.02f);
    auto* nail = new Physics2D::JointNail({0.0f, 0.0f}, 0.3f);
    nail->SetStiffness(100.0f);
    nail->SetDamping(10.0f);
    engine_->AddJoint(0, 1, nail);
    Body(1).SetPosition({1.0f, 0.0f});
    Build(*nail);
    // With h = 0.02, stiffness 100 and damping 10, h x k + c = 2 + 10 = 12, and the softness is 1
    // / 12.
    EXPECT_FLOAT_EQ(Softness(0), 1.0f / 12.0f);
    // The bias is the gap of 1 times 1 / h = 50 times h x k / (h x k + c) = 2 / 12, about 8.33;
    // the error reduction of 0.3 plays no part.
    EXPECT_FLOAT_EQ(Bias(0), 1.0f * (50.0f * 2.0f / 12.0f));
    EXPECT_EQ(Softness(1), 0.0f);

    // Undamped, over a step of 0: no 0 / 0, the row stays rigid.
    nail->SetDamping(0.0f);
    SetStep(0.0f);
    Build(*nail);
    // With h x k + c = 0 both values stay 0 rather than NaN.
    EXPECT_EQ(Softness(0), 0.0f);
    EXPECT_EQ(Bias(0), 0.0f);
}

TEST_F(JointTest, ConstructorsClampTheErrorReduction)
{
    struct Case
    {
        float given;
        float stored;
    };
    // All three constructors clamp the given value into the range 0 to 1.
    const Case cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}};
    for (const Case& c : cases) {
        const Core::SmartPointer<Joint> joints[] = {
            new Physics2D::JointNail({}, c.given),
            new Physics2D::JointSlider({1.0f, 0.0f}, c.given),
            new Physics2D::JointFixed(c.given),
        };
        for (const auto& joint : joints)
            EXPECT_EQ(joint->GetErrorReduction(), c.stored) << joint->GetClassName() << " " << c.given;
    }
    const Core::SmartPointer<Joint> fixed(
        static_cast<Joint*>(Core::ClassRegistry::GetInstance().CreateObject("Physics2D::JointFixed")));
    EXPECT_FLOAT_EQ(fixed->GetErrorReduction(), 0.7f);
    EXPECT_EQ(fixed->GetFixedRowCount(), 3);
}

TEST_F(JointTest, RegistryFormsKeepTheirKindsRows)
{
    // A joint made for stream reading carries its kind's rows, so one added
    // before any Read never builds more rows than the solver reserved.
    const std::pair<const char*, int> kinds[] = {
        {"Physics2D::JointNail", 2},   {"Physics2D::JointHinge", 2},        {"Physics2D::JointSpring", 2},
        {"Physics2D::JointSlider", 2}, {"Physics2D::JointAngularMotor", 1}, {"Physics2D::Contact", 2},
        {"Physics2D::JointFixed", 3},
    };
    for (const auto& [name, rows] : kinds) {
        auto* joint = static_cast<Joint*>(Core::ClassRegistry::GetInstance().CreateObject(name));
        ASSERT_NE(joint, nullptr) << name;
        EXPECT_EQ(joint->GetFixedRowCount(), rows) << name;
        // All seven joints link bodies 1 and 2 and go through one engine step together.
        engine_->AddJoint(1, 2, joint);
    }
    Body(2).SetOrientation(45.0f);
    engine_->Update(0.02f);
    engine_->PostCollisionUpdate(0.02f);
    for (const auto& joint : engine_->GetJoints())
        EXPECT_LE(joint->GetStepRowCount(), joint->GetFixedRowCount() + 1);
}

TEST_F(JointTest, ContactAsksForBounceOrForThePenetration)
{
    SetStep(0.02f);
    // Body 2 falls onto body 1 (normal from 2 to 1 points down) at 2 per second.
    auto* contact = new Contact({50.0f, 0.0f}, {0.0f, -3.0f}, Body(1).GetPosition(), Body(2).GetPosition(), 0.3f,
                                0.3f, 0.5f, true);
    Body(1).SetVelocity({0.0f, 0.0f});
    Body(2).SetVelocity({0.0f, -2.0f});
    engine_->AddContact(1, 2, contact);
    EXPECT_EQ(contact->GetNormal(), Vector2D(0.0f, -1.0f));
    EXPECT_EQ(contact->GetDisplacement1(), Vector2D());
    EXPECT_EQ(contact->GetDisplacement2(), Vector2D());
    ASSERT_EQ(Build(*contact), 2);
    // The approach speed of 2 times the contact's 0.3 coefficient gives the 0.6 bounce bias.
    EXPECT_FLOAT_EQ(Bias(0), 0.6f);
    EXPECT_EQ(Lower(0), 0.0f);
    EXPECT_EQ(Upper(0), kInfinity);
    EXPECT_EQ(Bias(1), 0.0f);
    EXPECT_EQ(Lower(1), -0.5f);
    EXPECT_EQ(Upper(1), 0.5f);
    // Row 1 is the friction row tied to row 0 with the coefficient 0.5, which also gives its
    // bounds of plus or minus 0.5.
    EXPECT_EQ(solver_.GetRowRecord(1).dependentRow, 0);
    EXPECT_EQ(solver_.GetRowRecord(1).coefficient, 0.5f);
    // Mode flag 1 switches row 0's bias from bounce to penetration correction.
    PhysicsEngine::SetSolverModeFlag(1);
    Build(*contact);
    // The correction leaves the slop of 0.1 of the 0.3.
    EXPECT_FLOAT_EQ(Bias(0), 10.0f);
}

TEST_F(JointTest, ContactNeitherBouncesAtRestingSpeedsNorCorrectsWithinTheSlop)
{
    SetStep(0.02f);
    PhysicsEngine::SetScale(50.0f);
    struct Case
    {
        // Body 2's speed towards body 1, and the contact's penetration.
        float approach;
        float penetration;
        float velocityBias;
        float correctionBias;
    };
    // Bounces start beyond 1 x scale; corrections beyond a depth of 0.1.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},     {8.0f, 0.05f, 0.0f, 0.0f},     {50.0f, 0.1f, 0.0f, 0.0f},
        {60.0f, 0.35f, 18.0f, 12.5f}, {-10.0f, 1.1f, 0.0f, 50.0f},
    };
    for (const Case& c : cases) {
        auto* contact = new Contact({50.0f, 0.0f}, {0.0f, -1.0f}, Body(1).GetPosition(), Body(2).GetPosition(),
                                    c.penetration, 0.3f, 0.5f, true);
        Body(1).SetVelocity({0.0f, 0.0f});
        Body(2).SetVelocity({0.0f, -c.approach});
        engine_->AddContact(1, 2, contact);
        // Flag 0 selects the bounce bias and flag 1 the correction bias; both land in row 0, so
        // each is read right after its own Build.
        PhysicsEngine::SetSolverModeFlag(0);
        Build(*contact);
        // An approach of 60 bounces at 0.3 x 60 = 18; 50 sits on the threshold, and a separating
        // -10 gives no bounce.
        EXPECT_FLOAT_EQ(Bias(0), c.velocityBias) << c.approach;
        PhysicsEngine::SetSolverModeFlag(1);
        Build(*contact);
        // The correction is (penetration - 0.1) / 0.02: (0.35 - 0.1) x 50 = 12.5 and (1.1 - 0.1) x
        // 50 = 50, while 0.1 itself gives 0.
        EXPECT_FLOAT_EQ(Bias(0), c.correctionBias) << c.penetration;
        engine_->RemoveContact(contact);
    }
}

TEST_F(JointTest, ContactRowsFollowTheBodiesMovedSinceTheCollision)
{
    SetStep(0.02f);
    auto* contact = new Contact({50.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 0.0f}, 0.0f, 0.3f, 0.5f, true);
    Body(1).SetPosition({0.0f, 10.0f});
    // Body 1 moved to (0, 10) after the contact recorded (0, 0), so AddContact stores a
    // displacement of (0, 10) for it.
    engine_->AddContact(1, 2, contact);
    EXPECT_EQ(contact->GetDisplacement1(), Vector2D(0.0f, 10.0f));
    EXPECT_EQ(contact->GetDisplacement2(), Vector2D());
    Build(*contact);
    // Body 1's point is (50, 10), 50 right of its centre; body 2's is (50, 0).
    const float* normal = Jacobian(0);
    EXPECT_EQ((std::vector<float>(normal, normal + 6)), (std::vector<float>{1, 0, 0, -1, 0, -0.0f}));
    const float* friction = Jacobian(1);
    // As in the nail's across row, both angular terms are 50, because each contact point is 50
    // along x from its body's centre.
    EXPECT_EQ((std::vector<float>(friction, friction + 6)), (std::vector<float>{0, 1, 50, -0.0f, -1, 50}));
    // Moving body 2 towards body 1 after the rows makes a penetration along the normal.
    Body(2).SetPosition({99.0f, 0.0f});
    // A move of body 2 by -1 along the normal reads 0 rather than -1, while +1.5 reads 1.5.
    EXPECT_EQ(contact->MeasurePenetration(), 0.0f);
    Body(2).SetPosition({101.5f, 0.0f});
    EXPECT_FLOAT_EQ(contact->MeasurePenetration(), 1.5f);
}

TEST_F(JointTest, SliderHoldsItsAxisAfterItsBodyIsRemoved)
{
    SetStep(0.02f);
    Body(1).SetOrientation(30.0f);
    auto* slider = new Physics2D::JointSlider({1.0f, 1.0f}, 0.3f);
    engine_->AddJoint(1, 2, slider);
    Build(*slider);
    const float* across = Jacobian(1);
    // The axis (1, 1) is used at unit length, and the across row's direction is that axis turned
    // by 90 degrees: (-0.7071, 0.7071), unaffected by body 1's turn of 30.
    const Vector2D perpendicular(across[0], across[1]);
    EXPECT_NEAR(perpendicular.x, -0.70710678f, 1e-6f);
    EXPECT_NEAR(perpendicular.y, 0.70710678f, 1e-6f);
    EXPECT_EQ(Bias(0), 0.0f);
    EXPECT_EQ(Bias(1), 0.0f);
    // Removing body 1 hands its end of the joint to the engine's static body.
    engine_->RemoveRigidBody(1);
    ASSERT_EQ(slider->GetBody1(), PhysicsEngine::GetStaticBody());
    Build(*slider);
    EXPECT_NEAR(Jacobian(1)[0], perpendicular.x, 1e-6f);
    EXPECT_NEAR(Jacobian(1)[1], perpendicular.y, 1e-6f);
}

TEST_F(JointTest, FixedJointAndMotorRows)
{
    SetStep(0.02f);
    auto* fixed = new Physics2D::JointFixed(0.5f);
    engine_->AddJoint(1, 2, fixed);
    // Body 2 moves 4 up after the joint is added, so only the y row has an error.
    Body(2).SetPosition({100.0f, 4.0f});
    ASSERT_EQ(Build(*fixed), 3);
    const float* x = Jacobian(0);
    EXPECT_EQ((std::vector<float>(x, x + 6)), (std::vector<float>{1, 0, 0, -1, 0, -0.0f}));
    const float* y = Jacobian(1);
    EXPECT_EQ((std::vector<float>(y, y + 6)), (std::vector<float>{0, 1, 0, 0, -1, 100}));
    EXPECT_EQ(Bias(0), 0.0f);
    // 1 / 0.02 = 50, times 0.5, times the offset of 4, gives 100.
    EXPECT_FLOAT_EQ(Bias(1), 50.0f * 0.5f * 4.0f);
    EXPECT_EQ(Bias(2), 0.0f);

    auto* motor = new Physics2D::JointAngularMotor(2.0f, 7.0f);
    engine_->AddJoint(1, 2, motor);
    ASSERT_EQ(Build(*motor), 1);
    const float* turn = Jacobian(0);
    EXPECT_EQ((std::vector<float>(turn, turn + 6)), (std::vector<float>{0, 0, 1, 0, 0, -1}));
    EXPECT_EQ(Bias(0), 2.0f);
    EXPECT_EQ(Lower(0), -7.0f);
    // The first constructor argument becomes the bias, and the second becomes symmetric bounds of
    // plus or minus 7.
    EXPECT_EQ(Upper(0), 7.0f);
    EXPECT_EQ(motor->GetErrorReduction(), 0.0f);
}

} // namespace
