/*
 * Tests the size-bucketed pool allocator. Requests below 4096 bytes are carved from chunks of
 * kItemsPerChunk items per size, and larger ones take no chunk. Freed items are handed out again
 * last-in first-out, and null frees are ignored at every entry point. The file also checks sized
 * delete through Core::Base, the failure of an oversized request, the locked entry points under
 * several threads, and the allocator inside std::vector.
 */
#include "core/Allocator.h"
#include "core/BadAllocation.h"
#include "core/MemoryPoolTable.h"
#include "core/Object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using Core::MemoryPoolTable;

TEST(MemoryPoolTable, TinyRequestsGetTheirOwnEightBytePools)
{
    MemoryPoolTable table;
    for (std::size_t size = 0; size < 8; ++size) {
        void* a = table.Allocate(size);
        void* b = table.Allocate(size);
        ASSERT_NE(a, nullptr);
        // Consecutive items of a fresh chunk lie 8 bytes apart even for sizes 0 to 7, and each
        // size counts its own chunk. If two sizes shared a pool, the free count at the second size
        // would have dropped by 4 instead of 2.
        EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 8) << size;
        EXPECT_EQ(table.GetChunkCount(size), 1) << size;
        EXPECT_EQ(table.GetFreeItemCount(size), MemoryPoolTable::kItemsPerChunk - 2) << size;
    }
}

TEST(MemoryPoolTable, GrowsByChunksAndReusesLastFreed)
{
    MemoryPoolTable table;
    std::set<void*> blocks;
    for (int i = 0; i < MemoryPoolTable::kItemsPerChunk; ++i)
        blocks.insert(table.Allocate(40));
    // The loop made kItemsPerChunk requests and got 256 distinct blocks, so the next request of
    // the same size opens a second chunk.
    EXPECT_EQ(blocks.size(), 256u);
    EXPECT_EQ(table.GetChunkCount(40), 1);
    void* extra = table.Allocate(40);
    EXPECT_EQ(table.GetChunkCount(40), 2);
    EXPECT_EQ(blocks.count(extra), 0u);

    void* freed = *blocks.begin();
    table.Deallocate(freed, 40);
    // The item freed last is the next one handed out for its size.
    EXPECT_EQ(table.Allocate(40), freed);
}

TEST(MemoryPoolTable, OnlyBlocksBelow4096ArePooled)
{
    MemoryPoolTable table;
    void* pooled = table.Allocate(4095);
    void* heap = table.Allocate(4096);
    EXPECT_EQ(table.GetChunkCount(4095), 1);
    EXPECT_EQ(table.GetChunkCount(4096), 0);
    table.Deallocate(pooled, 4095);
    table.Deallocate(heap, 4096);
    // Freeing the only pooled block brings its chunk back to a full free count, while the
    // 4096-byte block never had a chunk.
    EXPECT_EQ(table.GetFreeItemCount(4095), MemoryPoolTable::kItemsPerChunk);
}

TEST(MemoryPoolTable, FreeingNullDoesNothing)
{
    MemoryPoolTable table;
    table.Deallocate(nullptr, 16);
    table.Deallocate(nullptr, 5000);
    Core::LockedDeallocate(nullptr, 16);
    Core::Base::operator delete(nullptr, 16);
    Core::Allocator<int>().deallocate(nullptr, 0);
    EXPECT_EQ(table.GetChunkCount(16), 0);
}

// Deleting through Core::Base* must free with the derived size; under ASan the
// sized-delete check fails the test otherwise.
class Large : public Core::Object
{
public:
    char payload[200] = {};
};

TEST(MemoryPoolTable, DeleteThroughBasePassesDerivedSize)
{
    Core::Base* object = new Large();
    delete object;
    SUCCEED();
}

TEST(MemoryPoolTable, BadAllocationSaysSo)
{
    EXPECT_STREQ(Core::BadAllocation().what(), "bad allocation");
    // (SIZE_MAX / 4) elements of 8 bytes need more than SIZE_MAX bytes, so allocate throws
    // something caught as std::bad_alloc.
    EXPECT_THROW(Core::Allocator<std::uint64_t>().allocate(SIZE_MAX / 4), std::bad_alloc);
}

TEST(MemoryPoolTable, ThreadsNeverShareABlock)
{
    // Each thread stamps its live blocks and checks the stamp before freeing:
    // a block handed out twice would carry another thread's stamp.
    constexpr int kThreads = 4;
    constexpr int kPairs = 100000;
    std::vector<std::thread> threads;
    std::vector<int> faults(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &faults] {
            std::vector<std::pair<void*, std::size_t>> live;
            for (int i = 0; i < kPairs; ++i) {
                // Sizes cycle through 8 to 128 in steps of 8, shifted by thread. For example,
                // thread 1 at i = 2 gives (14 + 1) % 16 = 15, which is 128 bytes.
                const std::size_t size = 8 * (1 + static_cast<std::size_t>((i * 7 + t) % 16));
                auto* block = static_cast<std::uint32_t*>(Core::LockedAllocate(size));
                // Dividing the stamp by kPairs gives the thread back, so thread 2 at i = 5 stamps
                // 200005.
                const std::uint32_t stamp = static_cast<std::uint32_t>(t * kPairs + i);
                *block = stamp;
                live.emplace_back(block, size);
                // Up to 17 blocks are held before freeing, so allocations and frees of different
                // threads interleave on the same pools.
                if (live.size() > 16 || i == kPairs - 1) {
                    for (auto& [p, s] : live) {
                        auto* b = static_cast<std::uint32_t*>(p);
                        if (*b / kPairs != static_cast<std::uint32_t>(t))
                            ++faults[t];
                        Core::LockedDeallocate(p, s);
                    }
                    live.clear();
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(faults[t], 0) << t;
}

TEST(Allocator, WorksInStandardContainers)
{
    std::vector<int, Core::Allocator<int>> numbers;
    for (int i = 0; i < 1000; ++i)
        numbers.push_back(i);
    EXPECT_EQ(numbers[999], 999);
}

} // namespace
