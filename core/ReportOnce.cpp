#include "core/ReportOnce.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace Core {

namespace {

// Lines remembered at most; past it lines are printed without being kept, so
// a stream of ever new names cannot grow the set without end.
constexpr std::size_t kMaximumRemembered = 4096;

} // namespace

void ReportOnce(const std::string& line)
{
    static std::mutex mutex;
    static std::set<std::string> printed;
    const std::lock_guard<std::mutex> lock(mutex);
    if (printed.contains(line))
        return;
    if (printed.size() < kMaximumRemembered)
        printed.insert(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace Core
