#pragma once

#include "core/File.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Collision2D {

// Largest table capacity a stream may ask for: it allocates without stored
// bytes behind it.
inline constexpr std::int32_t kMaximumStoredTableCapacity = 65536;

// A layer's table of one kind of object: positions count from 1 (0 means no
// object), an empty entry is null, and the capacity grows by a fixed step,
// always past the next position; entries are made as positions are reached,
// so a stored capacity costs nothing until it is used. Removed positions are
// kept, in order, on a free list; every empty entry below the next position
// is on it.
template <typename T>
class LayerTable
{
public:
    using FreePositions = std::deque<std::int32_t>;

    explicit LayerTable(std::int32_t step)
        : step_(step)
        , entries_(static_cast<std::size_t>(step))
        , capacity_(step)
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
        const auto entry = static_cast<std::size_t>(position);
        if (entry == entries_.size()) {
            const std::size_t grown = entries_.size() + static_cast<std::size_t>(step_);
            entries_.resize(std::min(grown, static_cast<std::size_t>(capacity_)));
        }
        entries_[entry] = std::move(object);
        ++next_;
        if (next_ == capacity_)
            capacity_ += step_;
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
        capacity_ = step_;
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
    std::int32_t GetCapacity() const { return capacity_; }
    const FreePositions& GetFreePositions() const { return free_; }

    // Stream form, in two parts as the layer record orders them: the free
    // list (count, then each position), and later the capacity, the next
    // position and the record of every stored object in position order.
    void WriteFreePositions(Core::File& file) const
    {
        file.WriteInt32(static_cast<std::int32_t>(free_.size()));
        for (std::int32_t position : free_)
            file.WriteInt32(position);
    }

    void WriteEntries(Core::File& file) const
    {
        file.WriteInt32(GetCapacity());
        file.WriteInt32(next_);
        ForEach([&](std::int32_t, const T& object) { object.Write(file); });
    }

    // The free list is checked against the table when ReadEntries knows its
    // next position.
    static bool ReadFreePositions(Core::File& file, FreePositions& free)
    {
        std::int32_t count = 0;
        if (!file.ReadInt32(count) || !file.CheckCount(count, 4))
            return false;
        FreePositions read(static_cast<std::size_t>(count));
        for (std::int32_t& position : read)
            file.ReadInt32(position);
        if (file.HasFailed())
            return false;
        free = std::move(read);
        return true;
    }

    // Replaces the table with a stored one: a new object read by its Read for
    // every position not on the free list, each also passing
    // accept(position, object). False, the file failed and the table as it
    // was, for a table or free list that does not fit together, a record of
    // at least minRecordSize bytes each that cannot all be there, or any
    // record that fails.
    template <typename Accept>
    bool ReadEntries(Core::File& file, FreePositions free, int minRecordSize, Accept accept)
    {
        std::int32_t capacity = 0;
        std::int32_t next = 0;
        file.ReadInt32(capacity);
        file.ReadInt32(next);
        if (file.HasFailed())
            return false;
        // Nothing is sized from the stored values until they are within the
        // limit: a stream of a few bytes could otherwise ask for gigabytes.
        bool fits = next >= 1 && next < capacity && capacity <= kMaximumStoredTableCapacity
            && free.size() < static_cast<std::size_t>(next);
        std::vector<bool> isFree(fits ? static_cast<std::size_t>(next) : 0, false);
        for (std::int32_t position : free) {
            if (!fits || position < 1 || position >= next || isFree[static_cast<std::size_t>(position)]) {
                fits = false;
                break;
            }
            isFree[static_cast<std::size_t>(position)] = true;
        }
        if (!fits) {
            file.MarkFailed();
            return false;
        }
        if (!file.CheckCount(next - 1 - static_cast<std::int64_t>(free.size()), minRecordSize))
            return false;
        std::vector<std::unique_ptr<T>> entries(static_cast<std::size_t>(next));
        for (std::int32_t position = 1; position < next; ++position) {
            if (isFree[static_cast<std::size_t>(position)])
                continue;
            auto object = std::make_unique<T>();
            if (!object->Read(file))
                return false;
            if (!accept(position, *object)) {
                file.MarkFailed();
                return false;
            }
            entries[static_cast<std::size_t>(position)] = std::move(object);
        }
        entries_ = std::move(entries);
        capacity_ = capacity;
        next_ = next;
        free_ = std::move(free);
        return true;
    }

private:
    std::int32_t step_;
    // Every position below the next one, and more as the table grew.
    std::vector<std::unique_ptr<T>> entries_;
    std::int32_t capacity_;
    std::int32_t next_ = 1;
    std::deque<std::int32_t> free_;
};

} // namespace Collision2D
