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
            sweepRows_[sweepPositions_[row]].rhs = inverseStep * bias_[row];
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
        sweepRows_[sweepPositions_[row]].rhs = inverseStep * bias_[row] - jq;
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
    OrderSweepRows();
    ComputeRightHandSides();

    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        SweepRow& sweep = sweepRows_[sweepPositions_[row]];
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
            ApplyToBodies(sweepRows_[sweepPositions_[row]], lambda_[row]);
        } else {
            lambda_[row] = 0.0f;
        }
    }

    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        SweepRow& sweep = sweepRows_[sweepPositions_[row]];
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
        if (record.dependentRow >= 0 && static_cast<std::uint32_t>(record.dependentRow) < rowCount_) {
            // -(value * coefficient) is value * -coefficient, bit for bit.
            const float& value = sweepRows_[sweepPositions_[static_cast<std::uint32_t>(record.dependentRow)]].lambda;
            sweep.lowerSource = &value;
            sweep.upperSource = &value;
            sweep.lowerScale = -record.coefficient;
            sweep.upperScale = record.coefficient;
        } else {
            sweep.lowerSource = &sweep.lowerBound;
            sweep.upperSource = &sweep.upperBound;
            sweep.lowerScale = 1.0f;
            sweep.upperScale = 1.0f;
        }
    }

    Sweep();

    for (std::uint32_t row = 0; row < rowCount_; ++row)
        lambda_[row] = sweepRows_[sweepPositions_[row]].lambda;
}

void ConstraintSolver::OrderSweepRows()
{
    // A row's level is one more than that of the latest earlier row it
    // conflicts with: one sharing a moving body's vector, or the row whose
    // value bounds it. Rows of one level touch nothing in common, so sweeping
    // level by level does every body's and every value's arithmetic in the
    // same order as sweeping the rows in turn, bit for bit, while the rows of
    // a level need not wait for one another.
    sweepPositions_.resize(rowCount_);
    rowLevels_.resize(rowCount_);
    bodyLevels_.assign(bodyCount_, 0);
    const float* const vectors = bodyVectors_.data();
    // The level slot of a body's vector; none for an immovable body, whose
    // rows each keep their own. False for a vector outside the solver's.
    const auto slot = [&](const RigidBody& body, std::uint32_t*& level) {
        level = nullptr;
        const float* vector = VectorOf(body, nullptr);
        if (!vector)
            return true;
        if (vector < vectors || vector >= vectors + std::size_t{bodyCount_} * 3)
            return false;
        level = &bodyLevels_[static_cast<std::size_t>(vector - vectors) / 3];
        return true;
    };
    std::uint32_t levelCount = 0;
    bool ordered = true;
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const RowRecord& record = rowRecords_[row];
        std::uint32_t* first = nullptr;
        std::uint32_t* second = nullptr;
        ordered = slot(*record.body1, first) && slot(*record.body2, second);
        if (!ordered)
            break;
        std::uint32_t level = std::max(first ? *first : 0, second ? *second : 0);
        const std::int32_t dependent = record.dependentRow;
        if (dependent >= 0 && static_cast<std::uint32_t>(dependent) < rowCount_) {
            // A row read before it is written in the same sweep would have to
            // stay ahead of it: then all rows keep their turns.
            if (static_cast<std::uint32_t>(dependent) >= row) {
                ordered = false;
                break;
            }
            level = std::max(level, rowLevels_[static_cast<std::uint32_t>(dependent)] + 1);
        }
        rowLevels_[row] = level;
        for (std::uint32_t* conflict : {first, second}) {
            if (conflict)
                *conflict = level + 1;
        }
        levelCount = std::max(levelCount, level + 1);
    }
    if (!ordered) {
        for (std::uint32_t row = 0; row < rowCount_; ++row)
            sweepPositions_[row] = row;
        return;
    }
    // Rows by level, each level's in their turns.
    levelStarts_.assign(std::size_t{levelCount} + 1, 0);
    for (std::uint32_t row = 0; row < rowCount_; ++row)
        ++levelStarts_[rowLevels_[row] + 1];
    for (std::uint32_t level = 0; level < levelCount; ++level)
        levelStarts_[level + 1] += levelStarts_[level];
    for (std::uint32_t row = 0; row < rowCount_; ++row)
        sweepPositions_[row] = levelStarts_[rowLevels_[row]]++;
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
            const float lowerBound = *row->lowerSource * row->lowerScale;
            const float upperBound = *row->upperSource * row->upperScale;
            float delta = row->rhs - lambda * row->factor;
            delta -= j[0] * first[0] + j[1] * first[1] + j[2] * first[2];
            delta -= j[3] * second[0] + j[4] * second[1] + j[5] * second[2];
            // A branch rather than a select: a predicted clamp lets the next
            // row start before this one's value is known.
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
