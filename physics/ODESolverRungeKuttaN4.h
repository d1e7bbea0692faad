/*
 * Declares the fourth-order Runge-Kutta solver. It keeps one array per stage besides the base
 * state and work arrays, all of the state's length.
 */
#pragma once

#include "physics/ODESolver.h"

namespace Physics2D {

// Classic fourth-order Runge-Kutta, weighted with kRungeKuttaWeight.
class ODESolverRungeKuttaN4 : public ODESolver
{
    KEL_CLASS(ODESolverRungeKuttaN4, "Physics2D::ODESolverRungeKuttaN4")

public:
    ODESolverRungeKuttaN4() = default;
    ODESolverRungeKuttaN4(DerivativeFunction derivative, std::span<const float> initial,
                          RigidBody* body);

    void Step(float h) override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

private:
    // Reused every step, and streamed so that a restored solver keeps them.
    SolverArray stage1_;
    SolverArray stage2_;
    SolverArray stage3_;
    SolverArray stage4_;
};

} // namespace Physics2D
