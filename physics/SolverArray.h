#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Physics2D {

// One array of an integrator. A body's integrators step three values and
// every step reads and writes their arrays, so up to kInlineCount values are
// kept inside the array itself: a body's step then follows no pointer to a
// heap block of its own. Longer arrays (a stream may hold any length) take one.
class SolverArray
{
public:
    using iterator = float*;
    using const_iterator = const float*;
    static constexpr std::size_t kInlineCount = 3;

    SolverArray() = default;
    // count zeros.
    explicit SolverArray(std::size_t count)
        : size_(static_cast<std::uint32_t>(count))
    {
        if (IsOnHeap())
            heap_ = new float[count]();
    }
    explicit SolverArray(const std::vector<float>& values)
        : SolverArray(values.size())
    {
        std::copy(values.begin(), values.end(), begin());
    }
    SolverArray(const SolverArray& other)
        : SolverArray(other.size())
    {
        std::copy(other.begin(), other.end(), begin());
    }
    SolverArray& operator=(const SolverArray& other)
    {
        if (this == &other)
            return *this;
        if (size_ != other.size_) {
            FreeHeap();
            // Inline and empty until the new block is there.
            size_ = 0;
            if (other.IsOnHeap())
                heap_ = new float[other.size_];
            size_ = other.size_;
        }
        std::copy(other.begin(), other.end(), begin());
        return *this;
    }
    ~SolverArray() { FreeHeap(); }

    std::size_t size() const { return size_; }
    float* data() { return IsOnHeap() ? heap_ : inline_; }
    const float* data() const { return IsOnHeap() ? heap_ : inline_; }
    float& operator[](std::size_t i) { return data()[i]; }
    float operator[](std::size_t i) const { return data()[i]; }
    float* begin() { return data(); }
    float* end() { return data() + size_; }
    const float* begin() const { return data(); }
    const float* end() const { return data() + size_; }

    friend bool operator==(const SolverArray& a, const SolverArray& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SolverArray& a, const std::vector<float>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool IsOnHeap() const { return size_ > kInlineCount; }
    void FreeHeap()
    {
        if (IsOnHeap())
            delete[] heap_;
    }

    std::uint32_t size_ = 0;
    union {
        float inline_[kInlineCount] = {};
        float* heap_;
    };
};

} // namespace Physics2D
