// One frame of a screen's texts: 30 texts of 20 characters in the sideText
// font laid out and queued through a renderer that only counts calls.
// Target: at most 0.1 ms per frame, and no allocation once warm (the mesh
// of each text is refilled in place).
#include "bench/AllocationCounter.h"
#include "engine/BitmapFont.h"
#include "engine/Camera.h"
#include "engine/SceneGraph.h"
#include "engine/Text.h"
#include "engine/TransformationGroup.h"
#include "engine/Viewport.h"
#include "tests/support/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using Core::SmartPointer;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTexts = 30;

void TextFrameCounting(benchmark::State& state)
{
    const SmartPointer<KelTest::RecordingRenderer> renderer(new KelTest::RecordingRenderer(kWidth, kHeight));
    renderer->SetRecording(false);
    renderer->MakeCurrent();
    const SmartPointer<Engine::SceneGraph> scene(new Engine::SceneGraph(renderer.Get()));
    const SmartPointer<Engine::BitmapFont> font(new Engine::BitmapFont(Engine::BitmapFont::MakeFontPath("sideText")));
    if (font->GetCellSize() == 0) {
        state.SkipWithError("the generated sideText font is missing");
        return;
    }
    for (int i = 0; i < kTexts; ++i) {
        // Twenty characters: letters, digits, a space and punctuation.
        std::string string = "Time " + std::to_string(10 + i) + ":04.25 lap 3/5";
        string.resize(20, '!');
        SmartPointer<Engine::Text> text(new Engine::Text(string, false));
        text->SetFont(font);
        text->SetHUDObject(i % 3 == 0);
        SmartPointer<Engine::TransformationGroup> place(new Engine::TransformationGroup());
        place->SetTransformation(
            Math::Matrix4x4::Translation(float((i * 97) % 600 - 350), float((i * 41) % 500 - 250), 0.0f));
        place->Attach(text.Get());
        scene->Attach(place.Get());
    }
    SmartPointer<Engine::TransformationGroup> cameraGroup(new Engine::TransformationGroup());
    SmartPointer<Engine::Camera> camera(new Engine::Camera(45.0f, 1.0f, 10000.0f));
    SmartPointer<Engine::Viewport> viewport(new Engine::Viewport(0, 0, kWidth, kHeight, 0));
    const double distance = (kHeight / 2.0) / std::tan(22.5 * 3.14159265358979323846 / 180.0);
    cameraGroup->SetTransformation(Math::Matrix4x4::Translation(0.0f, 0.0f, float(distance)));
    cameraGroup->Attach(camera.Get());
    scene->Attach(cameraGroup.Get());
    scene->viewportCount = 1;

    const auto frame = [&] {
        scene->UpdateScene(1.0f / 60.0f);
        scene->Render(camera, viewport);
    };
    // Warm: every mesh and the queue's lists reach their capacity.
    frame();
    frame();
    const long before = KelBench::GetAllocationCount();
    for (auto _ : state)
        frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(KelBench::GetAllocationCount() - before) / frames;
}
BENCHMARK(TextFrameCounting)->Unit(benchmark::kMillisecond);

} // namespace
