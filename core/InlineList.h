#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace Core {

// A list whose first N entries live inside its owner, so that a short list
// read every frame lies in the owner's own cache lines rather than in a heap
// block of its own. A longer list moves to a heap block, which it keeps once
// it has one, as a vector keeps its capacity. Only for plain values.
template <typename T, std::size_t N>
class InlineList
{
    static_assert(N > 0);
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "entries are plain values, copied as they are");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    InlineList() = default;
    explicit InlineList(std::size_t count, const T& value = T{}) { resize(count, value); }
    explicit InlineList(std::span<const T> values) { Assign(values); }
    InlineList(const InlineList& other) { Assign(other); }
    InlineList(InlineList&& other) noexcept { TakeFrom(other); }
    InlineList& operator=(const InlineList& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    InlineList& operator=(InlineList&& other) noexcept
    {
        if (this != &other) {
            FreeHeap();
            TakeFrom(other);
        }
        return *this;
    }
    ~InlineList() { FreeHeap(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return room_ > 0 ? heap_ : inline_; }
    const T* data() const { return room_ > 0 ? heap_ : inline_; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& back() { return data()[size_ - 1]; }
    const T& back() const { return data()[size_ - 1]; }

    void push_back(const T& value) { resize(size_ + 1, value); }
    void clear() { size_ = 0; }

    // New entries take the value; the entries kept keep theirs.
    void resize(std::size_t count, const T& value = T{})
    {
        // The value may be one of the entries a move to the heap leaves.
        const T fill = value;
        if (count > Capacity()) {
            const std::size_t room = std::bit_ceil(count);
            T* block = new T[room];
            std::copy_n(data(), size_, block);
            FreeHeap();
            heap_ = block;
            room_ = static_cast<std::uint32_t>(room);
        }
        if (count > size_)
            std::fill(data() + size_, data() + count, fill);
        size_ = static_cast<std::uint32_t>(count);
    }

    friend bool operator==(const InlineList& a, std::span<const T> b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const InlineList& a, const InlineList& b) { return a == std::span<const T>(b); }

private:
    std::size_t Capacity() const { return room_ > 0 ? room_ : N; }

    void Assign(std::span<const T> values)
    {
        size_ = 0;
        resize(values.size());
        std::copy(values.begin(), values.end(), data());
    }

    void FreeHeap()
    {
        if (room_ > 0)
            delete[] heap_;
        room_ = 0;
    }

    // Leaves other empty and inline.
    void TakeFrom(InlineList& other)
    {
        size_ = other.size_;
        room_ = other.room_;
        if (room_ > 0)
            heap_ = other.heap_;
        else
            std::copy_n(other.inline_, size_, inline_);
        other.size_ = 0;
        other.room_ = 0;
    }

    std::uint32_t size_ = 0;
    // Length of the heap block, 0 while the entries are inside.
    std::uint32_t room_ = 0;
    union {
        T inline_[N] = {};
        T* heap_;
    };
};

} // namespace Core
