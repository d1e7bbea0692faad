#pragma once

#include <chrono>
#include <thread>

namespace KelTest {

// Polls until done() holds; false when the limit passes first.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace KelTest
