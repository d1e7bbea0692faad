#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <numeric>
#include <vector>

namespace FrameTiming {

// CPU time of the whole process, every thread (the software rasteriser's
// too), in milliseconds: on a shared machine the honest measure of a load.
inline double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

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
    // The time that percent of the frames take at most (nearest rank); 0
    // without frames.
    double Percentile(double percent) const
    {
        if (milliseconds_.empty())
            return 0.0;
        std::vector<double> sorted = milliseconds_;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }
    double Mean() const
    {
        if (milliseconds_.empty())
            return 0.0;
        return std::accumulate(milliseconds_.begin(), milliseconds_.end(), 0.0) /
               static_cast<double>(milliseconds_.size());
    }

private:
    std::vector<double> milliseconds_;
};

} // namespace FrameTiming
