#pragma once

#include "framework/Game.h"
#include "tests/support/DunehopFixture.h"

#include <functional>

namespace KelTest {

// The shipped game with the generated art, stepped until a screen shows.
class GeneratedGameTest : public DunehopTest
{
protected:
    // maximumSteps bounds every wait of StepUntil.
    explicit GeneratedGameTest(int maximumSteps)
        : maximumSteps_(maximumSteps)
    {
    }

    // The game at level index with the generated art, its level built by a
    // first step.
    void Start(unsigned index)
    {
        StartAtLevel(index);
        Harness().UseGeneratedGame();
        Harness().Step();
    }

    // Steps without drawing until done holds; false when it never does.
    bool StepUntil(const std::function<bool()>& done)
    {
        for (int steps = 0; steps < maximumSteps_; ++steps) {
            if (done())
                return true;
            Harness().StepWithoutDrawing();
        }
        return done();
    }

    // The current level as a Level, or null when it is another.
    template <class Level>
    static Level* Current()
    {
        return dynamic_cast<Level*>(Kelvane::Game::GetInstance()->GetCurrentLevel());
    }

private:
    int maximumSteps_;
};

} // namespace KelTest
