/*
 * Classic fourth-order Runge-Kutta evaluates the derivative once at the start, twice at the
 * midpoint and once at the end. It combines them with weights 1, 2, 2, 1 times kRungeKuttaWeight.
 * The four stage arrays follow the base arrays in the stream.
 */
#include "physics/ODESolverRungeKuttaN4.h"

#include "physics/PhysicsConstants.h"

namespace Physics2D {

ODESolverRungeKuttaN4::ODESolverRungeKuttaN4(DerivativeFunction derivative,
                                             std::span<const float> initial, RigidBody* body)
    : ODESolver(derivative, initial, body)
    , stage1_(initial)
    , stage2_(initial)
    , stage3_(initial)
    , stage4_(initial)
{
}

void ODESolverRungeKuttaN4::Step(float h)
{
    const std::size_t n = work_.size();
    const float time = GetTime();
    const float half = h * 0.5f;
    Evaluate(time, state_, stage1_);
    for (std::size_t i = 0; i < n; ++i)
        stage2_[i] = half * stage1_[i] + state_[i];
    // Each stage array first holds its trial state and is then overwritten in place by the
    // derivative there. After the last Evaluate, stage1_ to stage4_ hold the four slopes.
    Evaluate(time + half, stage2_, stage2_);
    for (std::size_t i = 0; i < n; ++i)
        stage3_[i] = half * stage2_[i] + state_[i];
    Evaluate(time + half, stage3_, stage3_);
    for (std::size_t i = 0; i < n; ++i)
        stage4_[i] = h * stage3_[i] + state_[i];
    Evaluate(time + h, stage4_, stage4_);
    for (std::size_t i = 0; i < n; ++i)
        work_[i] = h * kRungeKuttaWeight * (2.0f * stage2_[i] + stage1_[i] + 2.0f * stage3_[i] + stage4_[i])
                   + state_[i];
    Finish(h);
}

void ODESolverRungeKuttaN4::Write(Core::File& file)
{
    ODESolver::Write(file);
    WriteFloatArray(file, stage1_);
    WriteFloatArray(file, stage2_);
    WriteFloatArray(file, stage3_);
    WriteFloatArray(file, stage4_);
}

void ODESolverRungeKuttaN4::Read(Core::File& file)
{
    ODESolver::Read(file);
    // The stages are read in the order Write wrote them.
    for (SolverArray* stage : {&stage1_, &stage2_, &stage3_, &stage4_})
        ReadStage(file, *stage);
}

} // namespace Physics2D
