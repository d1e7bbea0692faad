#include "physics/ConstraintSolver.h"

#include "core/File.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>

namespace Physics2D {

namespace {

// The sum of a Jacobian half (three components) times a body vector.
float DotHalf(const float* jacobian, const float* vector)
{
    return jacobian[0] * vector[0] + jacobian[1] * vector[1] + jacobian[2] * vector[2];
}

} // namespace

void ConstraintSolver::SetMode(std::uint8_t mode)
{
    mode_ = mode;
    PhysicsEngine::SetSolverModeFlag(mode);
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
    inverseMassJacobian_ = std::vector<float>(rows * kJacobianWidth);
    rowRecords_ = std::vector<RowRecord>(rows);
    for (std::vector<float>* array : {&bias_, &softness_, &factor_, &rhs_, &lowerBound_, &upperBound_, &lambda_})
        *array = std::vector<float>(rows);
    rowVectors_ = std::vector<float*>(rows * 2);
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
        std::fill_n(inverseMassJacobian_.begin(), rows * kJacobianWidth, 0.0f);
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
            rhs_[row] = inverseStep * bias_[row];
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
        rhs_[row] = inverseStep * bias_[row] - jq;
    }
}

void ConstraintSolver::ApplyToBodies(std::uint32_t row, float amount)
{
    const float* m = &inverseMassJacobian_[std::size_t{row} * kJacobianWidth];
    float* first = rowVectors_[2 * std::size_t{row}];
    float* second = rowVectors_[2 * std::size_t{row} + 1];
    first[0] += amount * m[0];
    first[1] += amount * m[1];
    first[2] += amount * m[2];
    second[0] += amount * m[3];
    second[1] += amount * m[4];
    second[2] += amount * m[5];
}

void ConstraintSolver::Solve()
{
    if (rowCount_ == 0)
        return;
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    ComputeRightHandSides();

    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const std::size_t first = std::size_t{row} * kJacobianWidth;
        const RowRecord& record = rowRecords_[row];
        rowVectors_[2 * std::size_t{row}] = record.body1->GetSolverVector();
        rowVectors_[2 * std::size_t{row} + 1] = record.body2->GetSolverVector();
        softness_[row] = inverseStep * softness_[row];
        const MassProperties& massA = record.body1->GetMassProperties();
        const MassProperties& massB = record.body2->GetMassProperties();
        const float* j = &jacobian_[first];
        float* m = &inverseMassJacobian_[first];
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
            ApplyToBodies(row, lambda_[row]);
        } else {
            lambda_[row] = 0.0f;
        }
    }

    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const std::size_t first = std::size_t{row} * kJacobianWidth;
        float* j = &jacobian_[first];
        const float* m = &inverseMassJacobian_[first];
        const float diagonal = j[0] * m[0] + j[1] * m[1] + j[2] * m[2] + j[3] * m[3] + j[4] * m[4] + j[5] * m[5]
                             + softness_[row];
        const float factor = diagonal == 0.0f ? 0.0f : relaxation_ / diagonal;
        for (int k = 0; k < kJacobianWidth; ++k)
            j[k] *= factor;
        rhs_[row] *= factor;
        factor_[row] = softness_[row] * factor;
    }

    for (std::uint32_t iteration = 0; iteration < iterations_; ++iteration) {
        for (std::uint32_t row = 0; row < rowCount_; ++row) {
            const float* j = &jacobian_[std::size_t{row} * kJacobianWidth];
            const float* first = rowVectors_[2 * std::size_t{row}];
            const float* second = rowVectors_[2 * std::size_t{row} + 1];
            float delta = rhs_[row] - lambda_[row] * factor_[row];
            delta -= DotHalf(j, first);
            delta -= DotHalf(j + 3, second);
            const std::int32_t dependent = rowRecords_[row].dependentRow;
            if (dependent >= 0) {
                upperBound_[row] = lambda_[static_cast<std::size_t>(dependent)] * rowRecords_[row].coefficient;
                lowerBound_[row] = -upperBound_[row];
            }
            const float value = lambda_[row] + delta;
            if (lowerBound_[row] > value) {
                delta = lowerBound_[row] - lambda_[row];
                lambda_[row] = lowerBound_[row];
            } else if (value > upperBound_[row]) {
                delta = upperBound_[row] - lambda_[row];
                lambda_[row] = upperBound_[row];
            } else {
                lambda_[row] = value;
            }
            ApplyToBodies(row, delta);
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
    if (iterations > kMaximumIterations) {
        file.MarkFailed();
        return;
    }
    iterations_ = iterations;
    warmStart_ = warmStart;
    relaxation_ = relaxation;
}

} // namespace Physics2D
