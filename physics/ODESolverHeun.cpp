/*
 * Heun's method takes an Euler predictor, then averages the derivatives at the start and at the
 * predicted end. The predictor array is streamed after the base arrays.
 */
#include "physics/ODESolverHeun.h"

namespace Physics2D {

ODESolverHeun::ODESolverHeun(DerivativeFunction derivative, std::span<const float> initial,
                             RigidBody* body)
    : ODESolver(derivative, initial, body)
    , predictor_(initial)
{
}

void ODESolverHeun::Step(float h)
{
    const float time = GetTime();
    Evaluate(time, state_, work_);
    for (std::size_t i = 0; i < work_.size(); ++i)
        predictor_[i] = h * work_[i] + state_[i];
    // The predictor is overwritten by its own derivative, which DerivativeFunction permits.
    Evaluate(time + h, predictor_, predictor_);
    for (std::size_t i = 0; i < work_.size(); ++i)
        work_[i] = h * 0.5f * (predictor_[i] + work_[i]) + state_[i];
    Finish(h);
}

void ODESolverHeun::Write(Core::File& file)
{
    ODESolver::Write(file);
    WriteFloatArray(file, predictor_);
}

void ODESolverHeun::Read(Core::File& file)
{
    ODESolver::Read(file);
    ReadStage(file, predictor_);
}

} // namespace Physics2D
