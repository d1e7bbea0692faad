// Every script row that sets a number, walked with NaN, infinities, 0,
// negative and huge values: what a row accepts, the engine's stream must carry
// back, and stepping afterwards must stay finite.
#include "PhysicsTest.h"

#include "core/ScriptBinding.h"
#include "physics/GravityForce.h"
#include "physics/JointSpring.h"
#include "tests/support/LuaTestState.h"

#include <cmath>
#include <string>

namespace {

using Math::Vector2D;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;
using PhysicsTesting::Bytes;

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

bool IsFiniteBody(const RigidBody& body)
{
    const auto finite = [](const Vector2D& v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    return finite(body.GetPosition()) && finite(body.GetVelocity()) && std::isfinite(body.GetOrientation())
           && std::isfinite(body.GetAngularVelocity()) && finite(body.GetCenterOfMass());
}

class SetterValues : public PhysicsTesting::PhysicsTest
{
protected:
    // Two bodies joined by an undamped spring, gravity on the first.
    void Build()
    {
        engine_ = new PhysicsEngine();
        for (const Vector2D& position : {Vector2D(0.0f, 0.0f), Vector2D(10.0f, 0.0f)}) {
            auto* body = new RigidBody(MassProperties(2.0f, 8.0f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr);
            body->SetPosition(position);
            engine_->AddRigidBody(body);
        }
        force_ = new Physics2D::GravityForce();
        engine_->GetRigidBody(1)->AddForce(force_.Get());
        auto* spring = new Physics2D::JointSpring({5.0f, 0.0f}, 0.3f);
        spring->SetStiffness(100.0f);
        engine_->AddJoint(1, 2, spring);
        for (auto [name, push] : {std::pair<const char*, Core::Object*>{"engine", engine_.Get()},
                                  {"body", engine_->GetRigidBody(1)},
                                  {"force", force_.Get()}}) {
            push->PushToScript(lua_.Get());
            lua_setglobal(lua_.Get(), name);
        }
    }

    Core::SmartPointer<PhysicsEngine> engine_;
    Core::SmartPointer<Physics2D::Force> force_;
    KelTest::LuaTestState lua_;
};

TEST_F(SetterValues, WhatEveryRowAcceptsStaysFiniteAndRoundTrips)
{
    ASSERT_EQ(lua_.Run(kSetterPrelude), "");
    const auto initial = PhysicsEngine::GetClassWideValues();
    for (const char* row : kRows) {
        for (const char* value : kValues) {
            PhysicsEngine::SetClassWideValues(initial);
            Build();
            std::string code(row);
            code.replace(code.find("%s"), 2, value);
            ASSERT_EQ(lua_.Run(code.c_str()), "") << code;
            // Right after the row, and after a frame run with what it set.
            for (const char* when : {"set", "stepped"}) {
                for (const auto& body : engine_->GetRigidBodies())
                    EXPECT_TRUE(IsFiniteBody(*body)) << code << ' ' << when;
                const Bytes written = PhysicsTesting::WriteObjectBytes(engine_.Get());
                Core::MemoryFile file(written.data(), static_cast<int>(written.size()));
                const Core::SmartPointer<Core::Object> read = file.ReadObject();
                ASSERT_FALSE(file.HasFailed()) << code << ' ' << when;
                ASSERT_NE(read.Get(), nullptr) << code;
                EXPECT_EQ(PhysicsTesting::WriteObjectBytes(read.Get()), written) << code << ' ' << when;
                engine_->Update(1.0f / 60.0f);
                engine_->PostCollisionUpdate(1.0f / 60.0f);
            }
        }
    }
}

} // namespace
