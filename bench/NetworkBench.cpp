// The transport's figures: the frame assembler over 1 MiB of 100-byte frames
// in 1,500-byte chunks (target: 200 MB/s, no allocation but the delivered
// frames), the round trip of a 100-byte frame between two loopback sessions
// with worker dispatch (target: median under 1 ms), and the processor time of
// an idle open session with a 1 ms select time-out (target: under 5% of one
// core).
#include "bench/AllocationCounter.h"
#include "core/Clock.h"
#include "network/FrameAssembler.h"
#include "network/Kel_Session.h"
#include "network/NetworkMessageHeader.h"
#include "network/TrafficSettings.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Both session benchmarks call this before opening a session, so that their sessions run with the
// loopback-only settings on 127.0.0.1.
void UseLoopback()
{
    Network::TrafficSettings settings;
    settings.localAddress = "127.0.0.1";
    settings.broadcastDestination = "127.0.0.1";
    settings.loopbackOnly = true;
    Network::SetTrafficSettings(settings);
}

void FrameAssemblerThroughput(benchmark::State& state)
{
    constexpr std::size_t kFrameBytes = 100;
    constexpr std::size_t kChunk = 1500;
    std::vector<std::uint8_t> stream;
    const std::vector<std::uint8_t> frame = Network::BuildFrame(1, std::vector<std::uint8_t>(92, 7).data(), 92);
    // Whole frames are added only while one more still fits in 1 MiB (1,048,576 bytes). With
    // 100-byte frames that gives 10,485 frames, or 1,048,500 bytes.
    while (stream.size() + kFrameBytes <= (1u << 20))
        stream.insert(stream.end(), frame.begin(), frame.end());
    const std::size_t frameCount = stream.size() / kFrameBytes;
    std::vector<Network::FrameBuffer> frames;
    // The reserve keeps the frames vector's own growth out of the counted allocations, as long as
    // no more than frameCount frames are delivered.
    frames.reserve(frameCount);
    long extraAllocations = 0;
    for (auto _ : state) {
        // A new assembler each iteration means no partial frame carries over from the previous
        // pass.
        Network::FrameAssembler assembler(1 << 20);
        frames.clear();
        const long before = KelBench::GetAllocationCount();
        for (std::size_t offset = 0; offset < stream.size(); offset += kChunk)
            assembler.Append(stream.data() + offset, std::min(kChunk, stream.size() - offset), frames);
        // One allocation per delivered frame is expected, so only the allocations beyond that are
        // added up.
        extraAllocations += KelBench::GetAllocationCount() - before - static_cast<long>(frames.size());
        benchmark::DoNotOptimize(frames.data());
    }
    // The bytes are counted as every iteration's full stream, and the library turns that into a
    // throughput figure.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.counters["allocations_besides_frames"] = static_cast<double>(extraAllocations);
}
BENCHMARK(FrameAssemblerThroughput)->Unit(benchmark::kMicrosecond);

// The server echoes every frame; the client's worker signals the main thread.
void LoopbackRoundTrip(benchmark::State& state)
{
    UseLoopback();
    std::mutex lock;
    std::condition_variable answered;
    int answers = 0;
    Network::Kel_Session server;
    Network::Kel_Session client;
    server.Open("echo", "", false,
                [&server](Network::NetworkEvent* event) {
                    if (event->kind == Network::kMessageReceived)
                        server.Send(event->socketId, event->messageId, event->payload, event->payloadLength,
                                    event->address, nullptr);
                    return true;
                },
                0, true, 0, 0, 1);
    client.Open("ask", "", false,
                [&](Network::NetworkEvent* event) {
                    if (event->kind == Network::kMessageReceived) {
                        std::lock_guard guard(lock);
                        ++answers;
                        answered.notify_all();
                    }
                    return true;
                },
                0, true, 0, 0, 1);
    Network::SocketAddress address;
    // Port 0 leaves the port to the system. GetSocketAddress then reads back the address actually
    // bound, which the client connects to.
    server.Listen(Network::SocketAddress("127.0.0.1", 0), 4);
    server.GetSocketAddress(Network::kListeningSocketId, address);
    // Socket id 3 is the caller's own choice, and Connect and Send below use the same id.
    client.CreateSocket(3, Network::kStreamSocket, Network::SocketAddress("127.0.0.1", 0), Network::kWatched,
                        Network::kOptionNoDelay);
    client.Connect(3, address);
    // The payload is sized so that the whole frame, header included, is 100 bytes.
    const std::vector<std::uint8_t> payload(100 - Network::kHeaderBytes, 1);
    std::vector<double> times;
    for (auto _ : state) {
        const double start = Core::GetTime();
        // expected is read under the lock before sending, so an answer that arrives before the
        // wait begins is still counted.
        std::unique_lock guard(lock);
        const int expected = answers + 1;
        // The lock is released during Send so that the client's callback, which takes the same
        // lock, is never blocked by it.
        guard.unlock();
        client.Send(3, 1, payload.data(), static_cast<int>(payload.size()), address, nullptr);
        guard.lock();
        // The predicate handles spurious wake-ups. The 5 s cap turns a lost answer into an error
        // instead of a hang.
        if (!answered.wait_for(guard, std::chrono::seconds(5), [&] { return answers >= expected; })) {
            state.SkipWithError("no answer");
            break;
        }
        times.push_back(Core::GetTime() - start);
    }
    if (!times.empty()) {
        // nth_element only partly orders the times. With an even count, the upper of the two
        // middle times is reported.
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        state.counters["median_ms"] = times[times.size() / 2];
    }
    client.Close();
    server.Close();
}
BENCHMARK(LoopbackRoundTrip)->Unit(benchmark::kMicrosecond);

double ProcessorMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is user plus system time of the whole process, so the session's own threads are
    // included.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

void IdleSession(benchmark::State& state)
{
    UseLoopback();
    Network::Kel_Session session;
    // The session is opened with no event callback, so the time measured is its idle work alone.
    session.Open("idle", "", false, nullptr, 0, false, 0, 0, 1);
    for (auto _ : state) {
        const double wallStart = Core::GetTime();
        const double processorStart = ProcessorMilliseconds();
        // The benchmark's own thread sleeps; what is used is the session's.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The process's processor time over the 500 ms sleep is divided by the wall time that
        // passed, giving a share of one core.
        state.counters["core_percent"] =
            100.0 * (ProcessorMilliseconds() - processorStart) / (Core::GetTime() - wallStart);
    }
    session.Close();
}
BENCHMARK(IdleSession)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
