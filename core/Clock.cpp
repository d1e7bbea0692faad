/*
 * Converts the monotonic clock to milliseconds: 2 s plus 500000 ns gives 2000.5.
 */
#include "core/Clock.h"

#include <time.h>

namespace Core {

double GetTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1000000.0;
}

} // namespace Core
