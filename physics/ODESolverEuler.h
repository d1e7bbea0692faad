#pragma once

#include "physics/ODESolver.h"

namespace Physics2D {

// Explicit Euler: one derivative per step.
class ODESolverEuler : public ODESolver
{
    KEL_CLASS(ODESolverEuler, "Physics2D::ODESolverEuler")

public:
    using ODESolver::ODESolver;

    void Step(float h) override;
};

} // namespace Physics2D
