#pragma once

#include <new>

namespace Core {

// Raised when the engine allocator cannot supply a block.
class BadAllocation : public std::bad_alloc
{
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

} // namespace Core
