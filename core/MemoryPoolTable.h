#pragma once

#include <cstddef>
#include <cstring>
#include <mutex>

namespace Core {

// Exact-size pools for engine objects. Blocks below kMaxPooledSize come from
// the pool of their size; larger ones from the runtime heap. Items carry no
// header, so a block must be freed with the size it was allocated with.
// The table takes no lock of its own: its users hold the allocator mutex.
class MemoryPoolTable
{
public:
    // Largest pooled request is kMaxPooledSize - 1 bytes.
    static constexpr std::size_t kMaxPooledSize = 4096;
    // A free item holds a 64-bit link to the next free item.
    static constexpr std::size_t kMinItemSize = sizeof(void*);
    static constexpr int kItemsPerChunk = 256;

    MemoryPoolTable();
    ~MemoryPoolTable();
    MemoryPoolTable(const MemoryPoolTable&) = delete;
    MemoryPoolTable& operator=(const MemoryPoolTable&) = delete;

    // The process-wide table. Never destroyed: detached threads and late static
    // destructors may still hold pooled blocks when the process ends.
    static MemoryPoolTable& GetInstance();

    // Null when the heap is exhausted.
    void* Allocate(std::size_t size);
    void Deallocate(void* block, std::size_t size);

    // Batches for the per-thread caches, sizes below kMaxPooledSize only.
    // TakeBatch unlinks up to count free items (adding a chunk when none is
    // free) and returns them as a null-ended chain, setting taken; null when
    // the heap is exhausted. ReturnChain puts back a chain from head to tail,
    // its order kept, in front of the free list.
    unsigned char* TakeBatch(std::size_t size, int count, int& taken);
    void ReturnChain(std::size_t size, unsigned char* head, unsigned char* tail);

    // The link a free item holds to the next. Items of odd sizes are not
    // pointer-aligned, so links are copied in and out byte-wise.
    static unsigned char* Link(const unsigned char* item)
    {
        unsigned char* next;
        std::memcpy(&next, item, sizeof(next));
        return next;
    }
    static void SetLink(unsigned char* item, unsigned char* next) { std::memcpy(item, &next, sizeof(next)); }

    // Statistics for tests: chunks and free items of the pool for one size
    // (0 when that pool does not exist yet).
    int GetChunkCount(std::size_t size) const;
    int GetFreeItemCount(std::size_t size) const;

private:
    struct Chunk
    {
        Chunk* next;
        unsigned char* items;
    };
    struct Pool
    {
        Chunk* chunks = nullptr;
        unsigned char* freeList = nullptr;
        // The newest chunk's items never handed out, ascending from fresh:
        // linked only as they are taken, so a chunk's memory is touched only
        // as far as it is used.
        unsigned char* fresh = nullptr;
        int freshCount = 0;
        std::size_t itemSize = 0;
    };

    Pool* GetPool(std::size_t size);
    bool AddChunk(Pool& pool);
    // A free item, from the free list before the fresh ones; null when none.
    static unsigned char* TakeItem(Pool& pool);

    Pool* pools_[kMaxPooledSize] = {};
};

// The one process-wide allocator lock, guarding the process-wide table.
// Constant-initialised and never destroyed, so it exists before the first
// static initialiser and after the last destructor.
std::mutex& GetAllocatorMutex();

// The thread-safe entry points over the process-wide table, for every thread
// (core/ThreadCache.cpp). Each thread keeps a cache of free items per size and
// takes the lock only to move a batch between its cache and the table, so
// the common path takes no lock; a block may be freed on any thread. A thread
// that ends returns its cache to the table. Allocate throws
// Core::BadAllocation when no block can be had.
void* LockedAllocate(std::size_t size);
void LockedDeallocate(void* block, std::size_t size);

// Free items of one size that the calling thread keeps in its cache, and the
// most it keeps before it returns a batch to the table; for tests.
int GetThreadCachedItemCount(std::size_t size);
int GetThreadCacheLimit(std::size_t size);

} // namespace Core
