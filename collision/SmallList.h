#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace Collision2D {

// A list whose first N entries live inside its owner, so that a short list
// read every frame lies in the owner's own cache lines rather than in a heap
// block of its own. Past N entries it holds them all on the heap, as a vector
// would.
template <typename T, std::size_t N>
class SmallList
{
public:
    using value_type = T;

    SmallList() = default;
    SmallList(std::size_t count, const T& value) { resize(count, value); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return size_ <= N ? inline_.data() : heap_.data(); }
    const T* data() const { return size_ <= N ? inline_.data() : heap_.data(); }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& back() { return data()[size_ - 1]; }
    const T& back() const { return data()[size_ - 1]; }

    void push_back(const T& value) { resize(size_ + 1, value); }
    void clear() { resize(0); }

    // New entries take the value; the entries kept keep theirs.
    void resize(std::size_t count, const T& value = T{})
    {
        if (count > N) {
            if (size_ <= N)
                heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
            heap_.resize(count, value);
        } else {
            if (size_ > N)
                std::copy_n(heap_.begin(), count, inline_.begin());
            else if (count > size_)
                std::fill(inline_.begin() + static_cast<std::ptrdiff_t>(size_),
                          inline_.begin() + static_cast<std::ptrdiff_t>(count), value);
            heap_.clear();
        }
        size_ = count;
    }

private:
    std::size_t size_ = 0;
    std::array<T, N> inline_{};
    // Every entry once there are more than N, else empty.
    std::vector<T> heap_;
};

} // namespace Collision2D
