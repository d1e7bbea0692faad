#include "physics/ConstraintSolver.h"

#include "core/File.h"
#include "physics/FiniteValues.h"
#include "physics/PhysicsEngine.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

namespace Physics2D {

// The sweep's helpers are always inlined: called out of line they cost as
// much again as the sweep itself.
#define KEL_SWEEP_INLINE [[gnu::always_inline]] inline

namespace {

// The arithmetic of one row in a float, or of four side by side in a
// register, written once: each lane does a row's operations in a row's order.
KEL_SWEEP_INLINE float Add(float a, float b) { return a + b; }
KEL_SWEEP_INLINE float Sub(float a, float b) { return a - b; }
KEL_SWEEP_INLINE float Mul(float a, float b) { return a * b; }

KEL_SWEEP_INLINE __m128 Add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
KEL_SWEEP_INLINE __m128 Sub(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
KEL_SWEEP_INLINE __m128 Mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
// Lane by lane: where the mask is set, a, else b.
KEL_SWEEP_INLINE __m128 Select(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// The row value clamped to its bounds: below the lower bound, else above the
// upper one (a NaN is neither), the value is the bound and the change takes
// it there. One row takes a branch: a predicted clamp lets the rows after it
// start before its value is known.
KEL_SWEEP_INLINE void Clamp(float lambda, float lowerBound, float upperBound, float value, float& delta, float& newLambda)
{
    newLambda = value;
    if (lowerBound > value) {
        delta = lowerBound - lambda;
        newLambda = lowerBound;
    } else if (value > upperBound) {
        delta = upperBound - lambda;
        newLambda = upperBound;
    }
}

KEL_SWEEP_INLINE void Clamp(__m128 lambda, __m128 lowerBound, __m128 upperBound, __m128 value, __m128& delta, __m128& newLambda)
{
    const __m128 below = _mm_cmpgt_ps(lowerBound, value);
    const __m128 above = _mm_andnot_ps(below, _mm_cmpgt_ps(value, upperBound));
    delta = Select(below, Sub(lowerBound, lambda), Select(above, Sub(upperBound, lambda), delta));
    newLambda = Select(below, lowerBound, Select(above, upperBound, value));
}

template <typename V>
KEL_SWEEP_INLINE V Dot(V j0, V j1, V j2, V x, V y, V angle)
{
    return Add(Add(Mul(j0, x), Mul(j1, y)), Mul(j2, angle));
}

// A projected Gauss-Seidel step: from the row value, its terms and the dot
// products with the two body vectors, the change to apply and the new value.
template <typename V>
KEL_SWEEP_INLINE void Relax(V lambda, V rhs, V factor, V lowerBound, V upperBound, V firstDot, V secondDot, V& delta, V& newLambda)
{
    delta = Sub(Sub(Sub(rhs, Mul(lambda, factor)), firstDot), secondDot);
    Clamp(lambda, lowerBound, upperBound, Add(lambda, delta), delta, newLambda);
}

} // namespace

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
    return true;
}

void ConstraintSolver::Prepare(std::uint32_t rowCount, std::uint32_t bodyCount)
{
    ReserveRows(rowCount);
    bodyCount_ = bodyCount;
    const std::size_t vectorFloats = (std::size_t{bodyCount} + rowCount + 1) * kVectorStride;
    if (bodyVectors_.size() < vectorFloats)
        bodyVectors_ = std::vector<float>(vectorFloats);
    if (rowCount != 0) {
        const std::size_t rows = rowCount;
        std::fill_n(jacobian_.begin(), rows * kJacobianWidth, 0.0f);
        for (std::vector<float>* array : {&bias_, &softness_, &lowerBound_, &upperBound_})
            std::fill_n(array->begin(), rows, 0.0f);
        std::fill_n(rowRecords_.begin(), rows, RowRecord{});
    }
    std::fill(bodyVectors_.begin(), bodyVectors_.end(), 0.0f);
}

RowViews ConstraintSolver::GetRowViews(std::uint32_t firstRow)
{
    const std::size_t row = firstRow;
    return {jacobian_.data() + row * kJacobianWidth, bias_.data() + row,       softness_.data() + row,
            lowerBound_.data() + row,                upperBound_.data() + row, rowRecords_.data() + row};
}

float ConstraintSolver::RightHandSide(std::uint32_t row, const RigidBody& a, const RigidBody& b,
                                      float inverseStep) const
{
    if (mode_ == 1)
        return inverseStep * bias_[row];
    const float* j = &jacobian_[std::size_t{row} * kJacobianWidth];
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
    return inverseStep * bias_[row] - jq;
}

std::uint32_t ConstraintSolver::VectorOf(const RigidBody& body, std::uint32_t scratch) const
{
    const MassProperties& mass = body.GetMassProperties();
    const float* const vectors = bodyVectors_.data();
    const float* const vector = body.GetSolverVector();
    const std::less<const float*> before;
    if ((mass.GetInverseMass() == 0.0f && mass.GetInverseInertia() == 0.0f) || before(vector, vectors)
        || !before(vector, vectors + std::size_t{bodyCount_} * kVectorStride))
        return scratch;
    return static_cast<std::uint32_t>(vector - vectors);
}

ConstraintSolver::SweepLane ConstraintSolver::LaneOf(std::uint32_t row)
{
    const std::uint32_t position = sweepPositions_[row];
    return {sweepGroups_[position / kLanes], position % kLanes, position};
}

KEL_SWEEP_INLINE void ConstraintSolver::ApplyToBodies(const float (&factors)[kJacobianWidth], float amount,
                                                      float* first, float* second)
{
    first[0] = Add(first[0], Mul(amount, factors[0]));
    first[1] = Add(first[1], Mul(amount, factors[1]));
    first[2] = Add(first[2], Mul(amount, factors[2]));
    second[0] = Add(second[0], Mul(amount, factors[3]));
    second[1] = Add(second[1], Mul(amount, factors[4]));
    second[2] = Add(second[2], Mul(amount, factors[5]));
}

namespace {

// Three factors for a body vector's x, y and angle, and a 0 that leaves its
// pad alone.
KEL_SWEEP_INLINE __m128 VectorPart(const float* values)
{
    return _mm_and_ps(_mm_loadu_ps(values), _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
}

// j0 * x + j1 * y + j2 * angle from their products in lanes 0 to 2, added in
// that order.
KEL_SWEEP_INLINE float Dot(__m128 products)
{
    const __m128 sum = _mm_add_ss(products, _mm_shuffle_ps(products, products, 1));
    return _mm_cvtss_f32(_mm_add_ss(sum, _mm_movehl_ps(products, products)));
}

} // namespace

KEL_SWEEP_INLINE void ConstraintSolver::SweepRow(const LoneRow& r, float* lambda, const float* values,
                                                 float* vectors)
{
    float* const firstVector = vectors + r.first;
    float* const secondVector = vectors + r.second;
    const __m128 first = _mm_loadu_ps(firstVector);
    float delta = 0.0f;
    const float bound = values[r.boundSource];
    // Lane 3 of the products is a pad's and is never added.
    Relax(*lambda, r.rhs, r.factor, bound * r.lowerScale, bound * r.upperScale,
          Dot(Mul(_mm_loadu_ps(r.jacobian), first)),
          Dot(Mul(_mm_loadu_ps(r.jacobian + 3), _mm_loadu_ps(secondVector))), delta, *lambda);
    const __m128 amount = _mm_set1_ps(delta);
    _mm_storeu_ps(firstVector, Add(first, Mul(amount, VectorPart(r.inverseMassJacobian))));
    // Read after the first is written: a row with one vector on both sides
    // adds both halves to it.
    _mm_storeu_ps(secondVector,
                  Add(_mm_loadu_ps(secondVector), Mul(amount, VectorPart(r.inverseMassJacobian + 3))));
}

void ConstraintSolver::Solve()
{
    if (rowCount_ == 0)
        return;
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    OrderSweepRows();

    // One pass over the rows: each row's lane is written whole while its
    // group is at hand (the groups are in sweep order, not in row order).
    float* const vectors = bodyVectors_.data();
    // The 1 after the values, which a row's own bounds scale.
    const std::uint32_t ownBounds = groupCount_ * kLanes;
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const SweepLane lane = LaneOf(row);
        SweepGroup& g = lane.group;
        const std::uint32_t l = lane.lane;
        const RowRecord& record = rowRecords_[row];
        const std::uint32_t scratch = (bodyCount_ + row) * kVectorStride;
        g.first[l] = VectorOf(*record.body1, scratch);
        g.second[l] = VectorOf(*record.body2, scratch);
        if (g.first[l] == g.second[l])
            groupPaths_[lane.position / kLanes].sharesVector = true;
        const MassProperties& massA = record.body1->GetMassProperties();
        const MassProperties& massB = record.body2->GetMassProperties();
        const float* j = &jacobian_[std::size_t{row} * kJacobianWidth];
        const float m[kJacobianWidth] = {
            massA.GetInverseMass() * j[0], massA.GetInverseMass() * j[1], massA.GetInverseInertia() * j[2],
            massB.GetInverseMass() * j[3], massB.GetInverseMass() * j[4], massB.GetInverseInertia() * j[5],
        };
        for (int k = 0; k < kJacobianWidth; ++k)
            g.inverseMassJacobian[k][l] = m[k];

        const float lambda = warmStart_ ? kWarmStartFactor * lambda_[row] : 0.0f;
        if (warmStart_)
            ApplyToBodies(m, lambda, vectors + g.first[l], vectors + g.second[l]);
        sweepValues_[lane.position] = lambda;

        const float softness = inverseStep * softness_[row];
        const float diagonal = j[0] * m[0] + j[1] * m[1] + j[2] * m[2] + j[3] * m[3] + j[4] * m[4] + j[5] * m[5]
                             + softness;
        const float factor = diagonal == 0.0f ? 0.0f : relaxation_ / diagonal;
        for (int k = 0; k < kJacobianWidth; ++k)
            g.jacobian[k][l] = j[k] * factor;
        g.rhs[l] = RightHandSide(row, *record.body1, *record.body2, inverseStep) * factor;
        g.factor[l] = softness * factor;
        if (record.dependentRow >= 0 && static_cast<std::uint32_t>(record.dependentRow) < rowCount_) {
            // -(value * coefficient) is value * -coefficient, bit for bit.
            g.boundSource[l] = sweepPositions_[static_cast<std::uint32_t>(record.dependentRow)];
            g.lowerScale[l] = -record.coefficient;
            g.upperScale[l] = record.coefficient;
        } else {
            g.boundSource[l] = ownBounds;
            g.lowerScale[l] = lowerBound_[row];
            g.upperScale[l] = upperBound_[row];
        }
    }

    PackLoneRows();
    Sweep();

    for (std::uint32_t row = 0; row < rowCount_; ++row)
        lambda_[row] = sweepValues_[sweepPositions_[row]];
}

void ConstraintSolver::OrderSweepRows()
{
    // A row's level is one more than that of the latest earlier row it
    // conflicts with: one sharing a moving body's vector, or the row whose
    // value bounds it. Rows of one level touch nothing in common, so sweeping
    // level by level, the rows of a level side by side, does every body's and
    // every value's arithmetic in the same order as sweeping the rows in
    // turn, bit for bit.
    sweepPositions_.resize(rowCount_);
    rowLevels_.resize(rowCount_);
    bodyLevels_.assign(bodyCount_, 0);
    // The level slot of a body's vector; none for a row's own scratch.
    const std::uint32_t scratch = bodyCount_ * kVectorStride;
    const auto slot = [&](const RigidBody& body) -> std::uint32_t* {
        const std::uint32_t vector = VectorOf(body, scratch);
        return vector < scratch ? &bodyLevels_[vector / kVectorStride] : nullptr;
    };
    std::uint32_t levelCount = 0;
    bool ordered = true;
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const RowRecord& record = rowRecords_[row];
        std::uint32_t* const first = slot(*record.body1);
        std::uint32_t* const second = slot(*record.body2);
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
        // A level of its own for every row.
        levelCount = rowCount_;
        for (std::uint32_t row = 0; row < rowCount_; ++row)
            rowLevels_[row] = row;
    }
    // Rows by level, each level's in their turns. A level of more rows than
    // are swept one by one takes whole groups of its own, side by side; the
    // narrow levels between such levels follow one another in shared groups,
    // swept one by one in turn, which keeps their order.
    levelStarts_.assign(levelCount, 0);
    levelWide_.resize(levelCount);
    for (std::uint32_t row = 0; row < rowCount_; ++row)
        ++levelStarts_[rowLevels_[row]];
    const auto wholeGroups = [](std::uint32_t lanes) { return (lanes + kLanes - 1) / kLanes * kLanes; };
    std::uint32_t next = 0;
    for (std::uint32_t level = 0; level < levelCount; ++level) {
        const std::uint32_t count = levelStarts_[level];
        const bool wide = count > kRowsOneByOne;
        levelWide_[level] = wide;
        levelStarts_[level] = wide ? wholeGroups(next) : next;
        next = wide ? wholeGroups(levelStarts_[level] + count) : levelStarts_[level] + count;
    }
    groupCount_ = wholeGroups(next) / kLanes;
    const std::uint32_t positions = groupCount_ * kLanes;
    if (sweepGroups_.size() < groupCount_)
        sweepGroups_.resize(groupCount_);
    sweepValues_.assign(std::size_t{positions} + 1, 0.0f);
    sweepValues_[positions] = 1.0f;
    groupPaths_.assign(groupCount_, GroupPath{0, false, false});
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        sweepPositions_[row] = levelStarts_[rowLevels_[row]]++;
        GroupPath& path = groupPaths_[sweepPositions_[row] / kLanes];
        ++path.rows;
        path.sideBySide = levelWide_[rowLevels_[row]] != 0 && path.rows > kRowsOneByOne;
    }
    std::fill(bodyVectors_.begin() + scratch, bodyVectors_.end(), 0.0f);
    const std::uint32_t inert = scratch + rowCount_ * kVectorStride;
    for (std::uint32_t i = 0; i < groupCount_; ++i) {
        if (groupPaths_[i].rows == kLanes)
            continue;
        SweepGroup& g = sweepGroups_[i];
        g = SweepGroup{};
        for (std::uint32_t l = 0; l < kLanes; ++l) {
            g.boundSource[l] = positions;
            g.first[l] = inert;
            g.second[l] = inert;
        }
    }
}

void ConstraintSolver::PackLoneRows()
{
    static_assert(sizeof(LoneRow) * kLanes == sizeof(SweepGroup));
    for (std::uint32_t i = 0; i < groupCount_; ++i) {
        if (groupPaths_[i].sideBySide)
            continue;
        SweepGroup& g = sweepGroups_[i];
        LoneRow rows[kLanes];
        for (std::uint32_t l = 0; l < kLanes; ++l) {
            LoneRow& row = rows[l];
            for (int k = 0; k < kJacobianWidth; ++k) {
                row.jacobian[k] = g.jacobian[k][l];
                row.inverseMassJacobian[k] = g.inverseMassJacobian[k][l];
            }
            row.rhs = g.rhs[l];
            row.factor = g.factor[l];
            row.lowerScale = g.lowerScale[l];
            row.upperScale = g.upperScale[l];
            row.boundSource = g.boundSource[l];
            row.first = g.first[l];
            row.second = g.second[l];
        }
        std::memcpy(&g, rows, sizeof g);
    }
}

namespace {

KEL_SWEEP_INLINE __m128 Gather(const float* values, const std::uint32_t (&sources)[4])
{
    return _mm_set_ps(values[sources[3]], values[sources[2]], values[sources[1]], values[sources[0]]);
}

// The x, y and angle of four body vectors, one register each, and their pads.
struct Vectors
{
    __m128 x, y, angle, pad;
};

KEL_SWEEP_INLINE Vectors Load(const float* vectors, const std::uint32_t (&bodies)[4])
{
    Vectors v{_mm_loadu_ps(vectors + bodies[0]), _mm_loadu_ps(vectors + bodies[1]), _mm_loadu_ps(vectors + bodies[2]),
              _mm_loadu_ps(vectors + bodies[3])};
    _MM_TRANSPOSE4_PS(v.x, v.y, v.angle, v.pad);
    return v;
}

KEL_SWEEP_INLINE __m128 Dot(const Vectors& v, const float (*jacobian)[4])
{
    return Dot(_mm_load_ps(jacobian[0]), _mm_load_ps(jacobian[1]), _mm_load_ps(jacobian[2]), v.x, v.y, v.angle);
}

// The vectors plus amount times the factors, written back.
KEL_SWEEP_INLINE void Add(Vectors v, __m128 amount, const float (*factors)[4], float* vectors, const std::uint32_t (&bodies)[4])
{
    v.x = Add(v.x, Mul(amount, _mm_load_ps(factors[0])));
    v.y = Add(v.y, Mul(amount, _mm_load_ps(factors[1])));
    v.angle = Add(v.angle, Mul(amount, _mm_load_ps(factors[2])));
    _MM_TRANSPOSE4_PS(v.x, v.y, v.angle, v.pad);
    _mm_storeu_ps(vectors + bodies[0], v.x);
    _mm_storeu_ps(vectors + bodies[1], v.y);
    _mm_storeu_ps(vectors + bodies[2], v.angle);
    _mm_storeu_ps(vectors + bodies[3], v.pad);
}

} // namespace

void ConstraintSolver::Sweep()
{
    // The hot loop of the engine: each lane does its row's arithmetic in the
    // order a row alone does, so the bits are those of a row-by-row sweep.
    // Groups that outgrow the cache come from memory faster when asked for
    // a dozen groups ahead: the hardware alone fetches them too late.
    constexpr std::size_t kPrefetchBytes = 12 * sizeof(SweepGroup);
    constexpr std::size_t kCacheLine = 64;
    static_assert(kLanes == 4 && kVectorStride == 4 && sizeof(SweepGroup) == 19 * 16);
    const SweepGroup* const groups = sweepGroups_.data();
    const SweepGroup* const end = groups + groupCount_;
    float* const values = sweepValues_.data();
    float* const vectors = bodyVectors_.data();
    const GroupPath* const paths = groupPaths_.data();
    for (std::uint32_t iteration = 0; iteration < iterations_; ++iteration) {
        float* lambdas = values;
        const GroupPath* path = paths;
        for (const SweepGroup* g = groups; g != end; ++g, lambdas += kLanes, ++path) {
            // An address, not a pointer: a prefetch never faults, and may
            // reach past the last group.
            const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(g) + kPrefetchBytes;
            for (std::size_t offset = 0; offset < sizeof(SweepGroup); offset += kCacheLine)
                _mm_prefetch(reinterpret_cast<const char*>(ahead + offset), _MM_HINT_T0);
            if (!path->sideBySide) {
                // Read once: a write to a vector may, for all the compiler
                // knows, change the path.
                const std::uint32_t rows = path->rows;
                const LoneRow* const lone = std::launder(reinterpret_cast<const LoneRow*>(g));
                for (std::uint32_t lane = 0; lane < rows; ++lane)
                    SweepRow(lone[lane], lambdas + lane, values, vectors);
                continue;
            }
            const Vectors first = Load(vectors, g->first);
            Vectors second = Load(vectors, g->second);
            const __m128 lambda = _mm_loadu_ps(lambdas);
            __m128 delta;
            __m128 newLambda;
            const __m128 bound = Gather(values, g->boundSource);
            Relax(lambda, _mm_load_ps(g->rhs), _mm_load_ps(g->factor), Mul(bound, _mm_load_ps(g->lowerScale)),
                  Mul(bound, _mm_load_ps(g->upperScale)), Dot(first, g->jacobian),
                  Dot(second, g->jacobian + 3), delta, newLambda);
            _mm_storeu_ps(lambdas, newLambda);
            Add(first, delta, g->inverseMassJacobian, vectors, g->first);
            if (path->sharesVector)
                second = Load(vectors, g->second);
            Add(second, delta, g->inverseMassJacobian + 3, vectors, g->second);
        }
    }
}

void ConstraintSolver::Write(Core::File& file) const
{
    file.WriteUInt32(iterations_);
    file.WriteBool(warmStart_);
    file.WriteFloat(relaxation_);
}

void ConstraintSolver::WriteWarmStartValues(Core::File& file) const
{
    file.WriteUInt32(rowCapacity_);
    for (std::uint32_t row = 0; row < rowCapacity_; ++row)
        file.WriteFloat(lambda_[row]);
}

bool ConstraintSolver::ReadWarmStartValues(Core::File& file, std::vector<float>& values)
{
    std::uint32_t count = 0;
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 4))
        return false;
    values.resize(count);
    for (float& value : values)
        file.ReadFloat(value);
    return !file.HasFailed();
}

void ConstraintSolver::SetWarmStartValues(std::vector<float> values)
{
    rowCapacity_ = 0;
    ReserveRows(static_cast<std::uint32_t>(values.size()));
    rowCount_ = 0;
    lambda_ = std::move(values);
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

#undef KEL_SWEEP_INLINE
