/*
 * Holds one rigid body's state and advances it in time. Velocities step first, through an
 * integrator whose derivative is the scaled summed force plus any constraint vector the solver
 * attached. The pose steps second, through an integrator whose derivative is the new velocity;
 * integratorPose_ mirrors the pose and is copied in before that step and back after it. Angles are
 * kept in radians and cross setters and getters in degrees. The matrices are rebuilt only when
 * their inputs change bit for bit, and Read checks every streamed value before it rebinds the
 * integrators to this body.
 */
#include "physics/RigidBody.h"

#include "core/File.h"
#include "math/Trigonometry.h"
#include "physics/FiniteValues.h"
#include "physics/ODESolverEuler.h"
#include "physics/ODESolverHeun.h"
#include "physics/ODESolverRungeKuttaN4.h"
#include "physics/PhysicsConstants.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Physics2D {

// Class-wide: with the scale it bounds every body's angular speed, and Read replaces it for all
// bodies at once.
float RigidBody::fullTurn_ = kFullTurn;

namespace {

// A velocity component small enough to show as 0.
float ShownVelocity(float value)
{
    // The bound is inclusive: a component equal to the engine epsilon shows as 0.
    return std::fabs(value) <= PhysicsEngine::GetEpsilon() ? 0.0f : value;
}

// Integrators travel with three values: x, y and the angle.
constexpr std::size_t kStateSize = 3;

} // namespace

// No integrators are made here, so Integrate only refreshes the matrices and runs the callback.
RigidBody::RigidBody()
{
    forces_.SetBody(this);
}

// The starting pose and velocities come from the members' defaults; integrators are made unless
// the kind is kNoIntegrator.
RigidBody::RigidBody(const MassProperties& massProperties, std::int32_t integratorKind,
                     BodyCallback updateCallback, BodyCallback postCollisionCallback, void* data)
    : massProperties_(massProperties)
    , updateCallback_(updateCallback)
    , postCollisionCallback_(postCollisionCallback)
    , data_(data)
    , integratorKind_(integratorKind)
{
    forces_.SetBody(this);
    if (integratorKind != kNoIntegrator)
        CreateIntegrators(integratorKind);
}

// The forces are cloned and the integrators made anew from the copied pose and velocities, so the
// copy shares no stepping state with its source.
RigidBody::RigidBody(const RigidBody& source, void* data)
    : Core::Object(source)
    , massProperties_(source.massProperties_)
    , position_(source.position_)
    , orientation_(source.orientation_)
    , velocity_(source.velocity_)
    , angularVelocity_(source.angularVelocity_)
    , updateCallback_(source.updateCallback_)
    , postCollisionCallback_(source.postCollisionCallback_)
    , data_(data)
    , integratorKind_(source.integratorKind_)
{
    forces_.SetBody(this);
    // Empty force slots are skipped, so the copy's force indices may differ from the source's.
    for (const auto& force : source.forces_.GetSlots()) {
        if (force)
            AddForce(static_cast<Force*>(force->Clone()));
    }
    CreateIntegrators(integratorKind_);
}

void RigidBody::CreateIntegrators(std::int32_t kind)
{
    // integratorPose_ is refreshed first because the position integrator starts from it and later
    // steps hand it over.
    const std::array<float, 3> velocities{velocity_.x, velocity_.y, angularVelocity_};
    integratorPose_ = {position_.x, position_.y, orientation_};
    const std::array<float, 3>& pose = integratorPose_;
    switch (kind) {
    case kHeun:
        velocityIntegrator_ = new ODESolverHeun(&AccelerationDerivative, velocities, this);
        positionIntegrator_ = new ODESolverHeun(&VelocityDerivative, pose, this);
        break;
    case kRungeKuttaN4:
        velocityIntegrator_ = new ODESolverRungeKuttaN4(&AccelerationDerivative, velocities, this);
        positionIntegrator_ = new ODESolverRungeKuttaN4(&VelocityDerivative, pose, this);
        break;
    // Any kind other than Heun and RungeKuttaN4 gets Euler.
    default:
        velocityIntegrator_ = new ODESolverEuler(&AccelerationDerivative, velocities, this);
        positionIntegrator_ = new ODESolverEuler(&VelocityDerivative, pose, this);
        break;
    }
}

void RigidBody::SetPosition(const Math::Vector2D& position)
{
    // Non-finite input is ignored, which keeps the finite pose that Read insists on.
    if (!IsFinite(position))
        return;
    position_ = position;
    // The mirror is updated too; otherwise the next step would start from the old pose.
    integratorPose_[0] = position.x;
    integratorPose_[1] = position.y;
    ComputeMatrices();
}

void RigidBody::SetOrientation(float degrees)
{
    if (!IsFinite(degrees))
        return;
    orientation_ = degrees * Math::kDegreesToRadians;
    integratorPose_[2] = orientation_;
    ComputeMatrices();
}

void RigidBody::SetVelocity(const Math::Vector2D& velocity)
{
    if (!IsFinite(velocity))
        return;
    velocity_ = velocity;
    // The integrator's state is written as well, because Integrate overwrites velocity_ from that
    // state.
    if (velocityIntegrator_) {
        velocityIntegrator_->GetState()[0] = velocity.x;
        velocityIntegrator_->GetState()[1] = velocity.y;
    }
}

void RigidBody::SetAngularVelocity(float degreesPerSecond)
{
    if (!IsFinite(degreesPerSecond))
        return;
    angularVelocity_ = degreesPerSecond * Math::kDegreesToRadians;
    if (velocityIntegrator_)
        velocityIntegrator_->GetState()[2] = angularVelocity_;
}

// The pose is handed over before the integrator is returned, so a caller such as Write sees the
// current pose in its state.
ODESolver* RigidBody::GetPositionIntegrator()
{
    if (positionIntegrator_)
        HandOverPose();
    return positionIntegrator_.Get();
}

void RigidBody::HandOverPose()
{
    std::copy(integratorPose_.begin(), integratorPose_.end(), positionIntegrator_->GetState().begin());
}

void RigidBody::TakeOverPose()
{
    const SolverArray& state = positionIntegrator_->GetState();
    std::copy(state.begin(), state.end(), integratorPose_.begin());
}

float RigidBody::GetOrientation() const
{
    return orientation_ * Math::kRadiansToDegrees;
}

float RigidBody::GetAngularVelocity() const
{
    return angularVelocity_ * Math::kRadiansToDegrees;
}

// A negative time to live is clamped to 0 before the force list takes the force; its slot index is
// returned.
std::int32_t RigidBody::AddForce(Force* force)
{
    if (force && force->GetTimeToLive() < 0.0f)
        force->SetTimeToLive(0.0f);
    return forces_.AddForce(force);
}

// Example: a scale of 2 and a summed force of (1, 0) leave force_ at (2, 0); the torque is scaled
// alike.
void RigidBody::ComputeForces(float step)
{
    force_ = {};
    torque_ = 0.0f;
    forces_.UpdateForces(step, force_, torque_);
    const float scale = PhysicsEngine::GetScale();
    force_ = force_ * scale;
    torque_ = torque_ * scale;
}

void RigidBody::ClearForces()
{
    force_ = {};
    torque_ = 0.0f;
}

// Time and state are ignored: the derivative is constant over the step, built from the forces
// computed before it plus the solver's vector while one is attached.
void RigidBody::AccelerationDerivative(float, const float*, float* result, RigidBody* body)
{
    const MassProperties& mass = body->massProperties_;
    result[0] = mass.GetInverseMass() * body->force_.x;
    result[1] = mass.GetInverseMass() * body->force_.y;
    result[2] = mass.GetInverseInertia() * body->torque_;
    if (const float* constraint = body->solverVector_) {
        result[0] += constraint[0];
        result[1] += constraint[1];
        result[2] += constraint[2];
    }
}

// The current velocity_ is used, so the pose follows the velocities the same step just produced.
void RigidBody::VelocityDerivative(float, const float*, float* result, RigidBody* body)
{
    result[0] = body->velocity_.x;
    result[1] = body->velocity_.y;
    result[2] = body->angularVelocity_;
}

void RigidBody::Integrate(float step)
{
    if (!velocityIntegrator_ || !positionIntegrator_) {
        UpdateMatrices(false);
        return;
    }
    velocityIntegrator_->Step(step);
    SolverArray& velocities = velocityIntegrator_->GetState();
    // Tiny components show as 0 in the body; the integrator keeps them.
    velocity_ = {ShownVelocity(velocities[0]), ShownVelocity(velocities[1])};
    angularVelocity_ = ShownVelocity(velocities[2]);

    // Example: with a scale of 2 and fullTurn_ of 6.28, an angular velocity of 20 is clamped to
    // 12.56, and -20 to -12.56.
    const float limit = PhysicsEngine::GetScale() * fullTurn_;
    if (angularVelocity_ < -limit || angularVelocity_ > limit) {
        // Through degrees and back, as every angle that crosses an interface.
        const float bound = angularVelocity_ < -limit ? -limit : limit;
        angularVelocity_ = bound * Math::kRadiansToDegrees * Math::kDegreesToRadians;
        // The clamped value goes back into the integrator, so the next step starts from it.
        velocities[2] = angularVelocity_;
    }

    HandOverPose();
    positionIntegrator_->Step(step);
    TakeOverPose();
    position_ = {integratorPose_[0], integratorPose_[1]};
    orientation_ = integratorPose_[2];
    UpdateMatrices(false);
}

// The matrix rotates about the centre of mass c, then translates by position_ - c. The cache
// compares bit patterns, so 0.0 and -0.0 count as different inputs.
void RigidBody::ComputeMatrices()
{
    const Math::Vector2D& c = massProperties_.GetCenterOfMass();
    // An owner that writes back the pose it was just given (twice a step for
    // every body) leaves the matrices as they are.
    const std::array<std::uint32_t, 5> source{std::bit_cast<std::uint32_t>(position_.x),
                                              std::bit_cast<std::uint32_t>(position_.y),
                                              std::bit_cast<std::uint32_t>(orientation_),
                                              std::bit_cast<std::uint32_t>(c.x), std::bit_cast<std::uint32_t>(c.y)};
    if (matrixSource_ == source)
        return;
    matrixSource_ = source;
    rotationMatrix_ = Math::Matrix2D::Rotation(orientation_ * Math::kRadiansToDegrees);
    matrix_ = Math::Matrix2D::Translation(position_ - c) * Math::Matrix2D::Translation(c) * rotationMatrix_
              * Math::Matrix2D::Translation(-c);
    Math::Matrix2D::Inverse(matrix_, inverseMatrix_);
    worldCenterOfMass_ = matrix_.TransformPoint(c);
}

void RigidBody::UpdateMatrices(bool postCollision)
{
    ComputeMatrices();
    if (!postCollision && updateCallback_)
        updateCallback_(this, data_);
    else if (postCollisionCallback_)
        postCollisionCallback_(this, data_);
}

// Precondition: the solver has attached a vector. It is detached afterwards, so later derivatives
// no longer add it.
void RigidBody::CorrectPose(float factor)
{
    const float* correction = solverVector_;
    position_.x += factor * correction[0];
    position_.y += factor * correction[1];
    orientation_ += factor * correction[2];
    UpdateMatrices(true);
    solverVector_ = nullptr;
}

// The order of fields must match Read exactly. The position integrator is fetched through its
// getter so its state holds the current pose.
void RigidBody::Write(Core::File& file)
{
    massProperties_.Write(file);
    forces_.Write(file);
    Math::WriteVector2D(file, force_);
    file.WriteFloat(torque_);
    Math::WriteVector2D(file, velocity_);
    file.WriteFloat(angularVelocity_);
    Math::WriteVector2D(file, position_);
    file.WriteFloat(orientation_);
    rotationMatrix_.Write(file);
    matrix_.Write(file);
    inverseMatrix_.Write(file);
    Math::WriteVector2D(file, worldCenterOfMass_);
    file.WriteFloat(fullTurn_);
    file.WriteUInt32(static_cast<std::uint32_t>(integratorKind_));
    file.WriteObject(velocityIntegrator_.Get());
    file.WriteObject(GetPositionIntegrator());
}

namespace {

// A solver of three values that no body steps yet: a damaged stream may name
// one solver for two bodies, which would then step it through a freed body.
bool IsFreeBodyIntegrator(const ODESolver* solver)
{
    // The size check matches the three values every integrator carries; a solver that already has
    // a body is refused.
    return solver && solver->GetState().size() == kStateSize && !solver->GetBody();
}

} // namespace

void RigidBody::Read(Core::File& file)
{
    massProperties_.Read(file);
    forces_.Read(file);
    Math::ReadVector2D(file, force_);
    file.ReadFloat(torque_);
    Math::ReadVector2D(file, velocity_);
    file.ReadFloat(angularVelocity_);
    Math::ReadVector2D(file, position_);
    file.ReadFloat(orientation_);
    rotationMatrix_.Read(file);
    matrix_.Read(file);
    inverseMatrix_.Read(file);
    Math::ReadVector2D(file, worldCenterOfMass_);
    // Clearing the cache makes the next ComputeMatrices rebuild from the read pose instead of
    // comparing against stale inputs.
    matrixSource_.reset();
    float fullTurn = 0.0f;
    std::uint32_t kind = 0;
    if (!file.ReadFloat(fullTurn) || !file.ReadUInt32(kind))
        return;
    ODESolver* velocityIntegrator = file.ReadObjectAs<ODESolver>();
    ODESolver* positionIntegrator = file.ReadObjectAs<ODESolver>();
    if (file.HasFailed())
        return;
    // A body steps two integrators of its own or none; only kind 3 may have none.
    const bool hasIntegrators = IsFreeBodyIntegrator(velocityIntegrator) && IsFreeBodyIntegrator(positionIntegrator)
                                && velocityIntegrator != positionIntegrator;
    const bool hasNone = !velocityIntegrator && !positionIntegrator;
    // The values the setters keep finite; the summed force is worked out anew.
    if (!AreFinite(velocity_, angularVelocity_, position_, orientation_) || !IsFinite(fullTurn)
        || fullTurn <= 0.0f || !(hasIntegrators || (hasNone && kind == static_cast<std::uint32_t>(kNoIntegrator)))) {
        file.MarkFailed();
        return;
    }
    // Nothing class-wide or integrator-related changes until every check has passed.
    fullTurn_ = fullTurn;
    integratorKind_ = static_cast<std::int32_t>(kind);
    velocityIntegrator_ = velocityIntegrator;
    positionIntegrator_ = positionIntegrator;
    if (hasIntegrators) {
        // Derivatives are function pointers and are not streamed, so they are bound again here;
        // setting the body marks each solver as taken for later reads.
        velocityIntegrator_->SetDerivative(&AccelerationDerivative);
        velocityIntegrator_->SetBody(this);
        positionIntegrator_->SetDerivative(&VelocityDerivative);
        positionIntegrator_->SetBody(this);
        // The mirror is loaded from the read integrator, so the next step continues from the
        // streamed pose.
        TakeOverPose();
    }
}

} // namespace Physics2D
