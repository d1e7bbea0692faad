#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Collision2D {

// A layer's table of one kind of object: positions count from 1 (0 means no
// object), an empty entry is null, and the table grows by a fixed step so the
// entry at the next position always exists. Removed positions are kept, in
// order, on a free list.
template <typename T>
class LayerTable
{
public:
    explicit LayerTable(std::int32_t step)
        : step_(step)
        , entries_(static_cast<std::size_t>(step))
    {
    }

    // The object at a position; null for 0, an empty entry or a position the
    // table never reached.
    T* Get(std::int32_t position) const
    {
        if (position < 1 || position >= next_)
            return nullptr;
        return entries_[static_cast<std::size_t>(position)].get();
    }

    // Stores at the next position and returns it.
    std::int32_t Append(std::unique_ptr<T> object)
    {
        const std::int32_t position = next_;
        entries_[static_cast<std::size_t>(position)] = std::move(object);
        ++next_;
        if (next_ == GetCapacity()) {
            entries_.reserve(entries_.size() + static_cast<std::size_t>(step_));
            entries_.resize(entries_.size() + static_cast<std::size_t>(step_));
        }
        return position;
    }

    // Stores at the oldest freed position (taking it off the free list), else
    // appends.
    std::int32_t StoreReusingFree(std::unique_ptr<T> object)
    {
        if (free_.empty())
            return Append(std::move(object));
        const std::int32_t position = free_.front();
        free_.pop_front();
        entries_[static_cast<std::size_t>(position)] = std::move(object);
        return position;
    }

    // Destroys the object and lists its position as free; an empty entry is
    // left alone.
    void Remove(std::int32_t position)
    {
        if (!Get(position))
            return;
        entries_[static_cast<std::size_t>(position)].reset();
        free_.push_back(position);
    }

    // Destroys every object and starts again with the first capacity.
    void Reset()
    {
        entries_.clear();
        entries_.resize(static_cast<std::size_t>(step_));
        next_ = 1;
        free_.clear();
    }

    // Calls f(position, object) for every stored object in position order.
    template <typename F>
    void ForEach(F f) const
    {
        for (std::int32_t position = 1; position < next_; ++position) {
            if (T* object = entries_[static_cast<std::size_t>(position)].get())
                f(position, *object);
        }
    }

    std::int32_t GetNext() const { return next_; }
    std::int32_t GetCapacity() const { return static_cast<std::int32_t>(entries_.size()); }
    const std::deque<std::int32_t>& GetFreePositions() const { return free_; }

private:
    std::int32_t step_;
    std::vector<std::unique_ptr<T>> entries_;
    std::int32_t next_ = 1;
    std::deque<std::int32_t> free_;
};

} // namespace Collision2D
