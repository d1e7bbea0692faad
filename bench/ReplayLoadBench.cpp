// The memory a replay takes when it starts: a replay-data file of empty
// frames (14 bytes each) is played from the headless game harness, and the
// heap the pass that reads it adds is measured, at its peak within the pass
// and what stays while the replay plays.
#include "bench/AllocationCounter.h"
#include "core/MemoryFile.h"
#include "framework/Game.h"
#include "framework/ReplayTape.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

using KelTest::GameHarness;

// The figure does not depend on the build: the heap holds what the game
// asks of it.
constexpr std::size_t kFileBytes = std::size_t{10} << 20;
constexpr double kMiB = 1024.0 * 1024.0;

// count frames without input, each of one fixed pass.
std::string EmptyFrames(std::size_t count)
{
    Kelvane::ReplayTape tape;
    Kelvane::ReplayFrame frame;
    frame.dt = static_cast<float>(GameHarness::kFixedFrameTime / 1000.0);
    for (std::size_t i = 0; i < count; ++i)
        tape.Append(frame);
    Core::MemoryFile file;
    tape.Write(file);
    const Core::ByteBuffer& bytes = file.GetBuffer();
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
}

void ReplayStart(benchmark::State& state)
{
    KelTest::PrepareHeadlessGames();
    for (auto _ : state) {
        std::string image;
        GameHarness harness(KelTest::TestGameCreator(new KelTest::TestLevelFactory({"a"}, {[&](unsigned index) {
            const KelTest::Skeleton skeleton = KelTest::BuildSkeleton(index);
            KelTest::AddFallingBox(*skeleton.layer1, "body", image, {0.0f, 100.0f}, 32.0f);
            return skeleton.level;
        }})));
        image = KelTest::WriteSolidImage(harness, "body.png", 64, {255, 0, 0});
        harness.Step(1);
        // The replay's state, from a short recording.
        harness.Game().ReplayRecordingStart("big");
        harness.Step(1);
        harness.Game().ReplayRecordingStop();
        harness.Step(1);
        const std::string frames = EmptyFrames((kFileBytes - 4) / Kelvane::kMinReplayFrameBytes);
        harness.WriteFile("Saves/big_replayData", frames);

        const std::size_t before = KelBench::GetLiveBytes();
        KelBench::ResetPeakBytes();
        harness.Game().ReplayStart("big");
        harness.Step(1);
        state.counters["file_MiB"] = static_cast<double>(frames.size()) / kMiB;
        state.counters["peak_added_MiB"] = static_cast<double>(KelBench::GetPeakBytes() - before) / kMiB;
        state.counters["kept_added_MiB"] = static_cast<double>(KelBench::GetLiveBytes() - before) / kMiB;
        state.counters["replaying"] = harness.Game().IsReplaying() ? 1.0 : 0.0;
        harness.Game().ReplayStop();
        harness.Step(1);
    }
}

BENCHMARK(ReplayStart)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
