// Every script row that sets a number, walked with NaN, infinities, 0,
// negative and huge values: what a row accepts, the engine's stream must carry
// back, and stepping afterwards must stay finite.
#include "PhysicsTest.h"

#include "core/ScriptBinding.h"
#include "physics/Contact.h"
#include "physics/GravityForce.h"
#include "physics/JointAngularMotor.h"
#include "physics/JointFixed.h"
#include "physics/JointSlider.h"
#include "physics/JointSpring.h"
#include "tests/support/LuaTestState.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using Math::Vector2D;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;
using PhysicsTesting::Bytes;

// Run once before the loop. P and V build tables tagged Point2D and Vector2D, which the rows pass
// wherever a point or vector is expected.
constexpr const char* kSetterPrelude = R"lua(
function P(x, y) return {className = "Point2D", X = x, Y = y} end
function V(x, y) return {className = "Vector2D", X = x, Y = y} end
)lua";

// Each row with %s where the value goes.
constexpr const char* kRows[] = {
    "engine:SetScale(%s)",
    "engine:SetMaximumSimulationStep(%s)",
    "engine:SetAccuracy(%s)",
    "engine:SetRigidBodyOrientation(1, %s)",
    "engine:SetRigidBodyVelocity(1, V(%s, 1))",
    "engine:SetRigidBodyAngularVelocity(1, %s)",
    "local m = body:GetMassProperties(); m:SetMass(%s); engine:SetMassProperties(1, m)",
    "local m = body:GetMassProperties(); m:SetInertia(%s); body:SetMassProperties(m)",
    "local m = body:GetMassProperties(); m:SetCenterOfMass(P(1, %s)); body:SetMassProperties(m)",
    "body:SetVelocity(V(1, %s))",
    "body:SetAngularVelocity(%s)",
    "body:SetPosition(P(%s, 1))",
    "body:SetOrientation(%s)",
    "force:SetPosition(P(%s, 1))",
    "force:SetTimeToLive(%s)",
    "force:Update(%s)",
    "force:Evaluate(%s)",
    "engine:Update(%s)",
    "engine:PostCollisionUpdate(%s)",
};

// NaN, both infinities, 0, negative, huge (finite as a double, infinite as a
// float), huge and finite, and a denormal whose inverse is infinite.
constexpr const char* kValues[] = {"0/0",   "math.huge", "-math.huge", "0",     "-1",
                                   "1e39",  "-1e39",     "1e30",       "-1e30", "1e-45"};

// Any NaN or infinity in position, velocity, orientation, angular velocity or centre of mass fails
// the body.
bool IsFiniteBody(const RigidBody& body)
{
    const auto finite = [](const Vector2D& v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    return finite(body.GetPosition()) && finite(body.GetVelocity()) && std::isfinite(body.GetOrientation())
           && std::isfinite(body.GetAngularVelocity()) && finite(body.GetCenterOfMass());
}

// Each Build makes a new engine and force and publishes them again as Lua globals. The Lua state
// lives for the whole test, so the prelude's P and V stay defined across rows.
class SetterValues : public PhysicsTesting::PhysicsTest
{
protected:
    // Two bodies joined by an undamped spring, gravity on the first.
    void Build()
    {
        engine_ = new PhysicsEngine();
        for (const Vector2D& position : {Vector2D(0.0f, 0.0f), Vector2D(10.0f, 0.0f)}) {
            // The two bodies are alike except for position, (0, 0) and (10, 0).
            auto* body = new RigidBody(MassProperties(2.0f, 8.0f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr);
            body->SetPosition(position);
            engine_->AddRigidBody(body);
        }
        force_ = new Physics2D::GravityForce();
        // Index 1 is the first body added. It is the one published as body and the one the engine
        // rows name with 1, so gravity acts on the body the rows change.
        engine_->GetRigidBody(1)->AddForce(force_.Get());
        // The spring is anchored at (5, 0), halfway between the two bodies, and AddJoint links
        // indices 1 and 2.
        auto* spring = new Physics2D::JointSpring({5.0f, 0.0f}, 0.3f);
        spring->SetStiffness(100.0f);
        engine_->AddJoint(1, 2, spring);
        for (auto [name, push] : {std::pair<const char*, Core::Object*>{"engine", engine_.Get()},
                                  {"body", engine_->GetRigidBody(1)},
                                  {"force", force_.Get()}}) {
            push->PushToScript(lua_.Get());
            // The value PushToScript left on the Lua stack is bound to the global name and popped.
            lua_setglobal(lua_.Get(), name);
        }
    }

    // Every body finite, and the engine's stream read back to the same bytes;
    // then a frame runs.
    void ExpectFiniteAndReadBack(const std::string& what)
    {
        for (const auto& body : engine_->GetRigidBodies())
            EXPECT_TRUE(IsFiniteBody(*body)) << what;
        // The engine is written, read back into a new object and written again. The two byte
        // streams must be identical, so any value a row accepted has to survive saving and
        // loading.
        const Bytes written = PhysicsTesting::WriteObjectBytes(engine_.Get());
        Core::MemoryFile file(written.data(), static_cast<int>(written.size()));
        const Core::SmartPointer<Core::Object> read = file.ReadObject();
        ASSERT_FALSE(file.HasFailed()) << what;
        ASSERT_NE(read.Get(), nullptr) << what;
        EXPECT_EQ(PhysicsTesting::WriteObjectBytes(read.Get()), written) << what;
        // One frame at 1/60 s, Update before PostCollisionUpdate. Each check leaves the engine a
        // frame further on.
        engine_->Update(1.0f / 60.0f);
        engine_->PostCollisionUpdate(1.0f / 60.0f);
    }

    Core::SmartPointer<PhysicsEngine> engine_;
    Core::SmartPointer<Physics2D::Force> force_;
    KelTest::LuaTestState lua_;
};

TEST_F(SetterValues, WhatEveryRowAcceptsStaysFiniteAndRoundTrips)
{
    ASSERT_EQ(lua_.Run(kSetterPrelude), "");
    // Rows such as SetScale change engine-wide settings. Restoring the values captured here before
    // every row keeps one row's value out of the next.
    const auto initial = PhysicsEngine::GetClassWideValues();
    for (const char* row : kRows) {
        for (const char* value : kValues) {
            PhysicsEngine::SetClassWideValues(initial);
            Build();
            std::string code(row);
            // Only the first %s is replaced, and each row holds exactly one.
            code.replace(code.find("%s"), 2, value);
            // Run's result must be empty, or the failing row's code is printed. The two checks
            // that follow each end with a frame, so "stepped" sees the state one frame after
            // "set".
            ASSERT_EQ(lua_.Run(code.c_str()), "") << code;
            // Right after the row, and after a frame run with what it set.
            for (const char* when : {"set", "stepped"})
                ExpectFiniteAndReadBack(code + ' ' + when);
        }
    }
}

// Each constructor value a joint or contact keeps, given NaN or an infinity:
// the engine takes no such joint, so the bodies stay finite and the save
// loads. The same joint with a finite value in its place is taken.
TEST_F(SetterValues, NoJointMadeWithANonFiniteValueIsTaken)
{
    using namespace Physics2D;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Vector2D at(5.0f, 0.0f);
    const Vector2D up(0.0f, 1.0f);
    // refused is the non-finite value that make puts into the single constructor argument it
    // leaves open.
    struct Case
    {
        const char* name;
        float refused;
        std::function<Joint*(float)> make;
    };
    // Some names repeat with a different value or a different argument, for example nail point
    // with NaN in x, then infinity in y.
    const Case cases[] = {
        {"nail point", nan, [&](float v) { return new JointNail({v, 0.0f}, 0.3f); }},
        {"nail point", inf, [&](float v) { return new JointNail({0.0f, v}, 0.3f); }},
        {"nail error reduction", nan, [&](float v) { return new JointNail(at, v); }},
        {"slider axis", nan, [&](float v) { return new JointSlider({v, 1.0f}, 0.3f); }},
        {"slider axis", -inf, [&](float v) { return new JointSlider({1.0f, v}, 0.3f); }},
        {"slider error reduction", nan, [&](float v) { return new JointSlider(up, v); }},
        {"fixed error reduction", nan, [&](float v) { return new JointFixed(v); }},
        {"motor speed", nan, [&](float v) { return new JointAngularMotor(v, 10.0f); }},
        {"motor force", inf, [&](float v) { return new JointAngularMotor(1.0f, v); }},
        {"contact point", nan, [&](float v) { return new Contact({v, 0.0f}, up, {}, at, 0.1f, 0.3f, 0.5f, true); }},
        {"contact normal", inf,
         [&](float v) { return new Contact(at, {0.0f, v}, {}, at, 0.1f, 0.3f, 0.5f, true); }},
        {"contact reference", -inf,
         [&](float v) { return new Contact(at, up, {v, 0.0f}, at, 0.1f, 0.3f, 0.5f, true); }},
        {"contact reference", nan,
         [&](float v) { return new Contact(at, up, {}, {0.0f, v}, 0.1f, 0.3f, 0.5f, true); }},
        {"contact penetration", inf, [&](float v) { return new Contact(at, up, {}, at, v, 0.3f, 0.5f, true); }},
        {"contact restitution", nan, [&](float v) { return new Contact(at, up, {}, at, 0.1f, v, 0.5f, true); }},
        {"contact friction", -inf, [&](float v) { return new Contact(at, up, {}, at, 0.1f, 0.3f, v, true); }},
    };
    // Contacts go through AddContact and every other joint through AddJoint, both between bodies 1
    // and 2. A null result means the engine refused it.
    const auto add = [this](Joint* joint) -> Joint* {
        if (auto* contact = dynamic_cast<Contact*>(joint))
            return engine_->AddContact(1, 2, contact);
        return engine_->AddJoint(1, 2, joint);
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.name) + " " + std::to_string(c.refused);
        // A new engine per case, so the joint taken at the end of the previous case is not
        // counted.
        Build();
        // This count includes the spring Build adds. A refused joint must leave it unchanged.
        const std::size_t joints = engine_->GetJoints().size();
        const Core::SmartPointer<Joint> refused = c.make(c.refused);
        EXPECT_EQ(add(refused.Get()), nullptr) << what;
        EXPECT_EQ(engine_->GetJoints().size(), joints) << what;
        // The engine is checked right after the refusal and again after a frame.
        for (const char* when : {" added", " stepped"})
            ExpectFiniteAndReadBack(what + when);
        // The same constructor with 0.25 in the open argument must be taken: add returns the very
        // pointer it was given.
        const Core::SmartPointer<Joint> taken = c.make(0.25f);
        EXPECT_EQ(add(taken.Get()), taken.Get()) << c.name << " 0.25";
    }
}

} // namespace
