#pragma once

#include <chrono>
#include <thread>

namespace KelTest {

// Polls until done() holds; false when the limit passes first. A step of 0
// only yields between polls, to catch a state that holds briefly.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000),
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
