#include "core/Core.h"

#include <atomic>

namespace Core {

namespace {

std::atomic<int> useCount{0};

} // namespace

void Initialize()
{
    useCount.fetch_add(1);
}

void Shutdown()
{
    // Never below 0: an unmatched shut-down would otherwise keep the next
    // start-up from counting as the first.
    int count = useCount.load();
    while (count > 0 && !useCount.compare_exchange_weak(count, count - 1)) {
    }
}

int GetUseCount()
{
    return useCount.load();
}

} // namespace Core
