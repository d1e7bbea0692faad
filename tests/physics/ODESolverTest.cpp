/*
 * Checks the Euler, Heun and fourth-order Runge-Kutta solvers over a three-value state. A step
 * under a constant derivative must match, bit for bit, an increment written out in float
 * arithmetic. A step of 0 must leave the state alone, and exponential growth must separate the
 * schemes by accuracy. Streaming must round-trip, and a read must fail when a stage array's length
 * differs from the state's. kSchemes pairs each solver's factory with its expected increment, so
 * the shared tests run once per scheme.
 */
#include "PhysicsTest.h"

#include "core/MemoryFile.h"
#include "physics/ODESolverEuler.h"
#include "physics/ODESolverHeun.h"
#include "physics/ODESolverRungeKuttaN4.h"

#include <memory>
#include <vector>

namespace {

using Physics2D::ODESolver;

void ConstantDerivative(float, const float*, float* result, Physics2D::RigidBody*)
{
    result[0] = 1.0f;
    result[1] = 1.0f;
    result[2] = 1.0f;
}

// d/dt of the state is the state: the schemes differ here.
void GrowthDerivative(float, const float* state, float* result, Physics2D::RigidBody*)
{
    for (int i = 0; i < 3; ++i)
        result[i] = state[i];
}

const std::vector<float> kStart{1.0f, 2.0f, 3.0f};

template <typename Solver>
Core::SmartPointer<ODESolver> Make(Physics2D::DerivativeFunction derivative)
{
    // The body argument is null; neither test derivative reads it.
    return Core::SmartPointer<ODESolver>(new Solver(derivative, kStart, nullptr));
}

using Factory = Core::SmartPointer<ODESolver> (*)(Physics2D::DerivativeFunction);

struct Scheme
{
    const char* name;
    Factory make;
    // What a step of h adds to each value under a constant derivative of 1.
    float (*increment)(float h);
};

// Because the comparison is exact, each increment is written as the products the solver must
// reproduce: Heun averages two slopes of 1, and RK4 weights a sum of six slope units.
const Scheme kSchemes[] = {
    {"Euler", &Make<Physics2D::ODESolverEuler>, [](float h) { return h * 1.0f; }},
    {"Heun", &Make<Physics2D::ODESolverHeun>, [](float h) { return h * 0.5f * (1.0f + 1.0f); }},
    // The weight 0.166667 over (2d + d + 2d + d), in that order.
    {"RungeKuttaN4", &Make<Physics2D::ODESolverRungeKuttaN4>,
     [](float h) { return h * 0.166667f * (2.0f * 1.0f + 1.0f + 2.0f * 1.0f + 1.0f); }},
};

TEST(ODESolver, ConstantDerivativeStepIsBitExactPerScheme)
{
    for (const Scheme& scheme : kSchemes) {
        auto solver = scheme.make(&ConstantDerivative);
        solver->Step(0.5f);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(solver->GetState()[i], scheme.increment(0.5f) + kStart[i]) << scheme.name << " " << i;
        EXPECT_EQ(solver->GetTime(), 0.5f) << scheme.name;
    }
    // Euler's figures, and RK4's weight being 1.000002 times Euler's increment.
    auto euler = Make<Physics2D::ODESolverEuler>(&ConstantDerivative);
    euler->Step(0.5f);
    EXPECT_EQ(euler->GetState(), (std::vector<float>{1.5f, 2.5f, 3.5f}));
    // 6 x 0.166667 = 1.000002, so RK4's constant-derivative step is slightly more than h.
    EXPECT_NEAR(kSchemes[2].increment(0.5f) / 0.5f, 1.000002f, 1e-7f);
}

TEST(ODESolver, ZeroStepLeavesStateAndSchemesDifferOnGrowth)
{
    std::vector<float> after;
    for (const Scheme& scheme : kSchemes) {
        auto solver = scheme.make(&GrowthDerivative);
        solver->Step(0.0f);
        // A step of 0 leaves the state exactly equal to the start.
        EXPECT_EQ(solver->GetState(), kStart) << scheme.name;
        solver->Step(0.1f);
        after.push_back(solver->GetState()[0]);
    }
    // e^0.1 = 1.10517: Euler 1.1, Heun 1.105, RK4 1.10517 (times the weight).
    EXPECT_FLOAT_EQ(after[0], 1.1f);
    // Heun: 1 + 0.05 x (1 + 1.1) = 1.105, averaging the slope at the start and at the Euler
    // prediction.
    EXPECT_FLOAT_EQ(after[1], 1.105f);
    EXPECT_NEAR(after[2], 1.1051709f, 1e-6f);
}

class ODESolverStream : public PhysicsTesting::PhysicsTest
{
};

TEST_F(ODESolverStream, RoundTripKeepsEveryArrayAndTime)
{
    for (const Scheme& scheme : kSchemes) {
        auto solver = scheme.make(&GrowthDerivative);
        solver->Step(0.25f);
        const PhysicsTesting::Bytes out = PhysicsTesting::WriteObjectBytes(solver.Get());
        Core::MemoryFile in(out.data(), static_cast<int>(out.size()));
        auto* read = in.ReadObjectAs<ODESolver>();
        ASSERT_NE(read, nullptr) << scheme.name;
        EXPECT_STREQ(read->GetClassName(), solver->GetClassName());
        EXPECT_EQ(read->GetState(), solver->GetState()) << scheme.name;
        EXPECT_EQ(read->GetTime(), 0.25f) << scheme.name;
        // Writing the read solver again must give identical bytes, so a round trip neither loses
        // nor adds anything.
        EXPECT_EQ(PhysicsTesting::WriteObjectBytes(read), out) << scheme.name;
    }
}

TEST_F(ODESolverStream, ArraysOfOtherLengthsFailTheRead)
{
    // A solver's stages are stepped over the length of its state.
    const auto write = [](Core::File& file, const char* name, std::vector<std::vector<float>> arrays) {
        // The record starts with the byte 1, the class name and a uint32 of 1, then the arrays.
        file.WriteByte(1);
        Core::WriteString(file, name);
        file.WriteUInt32(1);
        for (std::size_t i = 0; i < arrays.size(); ++i) {
            Physics2D::WriteFloatArray(file, arrays[i]);
            if (i == 1)
                file.WriteFloat(0.0f); // time, after state and work
        }
    };
    const std::vector<float> three{1, 2, 3}, two{1, 2};
    struct Case
    {
        const char* name;
        const char* className;
        std::vector<std::vector<float>> arrays;
    };
    // Euler with a work array of 2, Heun with a predictor of 2 and RK4 with one stage of 4, each
    // against a state of 3.
    const Case cases[] = {
        {"work shorter", "Physics2D::ODESolverEuler", {three, two}},
        {"predictor shorter", "Physics2D::ODESolverHeun", {three, three, two}},
        {"a stage longer", "Physics2D::ODESolverRungeKuttaN4", {three, three, three, three, {1, 2, 3, 4}, three}},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        write(file, c.className, c.arrays);
        const PhysicsTesting::Bytes bytes = PhysicsTesting::BytesOf(file);
        Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
        // Each mismatched read yields no object and leaves the file marked failed.
        EXPECT_EQ(in.ReadObject(), nullptr) << c.name;
        EXPECT_TRUE(in.HasFailed()) << c.name;
    }
}

} // namespace
