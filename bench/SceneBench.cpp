// One frame of a track-sized scene: 150 sprites in 3 groups and 30 line
// lists, updated and rendered through one 800 x 600 viewport. Through a
// renderer that only counts calls (target: at most 0.3 ms per frame, and no
// allocation in a warm frame beyond the render queue's lists), and on the
// process's OpenGL driver with the buffer swap (llvmpipe when headless;
// reported only).
#include "bench/AllocationCounter.h"
#include "engine/Camera.h"
#include "engine/Lines.h"
#include "engine/RenderingApplication.h"
#include "engine/SceneGraph.h"
#include "engine/Sprite.h"
#include "engine/TransformationGroup.h"
#include "engine/Viewport.h"
#include "tests/support/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Keeps the GL driver loaded when the benchmark's window goes: SDL unloads
// it with its last window, and the sanitizer build's leak check would then
// report the driver's own blocks without a module to suppress them by.
extern "C" int dlclose(void*)
{
    return 0;
}

namespace {

using Core::SmartPointer;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kGroups = 3;
constexpr int kSpritesPerGroup = 50;
constexpr int kLineLists = 30;

// The scene: sprites spread over the view without randomness, each playing
// a four-frame animation; line lists of four segments; a camera showing one
// unit at z = 0 as one pixel.
class TrackScene
{
public:
    explicit TrackScene(Renderer::IRenderer* renderer)
        : scene_(new Engine::SceneGraph(renderer))
    {
        std::vector<Engine::SpriteFrame> frames = {{0, 0, 0.05f}, {1, 0, 0.05f}, {2, 0, 0.05f}, {3, 0, 0.05f}};
        SmartPointer<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation(nullptr, 32, 32, frames));
        for (int g = 0; g < kGroups; ++g) {
            SmartPointer<Engine::TransformationGroup> group(new Engine::TransformationGroup());
            group->SetTransformation(Math::Matrix4x4::Translation(float(g * 40 - 40), 0.0f, 0.0f));
            for (int s = 0; s < kSpritesPerGroup; ++s) {
                SmartPointer<Engine::TransformationGroup> place(new Engine::TransformationGroup());
                place->SetTransformation(
                    Math::Matrix4x4::Translation(float((s * 53) % 700 - 350), float((s * 37) % 500 - 250), 0.0f));
                SmartPointer<Engine::Sprite> sprite(new Engine::Sprite({animation}));
                sprite->Play(true);
                place->Attach(sprite.Get());
                group->Attach(place.Get());
            }
            scene_->Attach(group.Get());
        }
        for (int l = 0; l < kLineLists; ++l) {
            SmartPointer<Engine::Lines> lines(new Engine::Lines());
            for (int k = 0; k < 4; ++k) {
                const float x = float(l * 20 - 300);
                const float y = float(k * 30);
                lines->AddLine({x, y, 0.0f}, {x + 20.0f, y + 10.0f, 0.0f}, 0);
            }
            scene_->Attach(lines.Get());
        }
        const double distance = (kHeight / 2.0) / std::tan(22.5 * 3.14159265358979323846 / 180.0);
        cameraGroup_->SetTransformation(Math::Matrix4x4::Translation(0.0f, 0.0f, float(distance)));
        cameraGroup_->Attach(camera_.Get());
        scene_->Attach(cameraGroup_.Get());
        scene_->viewportCount = 1;
    }

    void Frame()
    {
        scene_->UpdateScene(1.0f / 60.0f);
        scene_->currentViewportIndex = 0;
        scene_->Render(camera_, viewport_);
    }

private:
    SmartPointer<Engine::SceneGraph> scene_;
    SmartPointer<Engine::TransformationGroup> cameraGroup_{new Engine::TransformationGroup()};
    SmartPointer<Engine::Camera> camera_{new Engine::Camera(45.0f, 1.0f, 10000.0f)};
    SmartPointer<Engine::Viewport> viewport_{new Engine::Viewport(0, 0, kWidth, kHeight, 0)};
};

void SceneFrameCounting(benchmark::State& state)
{
    const SmartPointer<KelTest::RecordingRenderer> renderer(new KelTest::RecordingRenderer(kWidth, kHeight));
    renderer->SetRecording(false);
    renderer->MakeCurrent();
    TrackScene scene(renderer.Get());
    // Warm: the queue's lists reach their capacity.
    scene.Frame();
    scene.Frame();
    const long before = KelBench::GetAllocationCount();
    const long callsBefore = renderer->GetCallCount();
    for (auto _ : state)
        scene.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(KelBench::GetAllocationCount() - before) / frames;
    state.counters["renderer_calls_per_frame"] = static_cast<double>(renderer->GetCallCount() - callsBefore) / frames;
}
BENCHMARK(SceneFrameCounting)->Unit(benchmark::kMillisecond);

void SceneFrameOpenGL(benchmark::State& state)
{
    Engine::ApplicationParameters parameters;
    parameters.width = kWidth;
    parameters.height = kHeight;
    parameters.fullScreen = false;
    parameters.verticalSync = false;
    const SmartPointer<Engine::RenderingApplication> application(new Engine::RenderingApplication(parameters));
    Renderer::IRenderer* renderer = application->GetRenderer();
    TrackScene scene(renderer);
    scene.Frame();
    for (auto _ : state) {
        scene.Frame();
        renderer->Present();
    }
}
BENCHMARK(SceneFrameOpenGL)->Unit(benchmark::kMillisecond);

} // namespace
