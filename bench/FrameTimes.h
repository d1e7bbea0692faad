#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace FrameTiming {

// Wall time of every frame of one run, for the median the scene benchmarks
// print: one slow frame (a cache miss, a busy machine) does not move it.
class FrameTimes
{
public:
    template <typename Step>
    void Time(Step&& step)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto end = std::chrono::steady_clock::now();
        milliseconds_.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }

    // A part of a frame timed by the caller.
    void Add(double milliseconds) { milliseconds_.push_back(milliseconds); }
    void Clear() { milliseconds_.clear(); }
    std::size_t GetCount() const { return milliseconds_.size(); }

    // The middle frame time, or the mean of the two middle ones; 0 without
    // frames.
    double Median() const
    {
        if (milliseconds_.empty())
            return 0.0;
        std::vector<double> sorted = milliseconds_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 == 1 ? sorted[middle] : 0.5 * (sorted[middle - 1] + sorted[middle]);
    }

private:
    std::vector<double> milliseconds_;
};

} // namespace FrameTiming
