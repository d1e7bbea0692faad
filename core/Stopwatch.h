#pragma once

namespace Core {

// Millisecond stopwatch on Core::GetTime. It belongs to one thread. Only
// Reset takes it out of the running state, so a stopwatch that is not
// running reads 0.
class Stopwatch
{
public:
    // Starts a stopped stopwatch or resumes a paused one; a running one
    // carries on undisturbed.
    void Start();
    void Reset();
    // Running: time since the start; otherwise stop minus start.
    double GetElapsedTime() const;

private:
    double start_ = 0.0;
    double stop_ = 0.0;
    bool running_ = false;
    bool paused_ = false;
};

} // namespace Core
