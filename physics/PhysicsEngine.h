#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "math/Vector2D.h"
#include "physics/ConstraintSolver.h"
#include "physics/Contact.h"
#include "physics/FreeIndexQueue.h"
#include "physics/Joint.h"
#include "physics/MassProperties.h"
#include "physics/RigidBody.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Physics2D {

class PhysicsEngine;

// Adds the frame's contacts to the engine (the game's collision results).
using ContactListUpdate = void (*)(PhysicsEngine* engine, void* data);

// Owns the bodies, joints and contacts of the running game and advances them:
// Update before the collision engine runs solves the joints and the contacts
// of the previous frame and integrates every body; PostCollisionUpdate after it
// takes the frame's contacts from the callback and corrects the positions of
// the bodies in contact. Bodies are addressed by 1-based indices.
class PhysicsEngine : public Core::Object
{
public:
    static constexpr const char* kClassName = "Physics2D::PhysicsEngine";

    // The values shared by every engine, as one set: an engine's stream
    // carries them, and a failed read puts them back.
    struct ClassWideValues
    {
        float plusInfinity = 0.0f;
        float simulationStep = 0.0f;
        float simulationInverseStep = 0.0f;
        float maximumSimulationStep = 0.0f;
        float scale = 0.0f;
        float epsilon = 0.0f;
        float fullTurn = 0.0f;
        Core::SmartPointer<RigidBody> staticBody;
        std::uint8_t solverMode = 0;
    };
    static ClassWideValues GetClassWideValues();
    static void SetClassWideValues(const ClassWideValues& values);

    PhysicsEngine();
    PhysicsEngine(const PhysicsEngine&) = delete;
    PhysicsEngine& operator=(const PhysicsEngine&) = delete;
    ~PhysicsEngine() override;

    const char* GetClassName() const override { return kClassName; }
    int GetSize() const override { return static_cast<int>(sizeof(PhysicsEngine)); }
    // An engine is never copied: the new instance is an empty engine.
    Core::Object* Clone() const override { return new PhysicsEngine(); }
    static Core::Object* Create() { return new PhysicsEngine(); }
    static void Register();

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // Refreshes the body's matrices and puts it in the most recently emptied
    // slot, else a new one. Its index, or 0 for a null body.
    std::int32_t AddRigidBody(RigidBody* body);
    // A copy of the body with its own data, added; 0 when there is no such body.
    std::int32_t CloneRigidBody(std::int32_t index, void* data);
    // Empties the slot; the body's joints go to the static body, its contacts
    // are dropped.
    bool RemoveRigidBody(std::int32_t index);
    // Null for an emptied slot or an index that names no slot.
    RigidBody* GetRigidBody(std::int32_t index) const;
    // Slot k holds the body of index k + 1, or null.
    const std::vector<Core::SmartPointer<RigidBody>>& GetRigidBodies() const { return rigidBodies_; }

    // An index naming no body stands for the static body; both static, or a
    // joint without valid values (Joint::HasValidValues), adds nothing and
    // gives null.
    Joint* AddJoint(std::int32_t index1, std::int32_t index2, Joint* joint);
    void RemoveJoint(Joint* joint);
    const std::vector<Core::SmartPointer<Joint>>& GetJoints() const { return joints_; }
    // As AddJoint, without refreshing matrices; a static side's reference
    // position becomes (0, 0).
    Contact* AddContact(std::int32_t index1, std::int32_t index2, Contact* contact);
    void RemoveContact(Contact* contact);
    const std::vector<Core::SmartPointer<Contact>>& GetContacts() const { return contacts_; }
    // The distinct bodies of the last solve, in the order the rows found them.
    const std::vector<Core::SmartPointer<RigidBody>>& GetStepBodies() const { return stepBodies_; }

    // Drops every body, joint and contact; keeps the static body, the callback
    // and the solver settings.
    void Reset();

    // The body operations are false when the index names no body.
    bool SetMassProperties(std::int32_t index, const MassProperties& massProperties);
    bool GetMassProperties(std::int32_t index, MassProperties& massProperties) const;
    bool SetRigidBodyPosition(std::int32_t index, const Math::Vector2D& position);
    bool SetRigidBodyOrientation(std::int32_t index, float degrees);
    // Velocities cross this interface divided by the scale.
    bool SetRigidBodyVelocity(std::int32_t index, const Math::Vector2D& velocity);
    bool GetRigidBodyVelocity(std::int32_t index, Math::Vector2D& velocity) const;
    bool SetRigidBodyAngularVelocity(std::int32_t index, float degreesPerSecond);
    bool GetRigidBodyAngularVelocity(std::int32_t index, float& degreesPerSecond) const;
    bool GetRigidBodyCenterOfMass(std::int32_t index, Math::Vector2D& centerOfMass) const;
    bool AddRigidBodyForce(std::int32_t index, Force* force, std::int32_t& forceIndex);
    bool RemoveRigidBodyForce(std::int32_t index, std::int32_t forceIndex);
    bool RemoveAllRigidBodyForces(std::int32_t index);

    // Solves joints and contacts, then integrates every body over at most the
    // maximum step. Both updates take a NaN, negative or denormal time as 0.
    void Update(float seconds);
    // Takes the frame's contacts from the callback, keeps a bounded number of
    // the previous ones and moves the bodies in contact (and those joined to
    // them) out of each other without changing velocities.
    void PostCollisionUpdate(float seconds);

    void SetContactListUpdate(ContactListUpdate callback) { contactListUpdate_ = callback; }
    ContactListUpdate GetContactListUpdate() const { return contactListUpdate_; }
    void SetContactListUpdateData(void* data) { contactListUpdateData_ = data; }
    void* GetContactListUpdateData() const { return contactListUpdateData_; }

    // The solver's sweeps per solve, kept within [10, 100000].
    void SetAccuracy(std::uint32_t iterations);
    std::uint32_t GetAccuracy() const { return solver_.GetIterations(); }
    ConstraintSolver& GetSolver() { return solver_; }

    // Class-wide values. The setters leave a value the stream reader would
    // refuse unchanged.
    static bool IsValidScale(float scale);
    static bool IsValidMaximumSimulationStep(float step);
    // 0, NaN and infinities are ignored.
    static void SetScale(float scale);
    static float GetScale() { return scale_; }
    static float GetEpsilon() { return epsilon_; }
    static float GetPlusInfinity() { return plusInfinity_; }
    static float GetMinusInfinity() { return -plusInfinity_; }
    static float GetSimulationStep() { return simulationStep_; }
    static float GetSimulationInverseStep() { return simulationInverseStep_; }
    // Values of 0 or less, NaN, infinity and denormals (no finite inverse)
    // are ignored.
    static void SetMaximumSimulationStep(float step);
    static float GetMaximumSimulationStep() { return maximumSimulationStep_; }
    // The static body of the most recently constructed or read engine.
    static RigidBody* GetStaticBody() { return staticBodyOfEngine_.Get(); }
    static std::uint8_t GetSolverModeFlag() { return solverModeFlag_; }
    static void SetSolverModeFlag(std::uint8_t mode) { solverModeFlag_ = mode; }

    // Everything the next Update depends on: the bodies, joints, settings,
    // the class-wide values, and the last PostCollisionUpdate's contacts
    // with the solver's warm-start values, so a read engine steps on as the
    // written one would.
    void Write(Core::File& file) override;
    // Checks every count, index and reference before using it; on failure the
    // engine and the class-wide values are left as they were and the file fails.
    void Read(Core::File& file) override;

private:
    void SetStepLength(float seconds);
    void BuildActiveConstraints(bool postCollision);
    void CollectStepBodies();
    // Rows of the active constraints set up and solved; forces from the
    // bodies, or none in the post-collision solve.
    void SolveActiveConstraints(bool postCollision);
    // Previous contacts sharing a body with a new one are kept, within limits.
    void MergeContacts();
    // Previous contacts as (body, position in the list), by body, then position.
    using ContactIndex = std::vector<std::pair<const RigidBody*, std::uint32_t>>;
    // Indexes the previous contacts not yet kept, by first and by second body,
    // those whose body carries the stamp only (all of them for stamp 0).
    void IndexPreviousContacts(std::uint64_t stamp);
    // Keeps the previous contacts of the new ones in [first, last) while the
    // total is below the limit; the new total.
    std::uint32_t RetainPreviousContacts(std::size_t first, std::size_t last, std::uint32_t total);
    // The entries of the body in the index, in list order; none for the
    // static body.
    std::pair<ContactIndex::const_iterator, ContactIndex::const_iterator>
    PreviousContactsOf(const ContactIndex& index, const RigidBody* body) const;
    // The looked-up body, or the static body for an index that names none.
    RigidBody* GetBodyOrStatic(std::int32_t index) const;

    ContactListUpdate contactListUpdate_ = nullptr;
    void* contactListUpdateData_ = nullptr;
    Core::SmartPointer<RigidBody> staticBody_;
    std::vector<Core::SmartPointer<RigidBody>> rigidBodies_;
    FreeIndexQueue freeIndices_;
    std::vector<Core::SmartPointer<RigidBody>> stepBodies_;
    std::vector<Core::SmartPointer<Joint>> joints_;
    std::vector<Core::SmartPointer<Contact>> contacts_;
    std::vector<Core::SmartPointer<Contact>> previousContacts_;
    // Not counted: joints_ and contacts_ hold them while a solve runs, and
    // the list is emptied when it ends.
    std::vector<Joint*> activeConstraints_;
    std::vector<Core::SmartPointer<Contact>> retainedContacts_;
    ContactIndex previousByBody1_;
    ContactIndex previousByBody2_;
    std::vector<std::uint8_t> previousTaken_;
    ConstraintSolver solver_;
    std::uint32_t maxRetainedContacts_ = kMaxRetainedContacts;
    std::uint32_t maxRetainedPerContact_ = kMaxRetainedPerContact;

    static float plusInfinity_;
    static float simulationStep_;
    static float simulationInverseStep_;
    static float maximumSimulationStep_;
    static float scale_;
    static float epsilon_;
    static Core::SmartPointer<RigidBody> staticBodyOfEngine_;
    static std::uint8_t solverModeFlag_;
};

} // namespace Physics2D
