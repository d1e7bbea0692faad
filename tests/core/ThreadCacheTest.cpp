// The allocator's per-thread caches: blocks crossing threads, batches going
// back to the table and threads that end. Each test uses block sizes of its
// own, so that the table's count of free items for them is its alone.
#include "core/MemoryPoolTable.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Core::MemoryPoolTable;

// Every item of a size is either free in the table or in the calling
// thread's cache, once the blocks are freed and the other threads have ended.
::testing::AssertionResult NothingLost(std::size_t size)
{
    std::lock_guard lock(Core::GetAllocatorMutex());
    const MemoryPoolTable& table = MemoryPoolTable::GetInstance();
    const int items = table.GetChunkCount(size) * MemoryPoolTable::kItemsPerChunk;
    const int free = table.GetFreeItemCount(size);
    const int cached = Core::GetThreadCachedItemCount(size);
    if (items > 0 && free + cached == items)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "size " << size << ": " << items << " items, " << free
                                         << " free in the table, " << cached << " cached";
}

int TableChunks(std::size_t size)
{
    std::lock_guard lock(Core::GetAllocatorMutex());
    return MemoryPoolTable::GetInstance().GetChunkCount(size);
}

TEST(ThreadCache, AThreadReusesTheBlockItFreedLast)
{
    constexpr std::size_t kSize = 2001;
    void* first = Core::LockedAllocate(kSize);
    void* second = Core::LockedAllocate(kSize);
    Core::LockedDeallocate(first, kSize);
    EXPECT_EQ(Core::LockedAllocate(kSize), first);
    Core::LockedDeallocate(first, kSize);
    Core::LockedDeallocate(second, kSize);
    EXPECT_TRUE(NothingLost(kSize));
}

TEST(ThreadCache, FreeingBeyondTheLimitReturnsBatchesOthersCanUse)
{
    constexpr std::size_t kSize = 2002;
    const int limit = Core::GetThreadCacheLimit(kSize);
    const int count = 10 * limit;
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back(Core::LockedAllocate(kSize));
    for (void* block : blocks)
        Core::LockedDeallocate(block, kSize);
    EXPECT_LE(Core::GetThreadCachedItemCount(kSize), limit);
    EXPECT_TRUE(NothingLost(kSize));

    // Another thread takes what this one gave back without a new chunk.
    const int chunks = TableChunks(kSize);
    std::thread([&] {
        std::vector<void*> taken;
        for (int i = 0; i < count - limit; ++i)
            taken.push_back(Core::LockedAllocate(kSize));
        for (void* block : taken)
            Core::LockedDeallocate(block, kSize);
    }).join();
    EXPECT_EQ(TableChunks(kSize), chunks);
    EXPECT_TRUE(NothingLost(kSize));
}

// Frees its block from a thread-local destructor that runs after the
// thread's cache has gone back to the table.
struct LateFree
{
    ~LateFree()
    {
        Core::LockedDeallocate(block, size);
        Core::LockedDeallocate(Core::LockedAllocate(size), size);
    }
    void* block = nullptr;
    std::size_t size = 0;
};

TEST(ThreadCache, AnEndingThreadReturnsItsCacheAndLateBlocksGoToTheTable)
{
    constexpr std::size_t kSize = 2003;
    std::thread([] {
        // Made before the cache, so destroyed after it.
        thread_local LateFree late;
        late.size = kSize;
        std::vector<void*> blocks;
        for (int i = 0; i < 100; ++i)
            blocks.push_back(Core::LockedAllocate(kSize));
        late.block = blocks.back();
        blocks.pop_back();
        for (void* block : blocks)
            Core::LockedDeallocate(block, kSize);
        EXPECT_GT(Core::GetThreadCachedItemCount(kSize), 0);
    }).join();
    EXPECT_TRUE(NothingLost(kSize));
}

// Four threads at a time, three times over, each allocating blocks of
// mixed sizes, stamping them and handing them to the next thread, which
// checks the stamp and frees them. A block handed out twice would carry
// another block's stamp; every item ends up back in the table.
TEST(ThreadCache, StressOfThreadsHandingBlocksAroundAndEnding)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 3;
    constexpr int kBlocks = 3000;
    constexpr std::array<std::size_t, 4> kSizes{2011, 17, 265, 1033};

    struct Block
    {
        void* address;
        std::size_t size;
        std::uint64_t stamp;
    };
    struct Mailbox
    {
        std::mutex mutex;
        std::vector<Block> blocks;
    };
    const auto stampOf = [](const void* address, std::size_t size) {
        std::uint64_t head;
        std::uint64_t tail;
        std::memcpy(&head, address, sizeof(head));
        std::memcpy(&tail, static_cast<const char*>(address) + size - sizeof(tail), sizeof(tail));
        return head == tail ? head : ~std::uint64_t{0};
    };

    std::atomic<int> faults{0};
    for (int round = 0; round < kRounds; ++round) {
        std::array<Mailbox, kThreads> mailboxes;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t, round] {
                int received = 0;
                const auto drain = [&] {
                    std::vector<Block> blocks;
                    {
                        std::lock_guard lock(mailboxes[t].mutex);
                        blocks.swap(mailboxes[t].blocks);
                    }
                    for (const Block& block : blocks) {
                        if (stampOf(block.address, block.size) != block.stamp)
                            ++faults;
                        Core::LockedDeallocate(block.address, block.size);
                    }
                    received += static_cast<int>(blocks.size());
                };
                Mailbox& next = mailboxes[(t + 1) % kThreads];
                for (int i = 0; i < kBlocks; ++i) {
                    const std::size_t size = kSizes[static_cast<std::size_t>(i + t) % kSizes.size()];
                    void* address = Core::LockedAllocate(size);
                    const std::uint64_t stamp = (std::uint64_t(round * kThreads + t) << 32) | std::uint64_t(i);
                    std::memcpy(address, &stamp, sizeof(stamp));
                    std::memcpy(static_cast<char*>(address) + size - sizeof(stamp), &stamp, sizeof(stamp));
                    {
                        std::lock_guard lock(next.mutex);
                        next.blocks.push_back({address, size, stamp});
                    }
                    if (i % 64 == 0)
                        drain();
                }
                if (!KelTest::WaitUntil([&] {
                        drain();
                        return received == kBlocks;
                    }))
                    ++faults;
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    EXPECT_EQ(faults.load(), 0);
    for (std::size_t size : kSizes)
        EXPECT_TRUE(NothingLost(size));
}

} // namespace
