#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "math/Matrix2D.h"
#include "math/Vector2D.h"
#include "physics/Forces.h"
#include "physics/ListStamp.h"
#include "physics/MassProperties.h"
#include "physics/ODESolver.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Physics2D {

class RigidBody;

// Reports a body's pose to its owner (the game object held in data).
using BodyCallback = void (*)(RigidBody* body, void* data);

// One moving body: mass properties, pose, velocities, forces, the matrices of
// its pose and two integrators, one for the velocities and one for the pose.
// Angles are radians inside and degrees at every interface.
class RigidBody : public Core::Object
{
    KEL_CLASS(RigidBody, "Physics2D::RigidBody")

public:
    enum IntegratorKind : std::int32_t
    {
        kEuler = 0,
        kHeun = 1,
        kRungeKuttaN4 = 2,
        // No integrators: the body keeps the pose and velocities it is given.
        kNoIntegrator = 3,
    };

    // Empty body for stream reading.
    RigidBody();
    // Any kind other than 1, 2 and 3 gets Euler integrators.
    RigidBody(const MassProperties& massProperties, std::int32_t integratorKind,
              BodyCallback updateCallback, BodyCallback postCollisionCallback, void* data);
    // A copy of the source's mass, pose, velocities, forces, kind and callbacks
    // with its own data. Kind 3 gets Euler integrators here. The matrices stay
    // identity until the next refresh.
    RigidBody(const RigidBody& source, void* data = nullptr);
    RigidBody& operator=(const RigidBody&) = delete;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // The pose setters also write the integrators' state, so the next step
    // continues from the value set; they refresh the matrices without callbacks.
    void SetPosition(const Math::Vector2D& position);
    void SetOrientation(float degrees);
    void SetVelocity(const Math::Vector2D& velocity);
    void SetAngularVelocity(float degreesPerSecond);

    const Math::Vector2D& GetPosition() const { return position_; }
    float GetOrientation() const;
    const Math::Vector2D& GetVelocity() const { return velocity_; }
    float GetAngularVelocity() const;
    float GetAngularVelocityInRadians() const { return angularVelocity_; }
    // The centre of mass in world coordinates.
    const Math::Vector2D& GetCenterOfMass() const { return worldCenterOfMass_; }
    const Math::Matrix2D& GetMatrix() const { return matrix_; }
    const Math::Matrix2D& GetRotationMatrix() const { return rotationMatrix_; }
    const Math::Matrix2D& GetInverseMatrix() const { return inverseMatrix_; }

    const MassProperties& GetMassProperties() const { return massProperties_; }
    // Copies all five fields unchanged; the matrices are not refreshed.
    void SetMassProperties(const MassProperties& massProperties) { massProperties_ = massProperties; }

    void SetUpdateCallback(BodyCallback callback) { updateCallback_ = callback; }
    void SetPostCollisionCallback(BodyCallback callback) { postCollisionCallback_ = callback; }
    void SetData(void* data) { data_ = data; }
    void* GetData() const { return data_; }

    std::int32_t GetIntegratorKind() const { return integratorKind_; }
    // Null for a body without integrators. The position integrator's state
    // holds the pose it steps from next.
    ODESolver* GetVelocityIntegrator() const { return velocityIntegrator_.Get(); }
    ODESolver* GetPositionIntegrator();

    // A negative time to live is raised to 0. The force's index in the body,
    // or -1 for a null force.
    std::int32_t AddForce(Force* force);
    bool RemoveForce(std::int32_t index) { return forces_.RemoveForce(index); }
    bool RemoveAllForces() { return forces_.RemoveAllForces(); }
    Forces& GetForces() { return forces_; }

    // Sums the forces for one step and scales the sums by the engine's scale.
    void ComputeForces(float step);
    // The post-collision solve works without forces.
    void ClearForces();
    const Math::Vector2D& GetForce() const { return force_; }
    float GetTorque() const { return torque_; }

    // The constraint solver's (x, y, angle) vector during one solve, or null.
    float* GetSolverVector() const { return solverVector_; }
    void SetSolverVector(float* vector) { solverVector_ = vector; }

    // Advances velocities, then the pose, by one step and refreshes the matrices
    // with the update callback. A body without integrators only refreshes them.
    virtual void Integrate(float step);

    // Rebuilds the matrices and the world centre of mass, then calls the update
    // callback when not post-collision and there is one, else the post-collision
    // callback when there is one.
    void UpdateMatrices(bool postCollision);

    // Moves the pose by factor times the solver vector, leaving velocities and
    // integrators alone, refreshes the matrices post-collision and drops the
    // solver vector.
    void CorrectPose(float factor);

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // The class-wide full-turn constant (2 pi); a stream carries it with every body.
    static float GetFullTurn() { return fullTurn_; }
    static void SetFullTurn(float value) { fullTurn_ = value; }

    // Which of the engine's per-step lists hold it.
    ListStamp& GetListStamp() { return listStamp_; }
    const ListStamp& GetListStamp() const { return listStamp_; }

private:
    void CreateIntegrators(std::int32_t kind);
    // integratorPose_ into the position integrator's state, and back.
    void HandOverPose();
    void TakeOverPose();
    void ComputeMatrices();

    static void AccelerationDerivative(float time, const float* state, float* result, RigidBody* body);
    static void VelocityDerivative(float time, const float* state, float* result, RigidBody* body);

    // Every pass of a step over the bodies reads or writes some of these, so
    // they come first and together, next to the reference count that the
    // engine's lists write: a pass touches a few cache lines of a body.
    float* solverVector_ = nullptr;
    ListStamp listStamp_;
    MassProperties massProperties_;
    Math::Vector2D force_;
    float torque_ = 0.0f;
    Math::Vector2D position_;
    float orientation_ = 0.0f;
    // The (x, y, angle) the position integrator steps from next: what the
    // pose setters or its last step left (a pose correction moves only the
    // pose). Kept here and handed over when the integrator steps, so that
    // an owner writing the pose back touches only the body.
    std::array<float, 3> integratorPose_{};
    Math::Vector2D velocity_;
    float angularVelocity_ = 0.0f;
    Math::Vector2D worldCenterOfMass_;
    Math::Matrix2D matrix_;
    Math::Matrix2D inverseMatrix_;
    // The bits of the position, orientation and centre of mass the matrices
    // were last worked out from; none when they came from elsewhere.
    std::optional<std::array<std::uint32_t, 5>> matrixSource_;
    Math::Matrix2D rotationMatrix_;
    BodyCallback updateCallback_ = nullptr;
    BodyCallback postCollisionCallback_ = nullptr;
    void* data_ = nullptr;
    Core::SmartPointer<ODESolver> velocityIntegrator_;
    Core::SmartPointer<ODESolver> positionIntegrator_;
    std::int32_t integratorKind_ = kEuler;
    Forces forces_;

    static float fullTurn_;
};

} // namespace Physics2D
