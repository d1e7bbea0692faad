#pragma once

#include <cstddef>
#include <mutex>

namespace Core {

// Exact-size pools for engine objects. Blocks below kMaxPooledSize come from
// the pool of their size; larger ones from the runtime heap. Items carry no
// header, so a block must be freed with the size it was allocated with.
// The table takes no lock of its own: the locked entry points below do.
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
        // Items of odd sizes are not pointer-aligned, so links are copied
        // in and out of them byte-wise (see Link/SetLink).
        unsigned char* freeList = nullptr;
        std::size_t itemSize = 0;
    };

    static unsigned char* Link(const unsigned char* item);
    static void SetLink(unsigned char* item, unsigned char* next);
    Pool* GetPool(std::size_t size);
    bool AddChunk(Pool& pool);

    Pool* pools_[kMaxPooledSize] = {};
};

// The one process-wide allocator lock. Constant-initialised and never destroyed,
// so it exists before the first static initialiser and after the last destructor.
std::mutex& GetAllocatorMutex();

// Locked entry points over the process-wide table. Allocate throws
// Core::BadAllocation when no block can be had.
void* LockedAllocate(std::size_t size);
void LockedDeallocate(void* block, std::size_t size);

} // namespace Core
