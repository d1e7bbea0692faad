/*
 * Checks a constraint solver through rows written straight into its arrays, as a joint would write
 * them. Load sizes the solver with Prepare, fills each row's 6-float Jacobian (three floats per
 * body), bias, bounds, softness and dependency through RowViews, then points each body at a vector
 * the solver handed out. Solve sweeps the rows, and the tests read each row's lambda and the body
 * vectors. The expected numbers follow from the 0.02 step: bias 2 on a diagonal of 1 gives λ = 2 /
 * 0.02 = 100. Cases cover bounds, friction rows bounded by a normal row, softness, relaxation,
 * warm start, the ordinary mode and the independence of rows of separate bodies.
 */
#include "PhysicsTest.h"

#include <limits>
#include <utility>
#include <vector>

namespace {

using Physics2D::ConstraintSolver;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;
using Physics2D::RowViews;

using PhysicsTesting::kInfinity;

// dependentRow −1 means the bounds are used as given. Otherwise they are scaled by coefficient ×
// that row's lambda. In the friction case, ±1 × 0.5 × 100 = ±50 clamps a row whose bias 5 alone
// would ask 250.
struct TestRow
{
    float jacobian[6];
    float bias;
    float lower;
    float upper;
    float softness = 0.0f;
    std::int32_t dependentRow = -1;
    float coefficient = 0.0f;
};

// A body of inverse mass and inertia 1 against an immovable one, rows written
// straight into a solver as a joint would.
class ConstraintSolverTest : public PhysicsTesting::PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        SetStep(0.02f);
        solver_.SetMode(1);
    }

    void Load(const std::vector<TestRow>& rows)
    {
        const auto count = static_cast<std::uint32_t>(rows.size());
        // Two body vectors: 0 for body_ and 1 for ground_.
        solver_.Prepare(count, 2);
        const RowViews views = solver_.GetRowViews(0);
        for (std::uint32_t i = 0; i < count; ++i) {
            const TestRow& row = rows[i];
            std::copy(row.jacobian, row.jacobian + 6, views.jacobian + 6 * i);
            views.bias[i] = row.bias;
            views.lowerBound[i] = row.lower;
            views.upperBound[i] = row.upper;
            views.softness[i] = row.softness;
            views.records[i].body1 = body_.Get();
            // The ground has zero inverse mass, so its vector never moves, as the one-row test
            // checks.
            views.records[i].body2 = ground_.Get();
            views.records[i].dependentRow = row.dependentRow;
            views.records[i].coefficient = row.coefficient;
        }
        // Taken after Prepare, from the solver's own storage. A vector from anywhere else is
        // ignored, as the test after next shows.
        body_->SetSolverVector(solver_.GetBodyVector(0));
        ground_->SetSolverVector(solver_.GetBodyVector(1));
    }
    std::vector<float> BodyVector() const
    {
        const float* v = body_->GetSolverVector();
        return {v[0], v[1], v[2]};
    }

    ConstraintSolver solver_;
    Core::SmartPointer<RigidBody> body_{
        new RigidBody(MassProperties(1.0f, 1.0f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr)};
    Core::SmartPointer<RigidBody> ground_{
        new RigidBody(MassProperties(0.0f, 0.0f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr)};
};

const TestRow kPushRight{{1, 0, 0, -1, 0, 0}, 2.0f, -kInfinity, kInfinity};

TEST_F(ConstraintSolverTest, NoRowsChangeNothing)
{
    Load({});
    solver_.Solve();
    EXPECT_EQ(BodyVector(), (std::vector<float>{0, 0, 0}));
}

TEST_F(ConstraintSolverTest, OneRowConvergesInOneSweep)
{
    solver_.SetIterations(1);
    Load({kPushRight});
    solver_.Solve();
    // With one row, one sweep already gives the exact 100, and 75 sweeps give the same bits.
    EXPECT_EQ(solver_.GetLambda(0), 100.0f);
    EXPECT_EQ(BodyVector(), (std::vector<float>{100, 0, 0}));
    EXPECT_EQ(ground_->GetSolverVector()[0], 0.0f);
    solver_.SetIterations(75);
    Load({kPushRight});
    solver_.Solve();
    EXPECT_EQ(solver_.GetLambda(0), 100.0f);
    EXPECT_EQ(BodyVector(), (std::vector<float>{100, 0, 0}));
}

TEST_F(ConstraintSolverTest, AVectorTheSolverDidNotHandOutIsNeitherReadNorWritten)
{
    // The sweeps move whole four-float vectors: one from elsewhere, three
    // floats long, would be overrun. The row takes that side for immovable.
    solver_.SetIterations(1);
    Load({kPushRight});
    float elsewhere[3] = {7.0f, 8.0f, 9.0f};
    body_->SetSolverVector(elsewhere);
    solver_.Solve();
    EXPECT_EQ(std::vector<float>(elsewhere, elsewhere + 3), (std::vector<float>{7, 8, 9}));
    // Cleared so the body does not keep a pointer to this local array after the test.
    body_->SetSolverVector(nullptr);
}

TEST_F(ConstraintSolverTest, BoundsAndDependentRowsClampTheValues)
{
    struct Case
    {
        const char* name;
        std::vector<TestRow> rows;
        std::vector<float> lambdas;
    };
    // The expected values are: bias −2 asks −100 and a lower bound of 0 clamps it to 0; the cap of
    // 30 stops 100 at 30. A friction row gets ±0.5 × 0 = 0 when its normal row is 0, and ±0.5 ×
    // 100 = 50 when the normal row is 100.
    const Case cases[] = {
        // Prepare leaves [0, 0]: a row that gets no bounds never acts.
        {"unbounded by its joint", {{{1, 0, 0, -1, 0, 0}, 2.0f, 0.0f, 0.0f}}, {0.0f}},
        {"push-only row pulled", {{{1, 0, 0, -1, 0, 0}, -2.0f, 0.0f, kInfinity}}, {0.0f}},
        {"capped row", {{{1, 0, 0, -1, 0, 0}, 2.0f, -kInfinity, 30.0f}}, {30.0f}},
        {"friction of a normal row at 0",
         {{{1, 0, 0, -1, 0, 0}, -2.0f, 0.0f, kInfinity}, {{0, 1, 0, 0, -1, 0}, 5.0f, -1.0f, 1.0f, 0.0f, 0, 0.5f}},
         {0.0f, 0.0f}},
        {"friction bounded by its normal row",
         {{{1, 0, 0, -1, 0, 0}, 2.0f, 0.0f, kInfinity}, {{0, 1, 0, 0, -1, 0}, 5.0f, -1.0f, 1.0f, 0.0f, 0, 0.5f}},
         {100.0f, 50.0f}},
    };
    for (const Case& c : cases) {
        Load(c.rows);
        solver_.Solve();
        for (std::size_t i = 0; i < c.lambdas.size(); ++i)
            EXPECT_EQ(solver_.GetLambda(static_cast<std::uint32_t>(i)), c.lambdas[i]) << c.name << " row " << i;
    }
}

TEST_F(ConstraintSolverTest, SoftnessAndRelaxationScaleTheFirstSweep)
{
    solver_.SetIterations(1);
    solver_.SetRelaxation(0.5f);
    Load({kPushRight});
    solver_.Solve();
    // Relaxation 0.5 halves the single sweep: 100 becomes 50.
    EXPECT_EQ(solver_.GetLambda(0), 50.0f);
    // A softness of 0.02 adds 50 x 0.02 = 1 to the diagonal of 1.
    solver_.SetRelaxation(1.0f);
    solver_.SetIterations(200);
    TestRow soft = kPushRight;
    soft.softness = 0.02f;
    Load({soft});
    solver_.Solve();
    // The doubled diagonal of 2 halves the answer to 50. 200 sweeps let it converge to within
    // float tolerance rather than to exact bits.
    EXPECT_FLOAT_EQ(solver_.GetLambda(0), 50.0f);
}

TEST_F(ConstraintSolverTest, OrdinaryModeCountsVelocitiesAndForces)
{
    solver_.SetMode(0);
    // SetMode also sets the engine-wide flag, which then reads 0.
    EXPECT_EQ(PhysicsEngine::GetSolverModeFlag(), 0);
    body_->SetVelocity({1.0f, 0.0f});
    // Bias 2 = wanted velocity: the row removes what the body already has.
    Load({kPushRight});
    solver_.Solve();
    // In mode 0 the row's bias is the wanted velocity. With the body already at 1 along x, λ = 50
    // × (2 − 1) = 50.
    EXPECT_FLOAT_EQ(solver_.GetLambda(0), 50.0f * 2.0f - 50.0f * 1.0f);
}

TEST_F(ConstraintSolverTest, WarmStartReusesLambdaWhileTheArraysLast)
{
    Load({kPushRight});
    solver_.Solve();
    // The arrays already hold one row, so reserving one more row is refused as nothing to do.
    EXPECT_FALSE(solver_.ReserveRows(1));
    // Rows within the capacity keep the previous values.
    solver_.SetWarmStart(true);
    solver_.SetIterations(0);
    Load({kPushRight});
    // Prepare with warm start keeps the last lambda, 100, when the rows fit in the capacity. Even
    // with no sweeps, Solve then gives 90 for both lambda and the body's x.
    EXPECT_EQ(solver_.GetLambda(0), 100.0f);
    solver_.Solve();
    EXPECT_FLOAT_EQ(solver_.GetLambda(0), 90.0f);
    EXPECT_FLOAT_EQ(BodyVector()[0], 90.0f);
    // More rows replace the arrays, exactly sized, and lambda starts from 0.
    Load({kPushRight, kPushRight});
    // Two rows exceed the capacity of 1, so the arrays are replaced at exactly 2 and the lambdas
    // start from 0. ReserveRows only grows: 3 is taken, and 1 later is refused.
    EXPECT_EQ(solver_.GetRowCapacity(), 2u);
    EXPECT_EQ(solver_.GetLambda(0), 0.0f);
    EXPECT_TRUE(solver_.ReserveRows(3));
    EXPECT_EQ(solver_.GetRowCapacity(), 3u);
    EXPECT_FALSE(solver_.ReserveRows(1));
    EXPECT_EQ(solver_.GetRowCapacity(), 3u);
    EXPECT_EQ(solver_.GetRowCount(), 1u);
}

// Rows of two bodies that share nothing, the first body's listed before the
// second's: the sweeps may take them side by side, yet every value and vector
// must come out with the bits of each body's rows solved on their own.
TEST_F(ConstraintSolverTest, RowsOfSeparateBodiesKeepTheBitsOfTheirOwnSolve)
{
    solver_.SetMode(0);
    solver_.SetIterations(7);
    Core::SmartPointer<RigidBody> other{
        new RigidBody(MassProperties(3.0f, 0.7f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr)};
    body_->SetVelocity({0.3f, -1.1f});
    other->SetVelocity({-2.0f, 0.4f});
    // Per body: a normal row, its friction row, and a row with softness.
    const auto rowsOf = [](float k) {
        return std::vector<TestRow>{
            {{0.2f * k, 1, 0.3f, 0, 0, 0}, 1.7f * k, 0.0f, kInfinity},
            {{1, -0.2f * k, 0.1f, 0, 0, 0}, 0.9f, -1.0f, 1.0f, 0.0f, 0, 0.35f},
            {{0.6f, 0.8f, -0.4f * k, 0, 0, 0}, -0.5f * k, -kInfinity, kInfinity, 0.013f},
        };
    };
    const auto solve = [&](const std::vector<std::pair<RigidBody*, TestRow>>& rows) {
        const auto count = static_cast<std::uint32_t>(rows.size());
        // Three body vectors: body_, other and the ground, in that order.
        solver_.Prepare(count, 3);
        const RowViews views = solver_.GetRowViews(0);
        for (std::uint32_t i = 0; i < count; ++i) {
            const TestRow& row = rows[i].second;
            std::copy(row.jacobian, row.jacobian + 6, views.jacobian + 6 * i);
            views.bias[i] = row.bias;
            views.lowerBound[i] = row.lower;
            views.upperBound[i] = row.upper;
            views.softness[i] = row.softness;
            views.records[i].body1 = rows[i].first;
            views.records[i].body2 = ground_.Get();
            // Any dependent row points to the row just before it, which in rowsOf is its normal
            // row. In `both` the second body's friction row thus points to index 3.
            views.records[i].dependentRow = row.dependentRow < 0 ? -1 : static_cast<std::int32_t>(i) - 1;
            views.records[i].coefficient = row.coefficient;
        }
        body_->SetSolverVector(solver_.GetBodyVector(0));
        other->SetSolverVector(solver_.GetBodyVector(1));
        ground_->SetSolverVector(solver_.GetBodyVector(2));
        solver_.Solve();
        std::vector<float> result;
        for (std::uint32_t i = 0; i < count; ++i)
            result.push_back(solver_.GetLambda(i));
        for (const RigidBody* body : {body_.Get(), other.Get()})
            result.insert(result.end(), body->GetSolverVector(), body->GetSolverVector() + 3);
        return result;
    };
    std::vector<std::pair<RigidBody*, TestRow>> first;
    std::vector<std::pair<RigidBody*, TestRow>> second;
    for (const TestRow& row : rowsOf(1.0f))
        first.emplace_back(body_.Get(), row);
    for (const TestRow& row : rowsOf(-1.3f))
        second.emplace_back(other.Get(), row);
    // Each body's rows are solved alone first, then all six together. Exact equality is required,
    // not a tolerance.
    const std::vector<float> alone1 = solve(first);
    const std::vector<float> alone2 = solve(second);
    std::vector<std::pair<RigidBody*, TestRow>> both = first;
    both.insert(both.end(), second.begin(), second.end());
    const std::vector<float> together = solve(both);
    // Lambdas of the first body's rows, then the second's; the vectors.
    for (std::size_t i = 0; i < 3; ++i) {
        // Together: six lambdas, then body_'s three floats at 6–8 and other's at 9–11. Alone:
        // three lambdas, then body_ at 3–5 and other at 6–8. So body_ is compared with alone1 and
        // other with alone2.
        EXPECT_EQ(together[i], alone1[i]) << "row " << i;
        EXPECT_EQ(together[3 + i], alone2[i]) << "row " << 3 + i;
        EXPECT_EQ(together[6 + i], alone1[3 + i]) << "first body " << i;
        EXPECT_EQ(together[9 + i], alone2[6 + i]) << "second body " << i;
    }
}

} // namespace
