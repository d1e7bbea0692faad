// The allocator's thread-safe entry points: a per-thread cache of free items
// in front of the process-wide table, so that the common path takes no lock.
#include "core/BadAllocation.h"
#include "core/MemoryPoolTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Core {

namespace {

constexpr std::size_t kMaxPooledSize = MemoryPoolTable::kMaxPooledSize;
// A batch moved under the lock holds about this many bytes, within
// kMinBatch..kMaxBatch items: small items move many at a time, large ones a
// few, so a thread keeps little memory of a size it stopped using.
constexpr std::size_t kBatchBytes = 32 * 1024;
constexpr std::size_t kMinBatch = 4;
constexpr std::size_t kMaxBatch = 64;

int BatchSize(std::size_t size)
{
    const std::size_t itemSize = std::max(size, MemoryPoolTable::kMinItemSize);
    return static_cast<int>(std::clamp(kBatchBytes / itemSize, kMinBatch, kMaxBatch));
}

// The free items of one size that a thread keeps, last freed first. Above
// limit items a free returns a batch (half of them) to the table.
struct FreeList
{
    unsigned char* head;
    std::int32_t count;
    std::int32_t limit; // 0 until the first batch moves
};

// Zero-filled from calloc: a fresh cache holds nothing.
struct ThreadCache
{
    FreeList lists[kMaxPooledSize];
};

// Trivial thread-locals, readable until the thread is gone, even from the
// destructors of other thread-locals.
constinit thread_local ThreadCache* currentCache = nullptr;
constinit thread_local bool threadEnding = false;

// Hands the thread's cache back to the table when the thread ends. Blocks
// freed after that (by later thread-local destructors) go straight to the
// table under the lock.
struct CacheReturn
{
    ~CacheReturn();
};

// The end of the chain of count items starting at head.
unsigned char* ChainTail(unsigned char* head, int count)
{
    for (int i = 1; i < count; ++i)
        head = MemoryPoolTable::Link(head);
    return head;
}

CacheReturn::~CacheReturn()
{
    ThreadCache* cache = currentCache;
    currentCache = nullptr;
    threadEnding = true;
    if (!cache)
        return;
    {
        std::lock_guard lock(GetAllocatorMutex());
        MemoryPoolTable& table = MemoryPoolTable::GetInstance();
        for (std::size_t size = 0; size < kMaxPooledSize; ++size) {
            FreeList& list = cache->lists[size];
            if (list.count > 0)
                table.ReturnChain(size, list.head, ChainTail(list.head, list.count));
        }
    }
    std::free(cache);
}

// The calling thread's cache, made at its first use; null once the thread
// is ending or when there is no memory for one (the caller then uses the
// table directly).
ThreadCache* GetCache()
{
    if (currentCache || threadEnding)
        return currentCache;
    static thread_local CacheReturn cacheReturn;
    currentCache = static_cast<ThreadCache*>(std::calloc(1, sizeof(ThreadCache)));
    return currentCache;
}

unsigned char* Pop(FreeList& list)
{
    unsigned char* item = list.head;
    if (item) {
        list.head = MemoryPoolTable::Link(item);
        --list.count;
    }
    return item;
}

// An empty list takes a batch from the table; null when the heap is
// exhausted.
void* Refill(FreeList& list, std::size_t size)
{
    list.limit = 2 * BatchSize(size);
    {
        std::lock_guard lock(GetAllocatorMutex());
        list.head = MemoryPoolTable::GetInstance().TakeBatch(size, list.limit / 2, list.count);
    }
    return Pop(list);
}

// A list above its limit returns the batch of its most recent items.
void Flush(FreeList& list, std::size_t size)
{
    if (list.limit == 0) {
        list.limit = 2 * BatchSize(size);
        if (list.count <= list.limit)
            return;
    }
    const int batch = list.limit / 2;
    unsigned char* head = list.head;
    unsigned char* tail = ChainTail(head, batch);
    list.head = MemoryPoolTable::Link(tail);
    list.count -= batch;
    std::lock_guard lock(GetAllocatorMutex());
    MemoryPoolTable::GetInstance().ReturnChain(size, head, tail);
}

void Push(FreeList& list, void* block, std::size_t size)
{
    auto* item = static_cast<unsigned char*>(block);
    MemoryPoolTable::SetLink(item, list.head);
    list.head = item;
    if (++list.count > list.limit) [[unlikely]]
        Flush(list, size);
}

void* AllocateSlowly(std::size_t size)
{
    if (size >= kMaxPooledSize)
        return std::malloc(size);
    if (ThreadCache* cache = GetCache())
        return Refill(cache->lists[size], size);
    std::lock_guard lock(GetAllocatorMutex());
    return MemoryPoolTable::GetInstance().Allocate(size);
}

void DeallocateSlowly(void* block, std::size_t size)
{
    if (size >= kMaxPooledSize) {
        std::free(block);
        return;
    }
    if (ThreadCache* cache = GetCache()) {
        Push(cache->lists[size], block, size);
        return;
    }
    std::lock_guard lock(GetAllocatorMutex());
    MemoryPoolTable::GetInstance().Deallocate(block, size);
}

} // namespace

void* LockedAllocate(std::size_t size)
{
    if (size < kMaxPooledSize && currentCache) [[likely]] {
        if (unsigned char* item = Pop(currentCache->lists[size])) [[likely]]
            return item;
    }
    void* block = AllocateSlowly(size);
    if (!block)
        throw BadAllocation();
    return block;
}

void LockedDeallocate(void* block, std::size_t size)
{
    if (!block)
        return;
    if (size < kMaxPooledSize && currentCache) [[likely]] {
        Push(currentCache->lists[size], block, size);
        return;
    }
    DeallocateSlowly(block, size);
}

int GetThreadCachedItemCount(std::size_t size)
{
    return size < kMaxPooledSize && currentCache ? currentCache->lists[size].count : 0;
}

int GetThreadCacheLimit(std::size_t size)
{
    return 2 * BatchSize(size);
}

} // namespace Core
