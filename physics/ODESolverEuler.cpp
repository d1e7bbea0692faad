/*
 * Explicit Euler: the new state is the state plus h times its derivative at the current time.
 */
#include "physics/ODESolverEuler.h"

namespace Physics2D {

void ODESolverEuler::Step(float h)
{
    Evaluate(GetTime(), state_, work_);
    for (std::size_t i = 0; i < work_.size(); ++i)
        work_[i] = h * work_[i] + state_[i];
    Finish(h);
}

} // namespace Physics2D
