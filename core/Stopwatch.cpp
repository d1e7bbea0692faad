/*
 * Measures elapsed time from Core::GetTime between a start and a stop reading; Start begins or
 * resumes, Reset restores defaults.
 */
#include "core/Stopwatch.h"

#include "core/Clock.h"

namespace Core {

void Stopwatch::Start()
{
    if (running_)
        return;
    running_ = true;
    if (paused_)
        paused_ = false;
    else
        start_ = GetTime();
}

void Stopwatch::Reset()
{
    *this = Stopwatch();
}

double Stopwatch::GetElapsedTime() const
{
    return running_ ? GetTime() - start_ : stop_ - start_;
}

} // namespace Core
