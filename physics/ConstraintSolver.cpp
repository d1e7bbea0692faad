#include "physics/ConstraintSolver.h"

#include "core/File.h"
#include "physics/FiniteValues.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>

namespace Physics2D {

void ConstraintSolver::SetMode(std::uint8_t mode)
{
    mode_ = mode;
    PhysicsEngine::SetSolverModeFlag(mode);
}

void ConstraintSolver::SetRelaxation(float relaxation)
{
    if (IsFinite(relaxation))
        relaxation_ = relaxation;
}

bool ConstraintSolver::ReserveRows(std::uint32_t rowCount)
{
    rowCount_ = rowCount;
    if (rowCapacity_ >= rowCount)
        return false;
    // Exactly the rows needed: the capacity only ever matches the largest solve.
    rowCapacity_ = rowCount;
    const std::size_t rows = rowCount;
    jacobian_ = std::vector<float>(rows * kJacobianWidth);
    rowRecords_ = std::vector<RowRecord>(rows);
    for (std::vector<float>* array : {&bias_, &softness_, &lowerBound_, &upperBound_, &lambda_})
        *array = std::vector<float>(rows);
    sweepRows_ = std::vector<SweepRow>(rows);
    return true;
}

void ConstraintSolver::Prepare(std::uint32_t rowCount, std::uint32_t bodyCount)
{
    ReserveRows(rowCount);
    bodyCount_ = bodyCount;
    if (bodyCapacity_ < bodyCount) {
        bodyCapacity_ = bodyCount;
        bodyVectors_ = std::vector<float>(std::size_t{bodyCount} * 3);
    }
    if (rowCount != 0) {
        const std::size_t rows = rowCount;
        std::fill_n(jacobian_.begin(), rows * kJacobianWidth, 0.0f);
        for (std::vector<float>* array : {&bias_, &softness_, &lowerBound_, &upperBound_})
            std::fill_n(array->begin(), rows, 0.0f);
        for (std::size_t row = 0; row < rows; ++row) {
            rowRecords_[row].dependentRow = -1;
            rowRecords_[row].coefficient = 0.0f;
        }
    }
    if (bodyCount != 0)
        std::fill(bodyVectors_.begin(), bodyVectors_.end(), 0.0f);
}

RowViews ConstraintSolver::GetRowViews(std::uint32_t firstRow)
{
    const std::size_t row = firstRow;
    return {jacobian_.data() + row * kJacobianWidth, bias_.data() + row,       softness_.data() + row,
            lowerBound_.data() + row,                upperBound_.data() + row, rowRecords_.data() + row};
}

void ConstraintSolver::ComputeRightHandSides()
{
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        if (mode_ == 1) {
            sweepRows_[row].rhs = inverseStep * bias_[row];
            continue;
        }
        const float* j = &jacobian_[std::size_t{row} * kJacobianWidth];
        const RigidBody& a = *rowRecords_[row].body1;
        const RigidBody& b = *rowRecords_[row].body2;
        const MassProperties& massA = a.GetMassProperties();
        const MassProperties& massB = b.GetMassProperties();
        const float q[kJacobianWidth] = {
            inverseStep * a.GetVelocity().x + massA.GetInverseMass() * a.GetForce().x,
            inverseStep * a.GetVelocity().y + massA.GetInverseMass() * a.GetForce().y,
            inverseStep * a.GetAngularVelocityInRadians() + massA.GetInverseInertia() * a.GetTorque(),
            inverseStep * b.GetVelocity().x + massB.GetInverseMass() * b.GetForce().x,
            inverseStep * b.GetVelocity().y + massB.GetInverseMass() * b.GetForce().y,
            inverseStep * b.GetAngularVelocityInRadians() + massB.GetInverseInertia() * b.GetTorque(),
        };
        const float jq = j[0] * q[0] + j[1] * q[1] + j[2] * q[2] + j[3] * q[3] + j[4] * q[4] + j[5] * q[5];
        sweepRows_[row].rhs = inverseStep * bias_[row] - jq;
    }
}

float* ConstraintSolver::VectorOf(const RigidBody& body, float* immovable)
{
    const MassProperties& mass = body.GetMassProperties();
    return mass.GetInverseMass() == 0.0f && mass.GetInverseInertia() == 0.0f ? immovable : body.GetSolverVector();
}

inline void ConstraintSolver::ApplyToBodies(const SweepRow& row, float amount)
{
    // One half after the other: a row with one body on both sides adds both.
    // The factors are read before the first write, which as far as the
    // compiler knows may change them.
    const float* m = row.inverseMassJacobian;
    const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5];
    float* first = row.first;
    float* second = row.second;
    first[0] += amount * m0;
    first[1] += amount * m1;
    first[2] += amount * m2;
    second[0] += amount * m3;
    second[1] += amount * m4;
    second[2] += amount * m5;
}

void ConstraintSolver::Solve()
{
    if (rowCount_ == 0)
        return;
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    ComputeRightHandSides();

    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        SweepRow& sweep = sweepRows_[row];
        const RowRecord& record = rowRecords_[row];
        std::fill_n(sweep.immovable, 3, 0.0f);
        sweep.first = VectorOf(*record.body1, sweep.immovable);
        sweep.second = VectorOf(*record.body2, sweep.immovable);
        softness_[row] = inverseStep * softness_[row];
        const MassProperties& massA = record.body1->GetMassProperties();
        const MassProperties& massB = record.body2->GetMassProperties();
        const float* j = &jacobian_[std::size_t{row} * kJacobianWidth];
        float* m = sweep.inverseMassJacobian;
        m[0] = massA.GetInverseMass() * j[0];
        m[1] = massA.GetInverseMass() * j[1];
        m[2] = massA.GetInverseInertia() * j[2];
        m[3] = massB.GetInverseMass() * j[3];
        m[4] = massB.GetInverseMass() * j[4];
        m[5] = massB.GetInverseInertia() * j[5];
    }

    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        if (warmStart_) {
            lambda_[row] = kWarmStartFactor * lambda_[row];
            ApplyToBodies(sweepRows_[row], lambda_[row]);
        } else {
            lambda_[row] = 0.0f;
        }
    }

    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        SweepRow& sweep = sweepRows_[row];
        const RowRecord& record = rowRecords_[row];
        float* j = &jacobian_[std::size_t{row} * kJacobianWidth];
        const float* m = sweep.inverseMassJacobian;
        const float diagonal = j[0] * m[0] + j[1] * m[1] + j[2] * m[2] + j[3] * m[3] + j[4] * m[4] + j[5] * m[5]
                             + softness_[row];
        const float factor = diagonal == 0.0f ? 0.0f : relaxation_ / diagonal;
        for (int k = 0; k < kJacobianWidth; ++k) {
            j[k] *= factor;
            sweep.jacobian[k] = j[k];
        }
        sweep.rhs *= factor;
        sweep.factor = softness_[row] * factor;
        sweep.lambda = lambda_[row];
        sweep.lowerBound = lowerBound_[row];
        sweep.upperBound = upperBound_[row];
        sweep.coefficient = record.coefficient;
        sweep.dependentRow = record.dependentRow;
    }

    Sweep();

    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const SweepRow& sweep = sweepRows_[row];
        lambda_[row] = sweep.lambda;
        lowerBound_[row] = sweep.lowerBound;
        upperBound_[row] = sweep.upperBound;
    }
}

void ConstraintSolver::Sweep()
{
    // The hot loop of the engine. Writes through the body vectors may alias
    // nothing of the row as far as the compiler knows, so each row's fields
    // are read into locals before the first write.
    SweepRow* const rows = sweepRows_.data();
    SweepRow* const end = rows + rowCount_;
    for (std::uint32_t iteration = 0; iteration < iterations_; ++iteration) {
        for (SweepRow* row = rows; row != end; ++row) {
            const float* j = row->jacobian;
            float* const first = row->first;
            float* const second = row->second;
            const float lambda = row->lambda;
            float delta = row->rhs - lambda * row->factor;
            delta -= j[0] * first[0] + j[1] * first[1] + j[2] * first[2];
            delta -= j[3] * second[0] + j[4] * second[1] + j[5] * second[2];
            float lowerBound = row->lowerBound;
            float upperBound = row->upperBound;
            if (row->dependentRow >= 0) {
                upperBound = rows[row->dependentRow].lambda * row->coefficient;
                lowerBound = -upperBound;
                row->lowerBound = lowerBound;
                row->upperBound = upperBound;
            }
            const float value = lambda + delta;
            float newLambda = value;
            if (lowerBound > value) {
                delta = lowerBound - lambda;
                newLambda = lowerBound;
            } else if (value > upperBound) {
                delta = upperBound - lambda;
                newLambda = upperBound;
            }
            row->lambda = newLambda;
            ApplyToBodies(*row, delta);
        }
    }
}

void ConstraintSolver::Write(Core::File& file) const
{
    file.WriteUInt32(iterations_);
    file.WriteBool(warmStart_);
    file.WriteFloat(relaxation_);
}

void ConstraintSolver::Read(Core::File& file)
{
    std::uint32_t iterations = 0;
    bool warmStart = false;
    float relaxation = 0.0f;
    if (!file.ReadUInt32(iterations) || !file.ReadBool(warmStart) || !file.ReadFloat(relaxation))
        return;
    // The range the engine's accuracy setting keeps to.
    if (iterations < kMinimumIterations || iterations > kMaximumIterations || !IsFinite(relaxation)) {
        file.MarkFailed();
        return;
    }
    iterations_ = iterations;
    warmStart_ = warmStart;
    relaxation_ = relaxation;
}

} // namespace Physics2D
