#pragma once

#include "core/InlineList.h"
#include "core/Object.h"

#include <span>

namespace Physics2D {

class RigidBody;

// One array of an integrator. A body's integrators step three values and
// every step reads and writes their arrays: kept inside the solver, a body's
// step follows no pointer to a heap block of its own. Longer arrays (a stream
// may hold any length) take one.
using SolverArray = Core::InlineList<float, 3>;

// Fills result with the derivative of state at time. result may be state
// itself; both hold as many values as the solver integrates.
using DerivativeFunction = void (*)(float time, const float* state, float* result, RigidBody* body);

// One explicit integration scheme over a small state vector. Every array of a
// solver has the length of its state.
class ODESolver : public Core::Object
{
public:
    // For stream reading: the owning body sets the function and itself after Read.
    ODESolver() = default;
    ODESolver(DerivativeFunction derivative, std::span<const float> initial, RigidBody* body);

    // Advances the state by one step of h.
    virtual void Step(float h) = 0;

    // The owner reads and writes the state's elements directly.
    SolverArray& GetState() { return state_; }
    const SolverArray& GetState() const { return state_; }
    float GetTime() const { return time_; }
    void SetDerivative(DerivativeFunction derivative) { derivative_ = derivative; }
    void SetBody(RigidBody* body) { body_ = body; }
    // The body that steps this solver; null for one just read from a stream
    // and not yet claimed.
    RigidBody* GetBody() const { return body_; }

    void Write(Core::File& file) override;
    // Fails the file unless every array has the length of the state.
    void Read(Core::File& file) override;

protected:
    void Evaluate(float time, const SolverArray& input, SolverArray& result)
    {
        derivative_(time, input.data(), result.data(), body_);
    }
    // The end of every scheme: the new state is in work.
    void Finish(float h);
    // Reads one of the kind's own arrays; fails the file when its length is
    // not the state's.
    void ReadStage(Core::File& file, SolverArray& stage);

    SolverArray state_;
    SolverArray work_;

private:
    DerivativeFunction derivative_ = nullptr;
    float time_ = 0.0f;
    // Not counted: the body owns its solvers.
    RigidBody* body_ = nullptr;
};

// Stream form of a float array: u32 count, then the floats.
void WriteFloatArray(Core::File& file, std::span<const float> values);
// Checks the count against what the file holds before sizing the array; the
// array is only replaced when every value was read.
bool ReadFloatArray(Core::File& file, SolverArray& values);

} // namespace Physics2D
