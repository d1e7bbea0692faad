/*
 * Checks the Lua bindings of the physics classes by running scripts against a live engine. The
 * fixture runs a prelude of global constructors and helpers. It then builds an engine with two
 * bodies, at x 0 and x 10, and publishes the engine and body 1 as the globals engine and body.
 * Each test runs script asserts through Script, where any error text fails the test, and then
 * checks the C++ side. One test audits the binding tables themselves, and the last shows that a
 * row called on an object of another class ends in a script error.
 */
#include "PhysicsTest.h"

#include "core/ScriptBinding.h"
#include "physics/Contact.h"
#include "physics/DragForce.h"
#include "physics/GravityForce.h"
#include "physics/JointNail.h"
#include "tests/support/LuaTestState.h"

#include <string>

namespace {

using Core::Script::BindingTable;
using Math::Vector2D;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

// The constructors as the script host's prelude defines them.
constexpr const char* kBindingsPrelude = R"lua(
function CreatePoint() return {className = "Point2D", X = 0, Y = 0} end
function CreateVector() return {className = "Vector2D", X = 0, Y = 0} end
function CreateMatrix() return {className = "Matrix"} end
function V(x, y) local v = CreateVector(); v.X = x; v.Y = y; return v end
-- Each push is a new userdata: bodies are told apart by their x.
function X(body) return body:GetPosition().X end
)lua";

class PhysicsBindings : public PhysicsTesting::PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The prelude must run first, since every script below uses its V and X helpers; a
        // non-empty error string stops the test here.
        ASSERT_EQ(lua_.Run(kBindingsPrelude), "");
        // Bodies are added in this order, so the one at x 0 gets index 1 and the one at x 10 gets
        // index 2.
        engine_ = new PhysicsEngine();
        for (const Vector2D& position : {Vector2D(0.0f, 0.0f), Vector2D(10.0f, 0.0f)}) {
            // Mass 2 and inertia 8 for both bodies; a later test checks that the mass is still 2
            // after the pose rows.
            auto* body = new RigidBody(MassProperties(2.0f, 8.0f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr);
            body->SetPosition(position);
            engine_->AddRigidBody(body);
        }
        SetGlobal("engine", *engine_);
        // The global body is body 1, at the origin, which is why scripts expect X of it to be 0.
        SetGlobal("body", *engine_->GetRigidBody(1));
    }

    // Pushes the object with its own PushToScript and pops it into a global, so the script sees
    // the same kind of userdata the bindings return.
    template <typename T>
    void SetGlobal(const char* name, T& object)
    {
        object.PushToScript(lua_.Get());
        lua_setglobal(lua_.Get(), name);
    }
    // Run returns the script's error text, which is empty on success; the code is streamed into
    // the failure message to show which script failed.
    void Script(const char* code) { EXPECT_EQ(lua_.Run(code), "") << code; }

    Core::SmartPointer<PhysicsEngine> engine_;
    KelTest::LuaTestState lua_;
};

// The row counts pin each table's size, so adding or removing a row fails this test until the
// count is updated; AuditTable returns its findings, and an empty result is a pass.
TEST(PhysicsScriptTables, PassTheAuditWithTheirRowCounts)
{
    struct Case
    {
        const BindingTable& table;
        const char* className;
        std::size_t rows;
    };
    const Case cases[] = {
        {PhysicsEngine::GetScriptTable(), "PhysicsEngine", 39},
        {RigidBody::GetScriptTable(), "RigidBody", 19},
        {MassProperties::GetScriptTable(), "MassProperties", 8},
        {Physics2D::Force::GetScriptTable(), "Force", 12},
        {Physics2D::Forces::GetScriptTable(), "Forces", 6},
        {Physics2D::Joint::GetScriptTable(), "Joint", 5},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Core::Script::AuditTable(c.table).empty()) << c.className;
        EXPECT_STREQ(c.table.className, c.className);
        EXPECT_EQ(c.table.methods.size(), c.rows) << c.className;
    }
}

TEST_F(PhysicsBindings, EngineRowsAddFindAndFillBodies)
{
    // With scale 50, a velocity given through the engine is stored times 50: V(1, 2) set in the
    // script becomes (50, 100), checked after the script, while GetRigidBodyVelocity reads it back
    // as (1, 2).
    PhysicsEngine::SetScale(50.0f);
    // Freeing slot 2 first makes the script's AddRigidBody reuse it, so GetRigidBody(2) is the
    // third body, at x 20.
    engine_->RemoveRigidBody(2);
    auto* third = new RigidBody(MassProperties(1.0f, 1.0f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr);
    third->SetPosition({20.0f, 0.0f});
    SetGlobal("third", *third);
    // Rows return 1 or 0 for a found or a missing index, and nil when an argument has the wrong
    // type, such as 7 in place of a vector or a body in place of mass properties.
    // GetMassProperties fills the object it is given, so the 9 is overwritten by the stored 4.
    Script(R"lua(
        assert(engine:AddRigidBody(third) == nil)
        assert(X(engine:GetRigidBody(2)) == 20)
        assert(X(engine:GetRigidBody(1)) == 0 and engine:GetRigidBody(9) == nil)
        engine:RemoveRigidBody(2)
        local list = engine:GetRigidBodyList()
        assert(X(list[1]) == 0 and list[2] == nil)
        assert(engine:SetRigidBodyVelocity(1, V(1, 2)) == 1)
        assert(engine:SetRigidBodyVelocity(5, V(1, 2)) == 0)
        local v = V(0, 0)
        assert(engine:GetRigidBodyVelocity(1, v) == 1 and v.X == 1 and v.Y == 2)
        assert(engine:GetRigidBodyVelocity(1, 7) == nil)
        local mass = body:GetMassProperties()
        mass:SetMass(4)
        assert(engine:SetMassProperties(1, mass) == 1)
        assert(body:GetMassProperties():GetInverseMass() == 0.25)
        local filled = body:GetMassProperties()
        filled:SetMass(9)
        assert(engine:GetMassProperties(1, filled) == 1 and filled:GetMass() == 4)
        assert(engine:SetMassProperties(1, body) == nil)
        assert(engine:SetRigidBodyOrientation(1, 90) == 1)
        assert(math.abs(body:GetOrientation() - 90) < 1e-4)
        local c = V(0, 0)
        assert(engine:GetRigidBodyCenterOfMass(1, c) == 1 and c.X == 0)
        assert(engine:CloneRigidBody(1) == nil and engine:GetRigidBodyOrientation(1) == nil)
    )lua");
    EXPECT_EQ(engine_->GetRigidBody(1)->GetVelocity(), Vector2D(50.0f, 100.0f));
    // The script freed slot 2 again, yet the size still counts it, giving 2 with one body left.
    EXPECT_EQ(engine_->GetRigidBodies().size(), 2u);
}

TEST_F(PhysicsBindings, EngineRowsForJointsContactsAndSettings)
{
    // The nail is published before the script so that it can be passed to AddJoint; AddJoint(0, 0)
    // is refused because neither side is a real body.
    auto* nail = new Physics2D::JointNail({5.0f, 0.0f}, 0.3f);
    SetGlobal("nail", *nail);
    auto* contact = new Physics2D::Contact({5.0f, 0.0f}, {1.0f, 0.0f}, {}, {}, 0.0f, 0.3f, 0.5f, false);
    SetGlobal("contact", *contact);
    // Accuracy reads back clamped to [10, 100000] and truncated: -5, NaN and a missing argument
    // give 10, 1e12 gives 100000, and 150.9 gives 150. SetScale with no argument gives 1,
    // SetMaximumSimulationStep with none gives 0.02, and PostCollisionUpdate(0) leaves the inverse
    // step at 0.
    Script(R"lua(
        assert(engine:AddJoint(0, 0, nail) == nil)
        local joint = engine:AddJoint(1, 2, nail)
        assert(X(joint:GetBody1()) == 0 and X(joint:GetBody2()) == 10)
        local added = engine:AddContact(1, 0, contact)
        assert(X(added:GetBody1()) == 0)
        assert(engine:GetStaticBody():GetMassProperties():GetInverseMass() == 0)
        engine:RemoveContact(contact)
        engine:RemoveJoint(nail)
        engine:SetAccuracy(-5)
        assert(engine:GetAccuracy() == 10)
        engine:SetAccuracy(0/0)
        assert(engine:GetAccuracy() == 10)
        engine:SetAccuracy(1e12)
        assert(engine:GetAccuracy() == 100000)
        engine:SetAccuracy(150.9)
        assert(engine:GetAccuracy() == 150)
        engine:SetAccuracy()
        assert(engine:GetAccuracy() == 10)
        engine:SetScale()
        assert(engine:GetScale() == 1)
        engine:SetScale(50)
        engine:SetMaximumSimulationStep()
        assert(math.abs(engine:GetMaximumSimulationStep() - 0.02) < 1e-9)
        assert(engine:GetMinusInfinity() == -engine:GetPlusInfinity())
        engine:Update(0.01)
        assert(math.abs(engine:GetSimulationStep() - 0.01) < 1e-9 and engine:GetEpsilon() > 0)
        engine:PostCollisionUpdate(0)
        assert(engine:GetSimulationInverseStep() == 0)
        engine:Reset()
        assert(engine:GetRigidBody(1) == nil)
    )lua");
    // Scale is class-wide, so the script's SetScale(50) survives Reset.
    EXPECT_EQ(PhysicsEngine::GetScale(), 50.0f);
    EXPECT_TRUE(engine_->GetJoints().empty());
    EXPECT_TRUE(engine_->GetContacts().empty());
    // Joints come back as "Joint" objects, contacts as "Contact" ones.
    lua_getfield(lua_.Get(), LUA_REGISTRYINDEX, "Joint");
    EXPECT_TRUE(lua_istable(lua_.Get(), -1));
    lua_getfield(lua_.Get(), LUA_REGISTRYINDEX, "Contact");
    EXPECT_TRUE(lua_istable(lua_.Get(), -1));
    // Pops both registry tables so the stack is left as it was.
    lua_pop(lua_.Get(), 2);
}

TEST_F(PhysicsBindings, BodyRowsReadAndSetItsPose)
{
    // SetPosition(5) is ignored, so the pose stays at (3, 4). At 90 degrees the rotation has cos 0
    // and sin 1, so Ma01 is -1 and Ma10 is 1, while the translation column holds the position:
    // Ma02 is 3 and Ma12 is 4. A number is not stored as data, so GetData stays nil.
    Script(R"lua(
        body:SetPosition(V(3, 4))
        body:SetPosition(5)
        local p = body:GetPosition()
        assert(p.className == "Point2D" and p.X == 3 and p.Y == 4)
        body:SetVelocity(V(1, -1))
        local v = body:GetVelocity()
        assert(v.className == "Vector2D" and v.X == 1 and v.Y == -1)
        body:SetAngularVelocity(180)
        assert(math.abs(body:GetAngularVelocity() - 180) < 1e-3)
        body:SetOrientation(90)
        local m = body:GetMatrix()
        assert(m.className == "Matrix" and m.Ma01 == -1 and m.Ma02 == 3 and m.Ma12 == 4 and m.Ma22 == 1)
        assert(body:GetRotationMatrix().Ma10 == 1 and body:GetInverseMatrix().Ma22 == 1)
        assert(body:GetCenterOfMass().X == 3)
        assert(body:SetData(1) == nil and body:GetData() == nil)
    )lua");
    // The pose rows leave the mass properties as they were constructed.
    const auto& mass = engine_->GetRigidBody(1)->GetMassProperties();
    EXPECT_EQ(mass.GetMass(), 2.0f);
}

TEST_F(PhysicsBindings, ForceAndContainerRows)
{
    auto* gravity = new Physics2D::GravityForce();
    SetGlobal("gravity", *gravity);
    // hold keeps a reference to gravity, so it outlives the script's removal of it from body.
    Core::SmartPointer<Physics2D::Force> hold(gravity);
    auto* drag = new Physics2D::DragForce(1.0f, 0.0f);
    SetGlobal("drag", *drag);
    // forces is body 2's force container, driven through its own rows rather than through the
    // body's.
    SetGlobal("forces", engine_->GetRigidBody(2)->GetForces());
    // After Initialize(body) and Update(0.5), the evaluated force is -19.6 in y, which is the
    // body's mass 2 times 9.8. AddForce returns the slot index 0, and RemoveForce gives 1 when the
    // slot held a force and 0 when it is empty or past the end.
    Script(R"lua(
        assert(gravity:GetBody() == nil)
        gravity:SetTimeToLive(2.5)
        assert(gravity:GetTimeToLive() == 2.5)
        gravity:Initialize(body)
        assert(X(gravity:GetBody()) == 0)
        gravity:Update(0.5)
        assert(gravity:GetTime() == 0.5)
        local f = gravity:GetEvaluatedForce()
        assert(f.className == "Vector2D" and math.abs(f.Y + 19.6) < 1e-4 and gravity:GetEvaluatedTorque() == 0)
        gravity:SetPosition(V(1, 1))
        assert(gravity:GetPosition().X == 1 and gravity:GetVector().X == 0)
        assert(body:AddForce(gravity) == 0)
        assert(body:RemoveForce(0) == 1 and body:RemoveForce(0) == 0 and body:RemoveAllForces() == 1)
        assert(forces:AddForce(drag) == 0 and forces:GetBody() ~= nil)
        assert(forces:UpdateForces(1) == nil)
        assert(forces:RemoveForce(0) == 1 and forces:RemoveForce(3) == 0 and forces:RemoveAllForces() == 1)
    )lua");
    // The kinds have their own class names with the force rows.
    lua_getfield(lua_.Get(), LUA_REGISTRYINDEX, "GravityForce");
    EXPECT_TRUE(lua_istable(lua_.Get(), -1));
    lua_pop(lua_.Get(), 1);
}

TEST_F(PhysicsBindings, JointRowsAndWrongArguments)
{
    // Added to no engine, the nail has no bodies; hold keeps it alive while the global refers to
    // it.
    auto* nail = new Physics2D::JointNail({}, 0.3f);
    Core::SmartPointer<Physics2D::Joint> hold(nail);
    SetGlobal("nail", *nail);
    // A new nail is active with its limit on. SetActive with no argument leaves it active, while
    // SetActive(0) turns both off. A row with a missing argument or given the wrong kind of object
    // returns nil.
    Script(R"lua(
        assert(nail:GetBody1() == nil and nail:GetBody2() == nil)
        assert(nail:IsActive() == 1 and nail:IsLimit() == 1)
        nail:SetActive()
        assert(nail:IsActive() == 1)
        nail:SetActive(0)
        assert(nail:IsActive() == 0 and nail:IsLimit() == 0)
        assert(engine:AddJoint(1, 2) == nil)
        assert(engine:AddRigidBody(nail) == nil)
    )lua");
    EXPECT_FALSE(nail->IsActive());
    // A self of another class is a script error, not a crash.
    EXPECT_NE(lua_.Run("local f = nail.IsActive; f(body)"), "");
    // The dot call passes engine as the self of a body row.
    EXPECT_NE(lua_.Run("body.GetPosition(engine)"), "");
}

} // namespace
