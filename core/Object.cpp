#include "core/Object.h"

#include "core/ClassRegistry.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <new>

namespace Core {

namespace {

// The live-object count, kept per thread so that constructing an object
// costs no contended atomic: each thread adds to a record of its own and a
// read sums them. Records are never freed: the record of a thread that has
// ended goes to the next thread that starts counting, so the sum stays
// exact and the list stays as long as the most threads ever counting at once.
struct LiveCount
{
    std::atomic<std::int64_t> value{0}; // written by its owner only
    bool owned = true;                  // under countLock
    LiveCount* next = nullptr;          // under countLock
};

constinit std::mutex countLock;
constinit LiveCount* counts = nullptr;
// Objects made or destroyed by threads that are ending, or without a record.
constinit std::atomic<std::int64_t> unownedCount{0};
// Trivial thread-locals, readable until the thread is gone, even from the
// destructors of other thread-locals.
constinit thread_local LiveCount* threadCount = nullptr;
constinit thread_local bool threadEnding = false;

// Gives the thread's record up when the thread ends.
struct CountRelease
{
    ~CountRelease()
    {
        std::lock_guard lock(countLock);
        threadCount->owned = false;
        threadCount = nullptr;
        threadEnding = true;
    }
};

// The calling thread's record, taken at its first count; null once it is
// ending or when no memory is left for one.
LiveCount* TakeCount()
{
    if (threadEnding)
        return nullptr;
    std::lock_guard lock(countLock);
    LiveCount* count = counts;
    while (count && count->owned)
        count = count->next;
    if (count) {
        count->owned = true;
    } else {
        count = new (std::nothrow) LiveCount();
        if (!count)
            return nullptr;
        count->next = counts;
        counts = count;
    }
    threadCount = count;
    static thread_local CountRelease release;
    return threadCount;
}

void CountObjects(std::int64_t delta)
{
    LiveCount* count = threadCount;
    if (!count) [[unlikely]]
        count = TakeCount();
    // Only the owner writes the record: a plain load and store, no locked add.
    if (count) [[likely]]
        count->value.store(count->value.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
    else
        unownedCount.fetch_add(delta);
}

} // namespace

Object::Object()
{
    CountObjects(1);
}

Object::Object(const Object& other)
    : Base(other)
{
    CountObjects(1);
}

Object::~Object()
{
    CountObjects(-1);
}

Object* Object::Clone() const
{
    return new Object();
}

void Object::Write(File&)
{
}

void Object::Read(File&)
{
}

const char* Object::GetClassName() const
{
    return "Object";
}

int Object::GetSize() const
{
    return static_cast<int>(sizeof(Object));
}

int Object::GetLiveObjectCount()
{
    std::lock_guard lock(countLock);
    std::int64_t sum = unownedCount.load();
    for (const LiveCount* count = counts; count; count = count->next)
        sum += count->value.load(std::memory_order_relaxed);
    return static_cast<int>(sum);
}

void Release(Object* object)
{
    if (!object)
        return;
    const int left = object->RemoveReference();
    if (left == 0) {
        delete object;
        return;
    }
#ifndef NDEBUG
    // Already destroyed once, or owned without a count (which its owner
    // deletes): deleting again would free it twice.
    if (left < 0)
        std::fprintf(stderr, "Core::Release: an object of class %s released more often than it was referenced\n",
                     object->GetClassName());
#endif
}

} // namespace Core
