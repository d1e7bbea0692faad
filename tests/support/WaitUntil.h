#pragma once

#include <chrono>
#include <thread>

namespace KelTest {

// The bound of a wait for an event that must come. It costs nothing when the
// event comes; on a loaded two-core machine each poll yields to dozens of
// runnable threads, so a few messages can take seconds.
inline constexpr std::chrono::milliseconds kEventLimit = std::chrono::seconds(60);

// Polls until done() holds; false when the limit passes first. A step of 0
// only yields between polls, to catch a state that holds briefly.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = kEventLimit,
               std::chrono::milliseconds step = std::chrono::milliseconds(1))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        if (step.count() == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(step);
    }
    return true;
}

} // namespace KelTest
