// The engine pools against glibc's malloc, row beside row, in the patterns a
// game has: a pair, a batch freed in order or shuffled, mixed sizes and four
// threads at once. Every row runs after a thread has existed, as in the game:
// glibc takes faster paths while a process has never had a second thread.
#include "core/MemoryPoolTable.h"
#include "core/Object.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>
#include <vector>

namespace {

// 48 bytes on x86-64: vtable, handle, count and the payload.
class Probe48 : public Core::Object
{
public:
    char payload[32] = {};
};
static_assert(sizeof(Probe48) == 48);

[[maybe_unused]] const bool threadHasExisted = [] {
    std::thread([] {}).join();
    return true;
}();

struct Pool
{
    static void* Allocate(std::size_t size) { return Core::LockedAllocate(size); }
    static void Free(void* block, std::size_t size) { Core::LockedDeallocate(block, size); }
};

struct Malloc
{
    static void* Allocate(std::size_t size) { return std::malloc(size); }
    static void Free(void* block, std::size_t) { std::free(block); }
};

constexpr std::size_t kPairSize = sizeof(Probe48);
constexpr int kBatch = 10000;

// Allocate and free one block, the commonest pattern of all.
template <typename A>
void Pair(benchmark::State& state)
{
    for (auto _ : state) {
        void* block = A::Allocate(kPairSize);
        benchmark::DoNotOptimize(block);
        A::Free(block, kPairSize);
    }
}
BENCHMARK(Pair<Pool>);
BENCHMARK(Pair<Malloc>);
// Each thread runs its own pairs: the cost of sharing the allocator.
BENCHMARK(Pair<Pool>)->Threads(4)->UseRealTime();
BENCHMARK(Pair<Malloc>)->Threads(4)->UseRealTime();

// An engine object through its class operators, against the same object
// size from the global operators.
void EngineObjectNewDelete(benchmark::State& state)
{
    for (auto _ : state) {
        auto* object = new Probe48();
        benchmark::DoNotOptimize(object);
        delete object;
    }
}
BENCHMARK(EngineObjectNewDelete);

void SystemNewDelete(benchmark::State& state)
{
    for (auto _ : state) {
        void* block = ::operator new(kPairSize);
        benchmark::DoNotOptimize(block);
        ::operator delete(block, kPairSize);
    }
}
BENCHMARK(SystemNewDelete);

// The order blocks are freed in: as allocated, or shuffled once with a fixed
// seed so every run frees in the same order.
std::vector<int> FreeOrder(int count, bool shuffled)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    if (shuffled)
        std::shuffle(order.begin(), order.end(), std::mt19937(42));
    return order;
}

// Allocates kBatch blocks of the given sizes, then frees them in the order
// given. Items are blocks, so times are per block.
template <typename A>
void RunBatch(benchmark::State& state, const std::vector<std::size_t>& sizes, const std::vector<int>& order)
{
    std::vector<void*> blocks(sizes.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < sizes.size(); ++i)
            blocks[i] = A::Allocate(sizes[i]);
        benchmark::DoNotOptimize(blocks.data());
        for (int i : order)
            A::Free(blocks[static_cast<std::size_t>(i)], sizes[static_cast<std::size_t>(i)]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sizes.size()));
}

template <typename A>
void Batch(benchmark::State& state)
{
    RunBatch<A>(state, std::vector<std::size_t>(kBatch, kPairSize), FreeOrder(kBatch, false));
}
BENCHMARK(Batch<Pool>);
BENCHMARK(Batch<Malloc>);

template <typename A>
void BatchShuffledFree(benchmark::State& state)
{
    RunBatch<A>(state, std::vector<std::size_t>(kBatch, kPairSize), FreeOrder(kBatch, true));
}
BENCHMARK(BatchShuffledFree<Pool>);
BENCHMARK(BatchShuffledFree<Malloc>);

// Sizes from 8 to 512 bytes, drawn with a fixed seed, freed shuffled.
template <typename A>
void MixedSizes(benchmark::State& state)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> size(8, 512);
    std::vector<std::size_t> sizes(kBatch);
    for (std::size_t& s : sizes)
        s = size(random);
    RunBatch<A>(state, sizes, FreeOrder(kBatch, true));
}
BENCHMARK(MixedSizes<Pool>);
BENCHMARK(MixedSizes<Malloc>);

} // namespace
