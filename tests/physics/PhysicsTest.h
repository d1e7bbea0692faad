#pragma once

#include "core/MemoryFile.h"
#include "physics/PhysicsEngine.h"
#include "physics/RegisterClasses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace PhysicsTesting {

// The bound of a constraint row that has none.
inline constexpr float kInfinity = std::numeric_limits<float>::max();

// Puts the physics class-wide values (infinity, steps, scale, epsilon, static
// body, solver mode flag, full turn) back after every test, so no test
// depends on what another left behind.
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override { Physics2D::RegisterClasses(); }
    void TearDown() override { Physics2D::PhysicsEngine::SetClassWideValues(saved_); }

    // The step the engine's last update would have set.
    static void SetStep(float step)
    {
        auto values = Physics2D::PhysicsEngine::GetClassWideValues();
        values.simulationStep = step;
        values.simulationInverseStep = step == 0.0f ? 0.0f : 1.0f / step;
        Physics2D::PhysicsEngine::SetClassWideValues(values);
    }

private:
    Physics2D::PhysicsEngine::ClassWideValues saved_ = Physics2D::PhysicsEngine::GetClassWideValues();
};

// The class-wide values compared field by field (the static body by address).
inline void ExpectSameClassWideValues(const Physics2D::PhysicsEngine::ClassWideValues& expected,
                                      const Physics2D::PhysicsEngine::ClassWideValues& actual)
{
    EXPECT_EQ(expected.plusInfinity, actual.plusInfinity);
    EXPECT_EQ(expected.simulationStep, actual.simulationStep);
    EXPECT_EQ(expected.simulationInverseStep, actual.simulationInverseStep);
    EXPECT_EQ(expected.maximumSimulationStep, actual.maximumSimulationStep);
    EXPECT_EQ(expected.scale, actual.scale);
    EXPECT_EQ(expected.epsilon, actual.epsilon);
    EXPECT_EQ(expected.fullTurn, actual.fullTurn);
    EXPECT_EQ(expected.staticBody.Get(), actual.staticBody.Get());
    EXPECT_EQ(expected.solverMode, actual.solverMode);
}

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const Core::MemoryFile& file)
{
    const Core::ByteBuffer& buffer = file.GetBuffer();
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// The object stream of one object reference.
inline Bytes WriteObjectBytes(Core::Object* object)
{
    Core::MemoryFile file;
    file.WriteObject(object);
    return BytesOf(file);
}

} // namespace PhysicsTesting
