/*
 * Exercises the C++ interface of PhysicsEngine. This covers its class-wide values (static body,
 * scale, step lengths), its one-based body slots and their reuse, and joints and contacts attached
 * to bodies. It also covers the contact list, which each post-collision update rebuilds through a
 * callback, keeping part of the previous frame's contacts. Bodies come from NewBody with an Euler
 * integrator and contacts from NewContact, and each test gets a fresh engine from the fixture.
 * Several tests step the engine with Update and PostCollisionUpdate and then check positions,
 * velocities and which bodies were taken into the step.
 */
#include "PhysicsTest.h"

#include "physics/ConstantForce.h"
#include "physics/GravityForce.h"
#include "physics/JointNail.h"

#include <cmath>
#include <limits>

namespace {

using Math::Vector2D;
using Physics2D::Contact;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

// Builds a body with the Euler integrator and no further pointers; mass and inertia default to 1,
// so the inverse mass is 1 in the worked numbers below.
RigidBody* NewBody(const Vector2D& position = {}, float mass = 1.0f, float inertia = 1.0f)
{
    auto* body = new RigidBody(MassProperties(mass, inertia, {}), RigidBody::kEuler, nullptr, nullptr, nullptr);
    body->SetPosition(position);
    return body;
}

// Every contact made here has the normal (1, 0); only its point and penetration vary.
Contact* NewContact(const Vector2D& point = {}, float penetration = 0.0f)
{
    return new Contact(point, {1.0f, 0.0f}, {}, {}, penetration, 0.3f, 0.5f, true);
}

class PhysicsEngineTest : public PhysicsTesting::PhysicsTest
{
protected:
    // Creating an engine replaces the class-wide static body, as the first test shows, so each
    // test works against its own engine's static body.
    Core::SmartPointer<PhysicsEngine> engine_{new PhysicsEngine()};
};

TEST_F(PhysicsEngineTest, ConstructionSetsTheClassWideValues)
{
    EXPECT_EQ(PhysicsEngine::GetPlusInfinity(), std::numeric_limits<float>::max());
    EXPECT_EQ(PhysicsEngine::GetMinusInfinity(), -std::numeric_limits<float>::max());
    RigidBody* staticBody = PhysicsEngine::GetStaticBody();
    ASSERT_NE(staticBody, nullptr);
    EXPECT_EQ(staticBody->GetMassProperties().GetInverseMass(), 0.0f);
    EXPECT_EQ(staticBody->GetMassProperties().GetInverseInertia(), 0.0f);
    // 75 is the default accuracy, inside the [10, 100000] range checked further down.
    EXPECT_EQ(engine_->GetAccuracy(), 75u);
    // A second engine installs its own static body, so the class-wide pointer changes while the
    // first engine still exists.
    const Core::SmartPointer<PhysicsEngine> second(new PhysicsEngine());
    EXPECT_NE(PhysicsEngine::GetStaticBody(), staticBody);
}

TEST_F(PhysicsEngineTest, StepLengthIsClampedAndZeroMovesNothing)
{
    RigidBody* body = NewBody();
    engine_->AddRigidBody(body);
    // Velocity (1, 0), so one step of 0.02 moves the body 0.02 in x.
    engine_->SetRigidBodyVelocity(1, {1.0f, 0.0f});
    body->AddForce(new Physics2D::GravityForce());
    // A zero step must leave both position and velocity alone even with gravity attached, so the
    // forces act on nothing.
    engine_->Update(0.0f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.0f);
    EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), 0.0f);
    EXPECT_EQ(body->GetPosition(), Vector2D());
    EXPECT_EQ(body->GetVelocity(), Vector2D(1.0f, 0.0f));

    // Gravity is removed so that the next step moves the body only by its velocity.
    body->RemoveAllForces();
    // 0.05 exceeds the maximum step of 0.02, so the step is clamped to 0.02 and its inverse is 50.
    engine_->Update(0.05f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.02f);
    EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), 50.0f);
    EXPECT_EQ(body->GetPosition(), Vector2D(0.02f, 0.0f));
    // PostCollisionUpdate takes its own length, 0.01, which is below the maximum.
    engine_->PostCollisionUpdate(0.01f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.01f);
    // A NaN or negative time steps nothing, as 0 does.
    for (float seconds : {std::numeric_limits<float>::quiet_NaN(), -0.01f}) {
        engine_->Update(seconds);
        EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.0f) << seconds;
        EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), 0.0f) << seconds;
        EXPECT_EQ(body->GetPosition(), Vector2D(0.02f, 0.0f)) << seconds;
    }

    // Both a zero and a negative maximum are refused, so the maximum stays 0.02.
    PhysicsEngine::SetMaximumSimulationStep(0.0f);
    PhysicsEngine::SetMaximumSimulationStep(-1.0f);
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.02f);
}

TEST_F(PhysicsEngineTest, SlotsAreOneBasedAndReusedNewestFirst)
{
    // A null body is refused with index 0, which is never a body's slot.
    EXPECT_EQ(engine_->AddRigidBody(nullptr), 0);
    EXPECT_EQ(engine_->AddRigidBody(NewBody()), 1);
    EXPECT_EQ(engine_->AddRigidBody(NewBody()), 2);
    EXPECT_EQ(engine_->AddRigidBody(NewBody()), 3);
    // Removing 2 and then 1 puts 1 on top of the free list, so the next adds reuse 1, then 2, and
    // only then the fresh slot 4.
    EXPECT_TRUE(engine_->RemoveRigidBody(2));
    EXPECT_FALSE(engine_->RemoveRigidBody(2));
    EXPECT_TRUE(engine_->RemoveRigidBody(1));
    EXPECT_EQ(engine_->AddRigidBody(NewBody()), 1);
    EXPECT_EQ(engine_->AddRigidBody(NewBody()), 2);
    EXPECT_EQ(engine_->AddRigidBody(NewBody()), 4);
    // 0 stands for the static side in AddJoint and AddContact, yet GetRigidBody gives null for it,
    // as for any index out of range.
    for (std::int32_t index : {0, 5, -1, std::numeric_limits<std::int32_t>::min()})
        EXPECT_EQ(engine_->GetRigidBody(index), nullptr) << index;
    // Every body operation refuses an index that names no body.
    MassProperties mass;
    Vector2D vector;
    float number = 0.0f;
    std::int32_t forceIndex = 7;
    EXPECT_FALSE(engine_->SetMassProperties(5, mass));
    EXPECT_FALSE(engine_->GetMassProperties(0, mass));
    EXPECT_FALSE(engine_->SetRigidBodyPosition(5, vector));
    EXPECT_FALSE(engine_->GetRigidBodyVelocity(5, vector));
    EXPECT_FALSE(engine_->GetRigidBodyAngularVelocity(5, number));
    EXPECT_FALSE(engine_->AddRigidBodyForce(5, nullptr, forceIndex));
    // A refused AddRigidBodyForce leaves its out-parameter as it was.
    EXPECT_EQ(forceIndex, 7);
    EXPECT_FALSE(engine_->RemoveAllRigidBodyForces(5));
    // CloneRigidBody reports failure as 0, as AddRigidBody does.
    EXPECT_EQ(engine_->CloneRigidBody(5, nullptr), 0);
}

TEST_F(PhysicsEngineTest, CloneRigidBodyAddsACopyWithItsOwnData)
{
    engine_->AddRigidBody(NewBody({3.0f, 4.0f}));
    int data = 0;
    // The copy takes the next free slot, 2, and gets the data pointer passed to CloneRigidBody,
    // while the centre of mass is copied from the source.
    const std::int32_t index = engine_->CloneRigidBody(1, &data);
    ASSERT_EQ(index, 2);
    EXPECT_EQ(engine_->GetRigidBody(2)->GetData(), &data);
    EXPECT_EQ(engine_->GetRigidBody(2)->GetCenterOfMass(), Vector2D(3.0f, 4.0f));
}

TEST_F(PhysicsEngineTest, JointsAndContactsNeedOneRealBody)
{
    auto* nail = new Physics2D::JointNail({}, 0.3f);
    Core::SmartPointer<Physics2D::Joint> hold(nail);
    // Both sides static is refused, and so is a second index that names no body.
    EXPECT_EQ(engine_->AddJoint(0, 0, nail), nullptr);
    EXPECT_EQ(engine_->AddJoint(0, 5, nail), nullptr);
    EXPECT_EQ(nail->GetBody1(), PhysicsEngine::GetStaticBody());
    EXPECT_EQ(engine_->AddJoint(1, 1, nullptr), nullptr);
    EXPECT_TRUE(engine_->GetJoints().empty());
    Core::SmartPointer<Contact> contact(NewContact());
    // A contact between the static body and the missing body 3 is refused and not listed.
    EXPECT_EQ(engine_->AddContact(0, 3, contact.Get()), nullptr);
    EXPECT_TRUE(engine_->GetContacts().empty());

    engine_->AddRigidBody(NewBody({10.0f, 0.0f}));
    auto* against = new Contact({}, {1.0f, 0.0f}, {10.0f, 0.0f}, {55.0f, 66.0f}, 0.0f, 0.3f, 0.5f, false);
    // Once accepted, AddContact returns the contact it was given.
    ASSERT_EQ(engine_->AddContact(1, 0, against), against);
    // The static side's reference position is the origin, where the static body stays.
    EXPECT_EQ(against->GetDisplacement2(), Vector2D());
    engine_->RemoveContact(against);
    EXPECT_TRUE(engine_->GetContacts().empty());
}

TEST_F(PhysicsEngineTest, RemovingABodyMovesItsJointsToTheStaticBodyAndDropsItsContacts)
{
    engine_->AddRigidBody(NewBody({0.0f, 0.0f}));
    engine_->AddRigidBody(NewBody({100.0f, 0.0f}));
    engine_->AddRigidBody(NewBody({200.0f, 0.0f}));
    auto* first = new Physics2D::JointNail({50.0f, 0.0f}, 0.3f);
    auto* second = new Physics2D::JointNail({150.0f, 0.0f}, 0.3f);
    auto* unrelated = new Physics2D::JointNail({250.0f, 0.0f}, 0.3f);
    // Body 2 is first in one joint and second in the other, so replacement on both sides is
    // checked.
    engine_->AddJoint(2, 1, first);
    engine_->AddJoint(3, 2, second);
    engine_->AddJoint(3, 0, unrelated);
    engine_->AddContact(1, 2, NewContact());
    engine_->AddContact(2, 3, NewContact());
    engine_->AddContact(1, 3, NewContact());
    // Kept only to compare pointers after the removal.
    RigidBody* removed = engine_->GetRigidBody(2);
    ASSERT_TRUE(engine_->RemoveRigidBody(2));
    RigidBody* staticBody = PhysicsEngine::GetStaticBody();
    EXPECT_EQ(first->GetBody1(), staticBody);
    EXPECT_EQ(second->GetBody2(), staticBody);
    EXPECT_NE(first->GetBody2(), removed);
    EXPECT_EQ(unrelated->GetBody1(), engine_->GetRigidBody(3));
    // Of the three contacts, only 1-3 does not touch body 2, so it alone remains.
    ASSERT_EQ(engine_->GetContacts().size(), 1u);
    EXPECT_EQ(engine_->GetContacts()[0]->GetBody2(), engine_->GetRigidBody(3));
    // Initialised again against the static body, the nail holds body 1 at the
    // same world point: nothing moves.
    engine_->Update(0.02f);
    EXPECT_NEAR(engine_->GetRigidBody(1)->GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(engine_->GetRigidBody(1)->GetPosition().y, 0.0f, 1e-4f);
}

// Counts the callback's calls and holds the body pairs that the callback adds as contacts on each
// post-collision update.
struct Frame
{
    int calls = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
};

// The contact-list callback: data is the Frame given to SetContactListUpdateData, so a test can
// change the pairs between updates.
void AddFrameContacts(PhysicsEngine* engine, void* data)
{
    auto* frame = static_cast<Frame*>(data);
    ++frame->calls;
    for (const auto& [first, second] : frame->pairs)
        engine->AddContact(first, second, NewContact());
}

// Four bodies; each post-collision update finds the frame's pairs.
class PhysicsEngineMergeTest : public PhysicsEngineTest
{
protected:
    void SetUp() override
    {
        PhysicsEngineTest::SetUp();
        // Bodies at x 0, 100, 200 and 300 get indices 1 to 4.
        for (int i = 0; i < 4; ++i)
            engine_->AddRigidBody(NewBody({100.0f * static_cast<float>(i), 0.0f}));
        engine_->SetContactListUpdate(&AddFrameContacts);
        engine_->SetContactListUpdateData(&frame_);
    }

    Frame frame_;
};

TEST_F(PhysicsEngineMergeTest, RetainsContactsSharingABody)
{
    // Previous frame: 30 contacts of body 1 on body 3, and others.
    frame_.pairs.assign(30, {1, 3});
    frame_.pairs.push_back({4, 2});
    frame_.pairs.push_back({3, 4});
    frame_.pairs.push_back({0, 2});
    frame_.pairs.push_back({0, 4});
    // 30 + 4 contacts are found, and there is nothing earlier to keep.
    engine_->PostCollisionUpdate(0.02f);
    EXPECT_EQ(engine_->GetContacts().size(), 34u);
    const std::vector<Core::SmartPointer<Contact>> previous = engine_->GetContacts();

    // One new contact between 1 and 2: first body 1 or second body 2 is kept,
    // at most 25 of them, the static body never counting as shared.
    frame_.pairs = {{1, 2}};
    // The new (1, 2) contact shares body 1 with the thirty (1, 3) ones, more than the 25 one new
    // contact may keep. The list is therefore 1 + 25 = 26, with the kept contacts following the
    // new one in their previous order.
    engine_->PostCollisionUpdate(0.02f);
    EXPECT_EQ(frame_.calls, 2);
    const auto& contacts = engine_->GetContacts();
    ASSERT_EQ(contacts.size(), 26u);
    for (std::size_t i = 1; i < contacts.size(); ++i)
        EXPECT_EQ(contacts[i].Get(), previous[i - 1].Get()) << i;

    // Only what the last frame found is kept again, not what was kept into it.
    const Core::SmartPointer<Contact> lastFound = contacts[0];
    frame_.pairs = {{1, 0}};
    // The new (1, 0) contact shares body 1 with the one contact found last frame; the 25 kept into
    // that frame are not considered again, so the size is 2.
    engine_->PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine_->GetContacts().size(), 2u);
    EXPECT_EQ(engine_->GetContacts()[1].Get(), lastFound.Get());
    engine_->SetContactListUpdate(nullptr);
    // With no callback nothing is found and so nothing is kept, which empties the list.
    engine_->PostCollisionUpdate(0.02f);
    EXPECT_TRUE(engine_->GetContacts().empty());
    EXPECT_EQ(engine_->GetSolver().GetMode(), 0);
    EXPECT_EQ(PhysicsEngine::GetSolverModeFlag(), 0);
}

TEST_F(PhysicsEngineMergeTest, KeepsAtMost500ContactsInTheOrderOfTheNewOnes)
{
    // New contacts come first, then the kept ones, taken from the front of previous in its order.
    const auto expectKept = [this](std::size_t found, const std::vector<Core::SmartPointer<Contact>>& previous,
                                   std::size_t kept) {
        const auto& contacts = engine_->GetContacts();
        ASSERT_EQ(contacts.size(), found + kept);
        for (std::size_t i = 0; i < kept; ++i)
            ASSERT_EQ(contacts[found + i].Get(), previous[i].Get()) << i;
    };

    // 25 for each new contact of body 1 until 500 are kept.
    frame_.pairs.assign(600, {1, 3});
    engine_->PostCollisionUpdate(0.02f);
    std::vector<Core::SmartPointer<Contact>> previous = engine_->GetContacts();
    // 30 new contacts of body 1 may keep 25 each, 750 in all, but the cap is 500, so the first 500
    // of the 600 (1, 3) contacts are kept.
    frame_.pairs.assign(30, {1, 2});
    engine_->PostCollisionUpdate(0.02f);
    expectKept(30, previous, 500);

    // A new contact beyond the first 500 still keeps its predecessors when
    // those before it kept none.
    frame_.pairs.assign(30, {3, 4});
    // No (1, 2) contact found last frame shares a body with (3, 4), so nothing is kept; the 500
    // kept into that frame do not count.
    engine_->PostCollisionUpdate(0.02f);
    expectKept(30, previous, 0);
    previous = engine_->GetContacts();
    // The 550 (1, 2) contacts keep nothing, since the last frame found only (3, 4). The final (3,
    // 4) contact still keeps 25, so the 500 cap counts kept contacts, not the new contact's
    // position in the list.
    frame_.pairs.assign(550, {1, 2});
    frame_.pairs.push_back({3, 4});
    engine_->PostCollisionUpdate(0.02f);
    expectKept(551, previous, 25);
}

TEST_F(PhysicsEngineTest, PostCollisionMovesTheBodyOutWithoutChangingVelocities)
{
    // A body of inverse mass 1 pushed against static geometry along x with a
    // penetration of 0.14, of which the slop of 0.1 stays: bias 50 x 0.04 = 2,
    // lambda 100, moved by 0.02 x 2.
    engine_->AddRigidBody(NewBody());
    // The velocity of 3 must come through the position solve untouched.
    engine_->SetRigidBodyVelocity(1, {3.0f, 0.0f});
    Frame frame;
    frame.pairs = {{1, 0}};
    engine_->SetContactListUpdate([](PhysicsEngine* engine, void*) {
        engine->AddContact(1, 0, new Contact({}, {1.0f, 0.0f}, {}, {}, 0.14f, 0.3f, 0.5f, false));
    });
    engine_->PostCollisionUpdate(0.02f);
    RigidBody* body = engine_->GetRigidBody(1);
    EXPECT_NEAR(body->GetPosition().x, 0.04f, 1e-6f);
    EXPECT_EQ(body->GetPosition().y, 0.0f);
    EXPECT_EQ(body->GetVelocity(), Vector2D(3.0f, 0.0f));
    // The solve leaves neither a value in the position integrator's state nor a solver vector on
    // the body.
    EXPECT_EQ(body->GetPositionIntegrator()->GetState()[0], 0.0f);
    EXPECT_EQ(body->GetSolverVector(), nullptr);
    // Body 1 and the static body are the only bodies of the step.
    ASSERT_EQ(engine_->GetStepBodies().size(), 2u);
    // Both rows' points were the collision point itself, so nothing is left to measure.
    EXPECT_EQ(engine_->GetContacts()[0]->GetPenetration(), 0.0f);
}

TEST_F(PhysicsEngineTest, PostCollisionSolveReachesJointsThroughChains)
{
    // Body 1 touches static geometry; 1-2 and 2-3 are nailed, 4 is nailed to
    // nothing in contact.
    for (int i = 0; i < 4; ++i)
        engine_->AddRigidBody(NewBody({100.0f * static_cast<float>(i), 0.0f}));
    // The joint 3-2 is added before 1-2, yet body 2 is reached before body 3: bodies enter the
    // step along the chain from the body in contact, not in joint order.
    engine_->AddJoint(3, 2, new Physics2D::JointNail({250.0f, 0.0f}, 0.3f));
    engine_->AddJoint(1, 2, new Physics2D::JointNail({50.0f, 0.0f}, 0.3f));
    // Body 4 is nailed to itself and is linked to nothing in contact, so it stays out of the step.
    engine_->AddJoint(4, 4, new Physics2D::JointNail({350.0f, 0.0f}, 0.3f));
    engine_->SetContactListUpdate([](PhysicsEngine* engine, void*) { engine->AddContact(1, 0, NewContact()); });
    engine_->PostCollisionUpdate(0.02f);
    const auto& bodies = engine_->GetStepBodies();
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0].Get(), engine_->GetRigidBody(1));
    EXPECT_EQ(bodies[1].Get(), PhysicsEngine::GetStaticBody());
    EXPECT_EQ(bodies[2].Get(), engine_->GetRigidBody(2));
    EXPECT_EQ(bodies[3].Get(), engine_->GetRigidBody(3));
}

TEST_F(PhysicsEngineTest, ScaleAccuracyAndVelocities)
{
    engine_->AddRigidBody(NewBody());
    // A scale of 0 is refused, leaving 1.
    PhysicsEngine::SetScale(0.0f);
    EXPECT_EQ(PhysicsEngine::GetScale(), 1.0f);
    PhysicsEngine::SetScale(50.0f);
    // The stored velocity is scaled: (1, 0) becomes (50, 0), and GetRigidBodyVelocity divides it
    // back to (1, 0).
    engine_->SetRigidBodyVelocity(1, {1.0f, 0.0f});
    EXPECT_EQ(engine_->GetRigidBody(1)->GetVelocity(), Vector2D(50.0f, 0.0f));
    Vector2D velocity;
    EXPECT_TRUE(engine_->GetRigidBodyVelocity(1, velocity));
    EXPECT_EQ(velocity, Vector2D(1.0f, 0.0f));
    // Angular velocities are not scaled.
    engine_->SetRigidBodyAngularVelocity(1, 90.0f);
    float degrees = 0.0f;
    engine_->GetRigidBodyAngularVelocity(1, degrees);
    EXPECT_FLOAT_EQ(degrees, 90.0f);

    const std::pair<std::uint32_t, std::uint32_t> accuracies[] = {
        {3, 10}, {0, 10}, {10, 10}, {150, 150}, {100000, 100000}, {std::numeric_limits<std::uint32_t>::max(), 100000}};
    for (const auto& [given, stored] : accuracies) {
        engine_->SetAccuracy(given);
        EXPECT_EQ(engine_->GetAccuracy(), stored) << given;
    }
}

TEST_F(PhysicsEngineTest, NaNInOneBodyStaysOutOfAnotherRestingOnTheGround)
{
    // Both rest on the static body; the first is pushed by a NaN force. Only
    // the static body's vector is shared, and it must stay 0.
    for (float x : {0.0f, 100.0f}) {
        // Each body rests on the static body through a contact at its own x with the normal +y.
        const std::int32_t index = engine_->AddRigidBody(NewBody({x, 0.0f}));
        engine_->AddContact(index, 0, new Contact({x, 0.0f}, {0.0f, 1.0f}, {}, {}, 0.0f, 0.3f, 0.5f, false));
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine_->GetRigidBody(1)->AddForce(
        new Physics2D::ConstantForce({}, {nan, nan}, 0.0f, Physics2D::ConstantForce::kAtPoint));
    engine_->GetRigidBody(2)->AddForce(new Physics2D::GravityForce());
    // After one step the body pushed by NaN carries NaN, while the other, sharing only the static
    // body with it, stays finite.
    engine_->Update(0.02f);
    const RigidBody* resting = engine_->GetRigidBody(2);
    EXPECT_TRUE(std::isfinite(resting->GetVelocity().x) && std::isfinite(resting->GetVelocity().y));
    EXPECT_TRUE(std::isfinite(resting->GetPosition().y));
    EXPECT_TRUE(std::isnan(engine_->GetRigidBody(1)->GetVelocity().x));
    engine_->PostCollisionUpdate(0.02f);
    // The static body must not move in the post-collision solve either.
    EXPECT_EQ(PhysicsEngine::GetStaticBody()->GetPosition(), Vector2D());
}

TEST_F(PhysicsEngineTest, ResetKeepsStaticBodyCallbackAndSettings)
{
    engine_->AddRigidBody(NewBody());
    engine_->AddRigidBody(NewBody({10.0f, 0.0f}));
    // Slot 1 is left free before the reset.
    engine_->RemoveRigidBody(1);
    engine_->AddJoint(2, 0, new Physics2D::JointNail({}, 0.3f));
    engine_->AddContact(2, 0, NewContact());
    engine_->SetAccuracy(20);
    engine_->SetContactListUpdate(&AddFrameContacts);
    RigidBody* staticBody = PhysicsEngine::GetStaticBody();
    // Reset drops bodies, joints and contacts but keeps the accuracy, the callback and the static
    // body; the next body again takes slot 1.
    engine_->Reset();
    EXPECT_TRUE(engine_->GetRigidBodies().empty());
    EXPECT_TRUE(engine_->GetJoints().empty());
    EXPECT_TRUE(engine_->GetContacts().empty());
    EXPECT_EQ(engine_->AddRigidBody(NewBody()), 1);
    EXPECT_EQ(engine_->GetAccuracy(), 20u);
    EXPECT_EQ(engine_->GetContactListUpdate(), &AddFrameContacts);
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), staticBody);
}

TEST_F(PhysicsEngineTest, PendulumKeepsItsAnchorTogether)
{
    PhysicsEngine::SetScale(50.0f);
    // The inertia of a ball of radius 20, as the game's balls have.
    RigidBody* bob = NewBody({100.0f, 0.0f}, 1.0f, 200.0f);
    bob->AddForce(new Physics2D::GravityForce());
    engine_->AddRigidBody(bob);
    // The pivot is the static body's side at the origin, 100 units from the bob's centre.
    engine_->AddJoint(0, 1, new Physics2D::JointNail({0.0f, 0.0f}, 0.3f));
    float lowest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        engine_->Update(1.0f / 60.0f);
        engine_->PostCollisionUpdate(1.0f / 60.0f);
        // (-100, 0) in the bob's frame is where the pivot was when the bob was built, and the nail
        // must keep that point within 3 units of the origin in every frame.
        const Vector2D anchor = bob->GetMatrix().TransformPoint({-100.0f, 0.0f});
        ASSERT_LT(anchor.Length(), 3.0f) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(bob->GetPosition().x));
        // lowest starts at 0 and tracks the bob's lowest y over the 600 frames, that is, 10
        // seconds at 60 frames per second.
        lowest = std::min(lowest, bob->GetPosition().y);
    }
    // It swings: the bob went well below the pivot.
    EXPECT_LT(lowest, -90.0f);
}

} // namespace
