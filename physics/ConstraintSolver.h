#pragma once

#include "physics/PhysicsConstants.h"
#include "physics/RigidBody.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Physics2D {

// Jacobian components per row: first-body linear x, linear y, angular, then the
// same three for the second body.
inline constexpr int kJacobianWidth = 6;

// The bodies of one row and, for a row bounded by another (friction by its
// normal row), that row and the coefficient of the bound. The bodies are the
// row's constraint's, which holds them through the solve: counting references
// here would write to every body twice per row.
struct RowRecord
{
    RigidBody* body1 = nullptr;
    RigidBody* body2 = nullptr;
    std::int32_t dependentRow = -1;
    float coefficient = 0.0f;
};

// Where a constraint writes its rows: the solver's arrays from its first row on.
struct RowViews
{
    float* jacobian = nullptr;
    float* bias = nullptr;
    float* softness = nullptr;
    float* lowerBound = nullptr;
    float* upperBound = nullptr;
    RowRecord* records = nullptr;
};

// Projected Gauss-Seidel over scalar constraint rows with bounds, softness,
// relaxation and friction rows bounded by another row. The result is one
// (x, y, angle) vector per body: an acceleration in ordinary mode, a position
// change per squared step in post-collision mode.
class ConstraintSolver
{
public:
    ConstraintSolver() = default;
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    // 0 ordinary, 1 post-collision; also sets the engine's class-wide flag that
    // contacts read.
    void SetMode(std::uint8_t mode);
    std::uint8_t GetMode() const { return mode_; }
    void SetIterations(std::uint32_t iterations) { iterations_ = iterations; }
    std::uint32_t GetIterations() const { return iterations_; }
    void SetWarmStart(bool warmStart) { warmStart_ = warmStart; }
    bool GetWarmStart() const { return warmStart_; }
    // NaN and infinities are ignored, as the stream refuses them.
    void SetRelaxation(float relaxation);
    float GetRelaxation() const { return relaxation_; }

    // Sets the row count; true when the arrays had to be replaced, which they
    // are by ones of exactly that many rows.
    bool ReserveRows(std::uint32_t rowCount);
    // Readies the arrays for a solve: the rows cleared, lambda kept unless the
    // arrays were replaced, every body vector zeroed.
    void Prepare(std::uint32_t rowCount, std::uint32_t bodyCount);
    void Solve();

    std::uint32_t GetRowCount() const { return rowCount_; }
    std::uint32_t GetRowCapacity() const { return rowCapacity_; }
    std::uint32_t GetBodyCount() const { return bodyCount_; }
    RowViews GetRowViews(std::uint32_t firstRow);
    RowRecord& GetRowRecord(std::uint32_t row) { return rowRecords_[row]; }
    float GetLambda(std::uint32_t row) const { return lambda_[row]; }
    // A body's vector; the sweeps read and write kVectorStride floats at it.
    float* GetBodyVector(std::uint32_t body) { return &bodyVectors_[std::size_t{kVectorStride} * body]; }

    // iterations (u32), warm start (byte), relaxation (float).
    void Write(Core::File& file) const;
    // What the next solve starts from besides its rows: the row capacity
    // (u32; a larger solve starts its values from 0) and the value each of
    // those rows ended the last solve with (a float each), which a
    // warm-started solve begins with.
    void WriteWarmStartValues(Core::File& file) const;
    // False, the file failed, when the count cannot be there.
    static bool ReadWarmStartValues(Core::File& file, std::vector<float>& values);
    // The row capacity becomes the number of values.
    void SetWarmStartValues(std::vector<float> values);
    // Iterations outside [kMinimumIterations, kMaximumIterations] or a NaN or
    // infinite relaxation fail the file; nothing changes then.
    void Read(Core::File& file);

private:
    // Rows swept side by side in one vector register.
    static constexpr std::uint32_t kLanes = 4;
    // Up to this many rows of a level, a chain of rows each waiting for the
    // last (the car's) is faster one by one.
    static constexpr std::uint32_t kRowsOneByOne = 3;
    // Floats per body vector: (x, y, angle) and a pad, so that a vector is
    // read and written whole.
    static constexpr std::uint32_t kVectorStride = 4;

    // What the sweeps read of kLanes rows of one level, field by field, so
    // that a sweep takes the rows a group at a time without a branch: the
    // scaled Jacobian, the inverse-mass Jacobian, the scaled right-hand side,
    // softness times the factor, the bounds and the two body vectors. Both
    // bounds are one value of sweepValues_ times a scale each: for a row
    // bounded by another, that row's value times minus and plus the
    // coefficient; for any other row the 1 after the values times the row's
    // own bounds (bit for bit the bounds). The body vectors are offsets into
    // bodyVectors_. A lane without a row (a level's count rounded up) changes
    // nothing but a scratch vector. Packed without padding: the sweeps stream
    // the groups from memory when they outgrow the cache.
    struct alignas(16) SweepGroup
    {
        float jacobian[kJacobianWidth][kLanes];
        float inverseMassJacobian[kJacobianWidth][kLanes];
        float rhs[kLanes];
        float factor[kLanes];
        float lowerScale[kLanes];
        float upperScale[kLanes];
        std::uint32_t boundSource[kLanes];
        std::uint32_t first[kLanes];
        std::uint32_t second[kLanes];
    };

    // A group swept one row at a time holds its rows one after another
    // instead, each row's fields together: a row then reads and writes a
    // body's (x, y, angle) with one load and one store. Exactly as large as a
    // group; read where a group was written, so it may alias one.
    struct [[gnu::may_alias]] LoneRow
    {
        float jacobian[kJacobianWidth];
        float inverseMassJacobian[kJacobianWidth];
        float rhs;
        float factor;
        float lowerScale;
        float upperScale;
        std::uint32_t boundSource;
        std::uint32_t first;
        std::uint32_t second;
    };

    // A row's place among the groups: its position counts lanes from the
    // first group's first.
    struct SweepLane
    {
        SweepGroup& group;
        std::uint32_t lane;
        std::uint32_t position;
    };

    // A row's right-hand side before the relaxation factor: the bias per step,
    // less in ordinary mode the Jacobian times the bodies' unconstrained
    // velocity changes per step.
    float RightHandSide(std::uint32_t row, const RigidBody& a, const RigidBody& b, float inverseStep) const;
    // Where a row reads and writes a body's vector, as an offset into
    // bodyVectors_: the row's own scratch for a body that nothing moves, or
    // whose vector is not one the solver handed out.
    std::uint32_t VectorOf(const RigidBody& body, std::uint32_t scratch) const;
    // Adds amount times a row's inverse-mass Jacobian to its vectors, one
    // half after the other: a row with one body on both sides adds both.
    static void ApplyToBodies(const float (&factors)[kJacobianWidth], float amount, float* first, float* second);
    // Rewrites the groups swept one row at a time as LoneRows.
    void PackLoneRows();
    // The sweep of one row on its own.
    static void SweepRow(const LoneRow& row, float* lambda, const float* values, float* vectors);
    SweepLane LaneOf(std::uint32_t row);
    // Where each row stands in the sweeps (sweepPositions_), and the groups
    // readied for them: every group with a lane without a row made inert,
    // the full ones left for the rows to write whole.
    void OrderSweepRows();
    // The projected Gauss-Seidel sweeps over the groups.
    void Sweep();

    std::uint32_t iterations_ = kDefaultIterations;
    bool warmStart_ = false;
    float relaxation_ = 1.0f;
    std::vector<float> jacobian_;
    std::uint32_t rowCount_ = 0;
    std::uint32_t rowCapacity_ = 0;
    std::vector<RowRecord> rowRecords_;
    std::vector<float> bias_;
    std::vector<float> softness_;
    std::vector<float> lowerBound_;
    std::vector<float> upperBound_;
    std::vector<float> lambda_;
    // kVectorStride floats per body, then as many per row: where a row writes
    // the side of an immovable body. Its updates are 0 unless the row is
    // poisoned by a NaN: that body's vector is shared by every row against it
    // and must stay 0. Then one more, for the lanes without a row.
    std::vector<float> bodyVectors_;
    std::uint32_t bodyCount_ = 0;
    std::uint8_t mode_ = 0;
    // The working rows of a solve, in the order the sweeps take them.
    std::vector<SweepGroup> sweepGroups_;
    std::uint32_t groupCount_ = 0;
    // By position: the row values, then a 1 that the rows' own bounds scale.
    std::vector<float> sweepValues_;
    // How each group is swept: side by side when it holds a wide level's
    // rows, else its rows one by one (a row on its own would wait for the
    // lanes of four); then, when some lane has one vector on both sides, its
    // second half is read after the first is written, as a row alone would.
    struct GroupPath
    {
        std::uint8_t rows;
        bool sharesVector;
        bool sideBySide;
    };
    std::vector<GroupPath> groupPaths_;
    // Row r's place among the lanes of sweepGroups_, and the working lists
    // that order them.
    std::vector<std::uint32_t> sweepPositions_;
    std::vector<std::uint32_t> rowLevels_;
    std::vector<std::uint32_t> bodyLevels_;
    std::vector<std::uint32_t> levelStarts_;
    // Whether a level has more rows than are swept one by one.
    std::vector<std::uint8_t> levelWide_;
};

} // namespace Physics2D
