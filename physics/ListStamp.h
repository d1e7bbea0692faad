#pragma once

#include <atomic>
#include <cstdint>

namespace Physics2D {

// Marks an item as listed in one build of a list, so the engine builds its
// per-step lists without duplicates in one pass instead of searching the
// list for every item. Each build takes a new stamp; an item carries the
// stamp of the last build that listed it. A copied item is listed nowhere.
class ListStamp
{
public:
    ListStamp() = default;
    ListStamp(const ListStamp&) {}
    ListStamp& operator=(const ListStamp&) { return *this; }

    // A stamp no item carries yet. Process-wide, so a body shared by two
    // engines (the static body) is never taken for listed by the other's
    // build.
    static std::uint64_t Next()
    {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    bool IsListed(std::uint64_t stamp) const { return stamp_ == stamp; }
    // True when the item was not yet listed under the stamp; it is now.
    bool List(std::uint64_t stamp)
    {
        if (stamp_ == stamp)
            return false;
        stamp_ = stamp;
        return true;
    }

private:
    std::uint64_t stamp_ = 0;
};

} // namespace Physics2D
