/*
 * Keeps one pool per request size below kMaxPooledSize, each a list of malloc'd chunks of
 * kItemsPerChunk items, and hands out items from a free list first, then from the untouched tail
 * of the newest chunk. Freed items and returned chains go back on the free list through a link
 * stored in the item itself, so chunks stay allocated while the table lives. Larger requests go
 * straight to malloc and free. The table takes no lock itself; the allocator mutex below lives in
 * constant-initialised storage that no destructor touches.
 */
#include "core/MemoryPoolTable.h"

#include <cstdlib>
#include <new>

namespace Core {

MemoryPoolTable::MemoryPoolTable() = default;

MemoryPoolTable::~MemoryPoolTable()
{
    for (Pool* pool : pools_) {
        if (!pool)
            continue;
        for (Chunk* chunk = pool->chunks; chunk;) {
            Chunk* next = chunk->next;
            std::free(chunk->items);
            std::free(chunk);
            chunk = next;
        }
        std::free(pool);
    }
}

MemoryPoolTable& MemoryPoolTable::GetInstance()
{
    // Leaked on purpose; see the header.
    static MemoryPoolTable* instance = new MemoryPoolTable();
    return *instance;
}

MemoryPoolTable::Pool* MemoryPoolTable::GetPool(std::size_t size)
{
    Pool*& pool = pools_[size];
    if (!pool) {
        void* memory = std::malloc(sizeof(Pool));
        if (!memory)
            return nullptr;
        pool = new (memory) Pool();
        // Items smaller than a link are rounded up so a free item can hold one: with 8-byte
        // pointers, a 3-byte request gets 8-byte items and a 2048-byte chunk.
        pool->itemSize = size < kMinItemSize ? kMinItemSize : size;
    }
    return pool;
}

bool MemoryPoolTable::AddChunk(Pool& pool)
{
    auto* chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk)));
    if (!chunk)
        return false;
    chunk->items = static_cast<unsigned char*>(std::malloc(pool.itemSize * kItemsPerChunk));
    if (!chunk->items) {
        std::free(chunk);
        return false;
    }
    // Callers add a chunk only when the pool has neither free nor fresh items, so pointing fresh
    // at the new chunk discards nothing.
    chunk->next = pool.chunks;
    pool.chunks = chunk;
    pool.fresh = chunk->items;
    pool.freshCount = kItemsPerChunk;
    return true;
}

unsigned char* MemoryPoolTable::TakeItem(Pool& pool)
{
    unsigned char* item = pool.freeList;
    // Recently freed items are reused before fresh ones, so untouched chunk memory stays
    // untouched.
    if (item) {
        pool.freeList = Link(item);
        return item;
    }
    if (pool.freshCount == 0)
        return nullptr;
    item = pool.fresh;
    pool.fresh += pool.itemSize;
    --pool.freshCount;
    return item;
}

void* MemoryPoolTable::Allocate(std::size_t size)
{
    // For example, 100 bytes comes from the 100-byte pool and 4096 bytes from malloc.
    if (size >= kMaxPooledSize)
        return std::malloc(size);
    Pool* pool = GetPool(size);
    if (!pool)
        return nullptr;
    unsigned char* item = TakeItem(*pool);
    if (!item && AddChunk(*pool))
        item = TakeItem(*pool);
    return item;
}

void MemoryPoolTable::Deallocate(void* block, std::size_t size)
{
    if (!block)
        return;
    if (size >= kMaxPooledSize) {
        std::free(block);
        return;
    }
    Pool* pool = pools_[size];
    if (!pool)
        return; // Never came from this table.
    auto* item = static_cast<unsigned char*>(block);
    SetLink(item, pool->freeList);
    pool->freeList = item;
}

unsigned char* MemoryPoolTable::TakeBatch(std::size_t size, int count, int& taken)
{
    taken = 0;
    Pool* pool = GetPool(size);
    if (!pool)
        return nullptr;
    unsigned char* head = TakeItem(*pool);
    if (!head && AddChunk(*pool))
        head = TakeItem(*pool);
    if (!head)
        return nullptr;
    unsigned char* tail = head;
    // No second chunk is added here, so taken may end below count; a count of 1 or less still
    // yields one item.
    for (taken = 1; taken < count; ++taken) {
        unsigned char* next = TakeItem(*pool);
        if (!next)
            break;
        SetLink(tail, next);
        tail = next;
    }
    SetLink(tail, nullptr);
    return head;
}

void MemoryPoolTable::ReturnChain(std::size_t size, unsigned char* head, unsigned char* tail)
{
    // A block freed with a size never allocated makes the pool; only when
    // even that fails is the chain left to the heap.
    Pool* pool = GetPool(size);
    if (!pool)
        return;
    // The old free list hangs off tail, so the chain sits in front in its own order.
    SetLink(tail, pool->freeList);
    pool->freeList = head;
}

int MemoryPoolTable::GetChunkCount(std::size_t size) const
{
    const Pool* pool = size < kMaxPooledSize ? pools_[size] : nullptr;
    int count = 0;
    for (const Chunk* chunk = pool ? pool->chunks : nullptr; chunk; chunk = chunk->next)
        ++count;
    return count;
}

int MemoryPoolTable::GetFreeItemCount(std::size_t size) const
{
    const Pool* pool = size < kMaxPooledSize ? pools_[size] : nullptr;
    // Items handed out in batches are not counted until they come back.
    int count = pool ? pool->freshCount : 0;
    for (const unsigned char* item = pool ? pool->freeList : nullptr; item; item = Link(item))
        ++count;
    return count;
}

namespace {
// A union member is never destroyed: the lock outlives every static destructor
// and detached thread. constinit makes it usable before any initialiser runs.
union ImmortalMutex
{
    constexpr ImmortalMutex() : mutex() {}
    ~ImmortalMutex() {}
    std::mutex mutex;
};
constinit ImmortalMutex allocatorMutex;
} // namespace

std::mutex& GetAllocatorMutex()
{
    return allocatorMutex.mutex;
}

} // namespace Core
