#pragma once

#include "physics/ODESolver.h"

namespace Physics2D {

// Heun's predictor-corrector: the mean of the derivatives at both ends.
class ODESolverHeun : public ODESolver
{
    KEL_CLASS(ODESolverHeun, "Physics2D::ODESolverHeun")

public:
    ODESolverHeun() = default;
    ODESolverHeun(DerivativeFunction derivative, std::span<const float> initial, RigidBody* body);

    void Step(float h) override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

private:
    SolverArray predictor_;
};

} // namespace Physics2D
