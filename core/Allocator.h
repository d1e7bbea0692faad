#pragma once

#include "core/BadAllocation.h"
#include "core/MemoryPoolTable.h"

#include <cstddef>
#include <limits>

namespace Core {

// Standard allocator over the engine pools and lock, for engine containers
// that choose it.
template <typename T>
class Allocator
{
public:
    using value_type = T;

    Allocator() noexcept = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw BadAllocation();
        return static_cast<T*>(LockedAllocate(n * sizeof(T)));
    }

    void deallocate(T* block, std::size_t n) noexcept { LockedDeallocate(block, n * sizeof(T)); }

    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace Core
