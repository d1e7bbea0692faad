#pragma once

#include "core/SmartPointer.h"

#include <cassert>
#include <cstddef>
#include <vector>

namespace Renderer {

// A growable list of counted references in insertion order: the states of a
// pass, the passes of a technique, the techniques of an effect.
template <typename T>
class ReferenceList
{
public:
    void Add(T* item) { items_.emplace_back(item); }

    // index must be below the count.
    T* Get(int index) const
    {
        assert(index >= 0 && index < GetCount());
        return items_[static_cast<std::size_t>(index)].Get();
    }

    int GetCount() const { return static_cast<int>(items_.size()); }

    // A list of clones of the entries, in the same order.
    ReferenceList CloneEntries() const
    {
        ReferenceList clones;
        clones.items_.reserve(items_.size());
        for (const Core::SmartPointer<T>& item : items_)
            clones.items_.emplace_back(item->Clone());
        return clones;
    }

    std::vector<Core::SmartPointer<T>>& GetEntries() { return items_; }
    const std::vector<Core::SmartPointer<T>>& GetEntries() const { return items_; }

private:
    std::vector<Core::SmartPointer<T>> items_;
};

} // namespace Renderer
