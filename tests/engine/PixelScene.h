#pragma once

#include "core/SmartPointer.h"
#include "engine/Camera.h"
#include "engine/SceneGraph.h"
#include "engine/TransformationGroup.h"
#include "engine/Viewport.h"
#include "tests/engine/EngineHarness.h"

#include <cmath>

namespace KelTest {

// A scene graph on the shared application's renderer, seen by a camera that
// shows one unit at z = 0 as one pixel of the window, through a viewport
// that covers the window.
class PixelScene
{
public:
    PixelScene()
    {
        // The 45-degree camera sees half the window's side at this distance.
        const double distance = (kTestWindowSide / 2.0) / std::tan(22.5 * 3.14159265358979323846 / 180.0);
        cameraGroup->SetTransformation(Math::Matrix4x4::Translation(0.0f, 0.0f, static_cast<float>(distance)));
        cameraGroup->Attach(camera.Get());
        scene->Attach(cameraGroup.Get());
        scene->viewportCount = 1;
    }

    // One frame: update, then the tree drawn in the viewport.
    void Render(Core::SmartPointer<Engine::Viewport> through)
    {
        scene->UpdateScene(0.0f);
        scene->Render(camera, through);
    }
    void Render() { Render(viewport); }

    Core::SmartPointer<Engine::SceneGraph> scene{new Engine::SceneGraph(&TestRenderer())};
    Core::SmartPointer<Engine::TransformationGroup> cameraGroup{new Engine::TransformationGroup()};
    Core::SmartPointer<Engine::Camera> camera{new Engine::Camera(45.0f, 1.0f, 1000.0f)};
    Core::SmartPointer<Engine::Viewport> viewport{new Engine::Viewport(0, 0, kTestWindowSide, kTestWindowSide, 0)};
};

} // namespace KelTest
