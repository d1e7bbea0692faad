// A saved game's worth of small objects written to memory and read back.
#include "core/MemoryFile.h"
#include "tests/support/TestNode.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 25,000 parent-child pairs: 50,000 objects in one file's table.
constexpr int kPairs = 25000;

void ObjectStreamRoundTrip(benchmark::State& state)
{
    KelTest::RegisterStreamClasses();
    std::vector<Core::SmartPointer<KelTest::TestNode>> pairs;
    pairs.reserve(kPairs);
    for (int i = 0; i < kPairs; ++i)
        pairs.push_back(KelTest::MakeParentAndChild());

    for (auto _ : state) {
        Core::MemoryFile file;
        for (const auto& parent : pairs)
            file.WriteObject(parent.Get());
        Core::MemoryFile copy(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
        int read = 0;
        while (copy.GetBytesLeft() > 0 && copy.ReadObject())
            ++read;
        if (read != kPairs || copy.HasFailed())
            state.SkipWithError("object stream did not round-trip");
    }
}

} // namespace

BENCHMARK(ObjectStreamRoundTrip)->Unit(benchmark::kMillisecond);
