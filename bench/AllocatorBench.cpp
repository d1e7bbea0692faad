// Pooled allocate-and-release of a small engine object against the system
// allocator's new/delete of the same size.
#include "core/MemoryPoolTable.h"
#include "core/Object.h"

#include <benchmark/benchmark.h>

#include <new>

namespace {

// 48 bytes on x86-64: vtable, count, and padding-free payload.
class Probe48 : public Core::Object
{
public:
    char payload[32] = {};
};
static_assert(sizeof(Probe48) == 48);

void PooledObject(benchmark::State& state)
{
    for (auto _ : state) {
        void* block = Core::LockedAllocate(sizeof(Probe48));
        benchmark::DoNotOptimize(block);
        Core::LockedDeallocate(block, sizeof(Probe48));
    }
}
BENCHMARK(PooledObject);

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
        void* block = ::operator new(sizeof(Probe48));
        benchmark::DoNotOptimize(block);
        ::operator delete(block, sizeof(Probe48));
    }
}
BENCHMARK(SystemNewDelete);

} // namespace
