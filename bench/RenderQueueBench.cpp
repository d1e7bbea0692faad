// One frame of the render queue, 1,000 sprite quads and 200 mesh items added,
// flushed and cleared, through a renderer that only counts calls (target: at
// most 0.5 ms per frame), and the allocations a warm frame makes (target: 0).
#include "bench/AllocationCounter.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/RenderQueue.h"
#include "tests/support/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSprites = 1000;
constexpr int kMeshItems = 200;
constexpr int kMeshes = 4;

// A square of two triangles with one opaque and one transparent range.
Core::SmartPointer<Engine::Mesh> MakeMesh()
{
    Core::SmartPointer<Engine::Mesh> mesh(new Engine::Mesh());
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh->texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->AddRange({0, 5, -1, false});
    mesh->AddRange({0, 5, -1, true});
    return mesh;
}

void RenderQueueFrame(benchmark::State& state)
{
    const Core::SmartPointer<KelTest::RecordingRenderer> renderer(new KelTest::RecordingRenderer(800, 600));
    renderer->SetRecording(false);
    renderer->MakeCurrent();
    Renderer::RenderQueue queue;
    queue.SetRenderer(renderer.Get());

    // Spread over depth without randomness: the blended list really sorts.
    std::vector<Renderer::RenderItem> items;
    for (int i = 0; i < kSprites; ++i) {
        Renderer::RenderItem sprite;
        sprite.spriteQuad = true;
        sprite.meshRangeIndex = 0;
        sprite.worldMatrix = Math::Matrix4x4::Translation(float(i % 40), float(i / 40), float((i * 37) % 101 - 50));
        items.push_back(sprite);
    }
    const std::vector<Core::SmartPointer<Renderer::Effect>> effects = {Renderer::CreateTexturedEffect(),
                                                                       Renderer::CreateTexturedEffectNearest()};
    std::vector<Core::SmartPointer<Engine::Mesh>> meshes;
    for (int i = 0; i < kMeshes; ++i)
        meshes.push_back(MakeMesh());
    for (int i = 0; i < kMeshItems; ++i) {
        Renderer::RenderItem item;
        item.effect = effects[static_cast<std::size_t>(i % 2)];
        item.mesh = meshes[static_cast<std::size_t>(i % kMeshes)];
        item.meshRangeIndex = i % 3 == 0 ? 1 : 0;
        item.worldMatrix = Math::Matrix4x4::Translation(0.0f, 0.0f, float(i % 17));
        items.push_back(item);
    }

    const auto frame = [&] {
        for (const Renderer::RenderItem& submitted : items) {
            Renderer::RenderItem item = submitted;
            queue.Add(item);
        }
        queue.Flush();
        queue.Clear();
    };
    // Warm: the lists reach their capacity.
    frame();
    frame();
    const long before = KelBench::GetAllocationCount();
    const long callsBefore = renderer->GetCallCount();
    for (auto _ : state)
        frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(KelBench::GetAllocationCount() - before) / frames;
    state.counters["renderer_calls_per_frame"] = static_cast<double>(renderer->GetCallCount() - callsBefore) / frames;
}
BENCHMARK(RenderQueueFrame)->Unit(benchmark::kMillisecond);

} // namespace
