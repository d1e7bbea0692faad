#pragma once

#include <atomic>
#include <cstdint>

namespace Renderer {

// A number per object in creation order, copies included: an identity that,
// unlike an address, is the same in every run, so orders built on it are
// too.
class CreationNumber
{
public:
    CreationNumber()
        : value_(next_++)
    {
    }
    CreationNumber(const CreationNumber&)
        : CreationNumber()
    {
    }
    // An object keeps its number when another's value is assigned to it.
    CreationNumber& operator=(const CreationNumber&) { return *this; }

    std::uint64_t Get() const { return value_; }

private:
    static inline std::atomic<std::uint64_t> next_{0};
    std::uint64_t value_;
};

} // namespace Renderer
