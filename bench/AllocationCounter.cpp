/*
 * Replaces the global operator new and delete forms with wrappers over malloc and free that keep
 * three relaxed atomic counters: allocation calls, bytes currently held as malloc_usable_size
 * reports them, and the highest such total. The throwing forms raise std::bad_alloc when the
 * shared allocate path returns null, and each delete form goes to one release path. The KelBench
 * functions read or reset these counters.
 */
#include "bench/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Bumped before malloc runs, so failed requests are counted too.
std::atomic<long> allocations{0};
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* CountedAllocate(std::size_t size) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // Zero bytes becomes one, so each zero-size new still gets a distinct non-null block.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block) {
        const std::size_t live =
            liveBytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) + malloc_usable_size(block);
        std::size_t peak = peakBytes.load(std::memory_order_relaxed);
        // On failure compare_exchange_weak reloads peak, and the loop stops once the stored peak
        // is at least live; for example, live 120 against a racing store of 130 leaves 130.
        while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
        }
    }
    return block;
}

void CountedFree(void* block) noexcept
{
    if (block)
        liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

void* CountedAllocateOrThrow(std::size_t size)
{
    if (void* block = CountedAllocate(size))
        return block;
    throw std::bad_alloc();
}

} // namespace

namespace KelBench {

long GetAllocationCount()
{
    return allocations.load();
}

std::size_t GetLiveBytes()
{
    return liveBytes.load();
}

std::size_t GetPeakBytes()
{
    return peakBytes.load();
}

void ResetPeakBytes()
{
    peakBytes.store(liveBytes.load());
}

} // namespace KelBench

void* operator new(std::size_t size)
{
    return CountedAllocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return CountedAllocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(size);
}

void operator delete(void* block) noexcept
{
    CountedFree(block);
}

void operator delete[](void* block) noexcept
{
    CountedFree(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    CountedFree(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    CountedFree(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    CountedFree(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    CountedFree(block);
}
