#pragma once

#include "core/Core.h"
#include "core/SmartPointer.h"
#include "engine/ApplicationParameters.h"
#include "engine/RenderingApplication.h"
#include "tests/support/TestEnvironment.h"

// One rendering application per test process, made on first use and torn
// down after the last test, for the test binaries of the layers that link
// the engine. Header only: the support libraries sit below the engine.
namespace KelTest {

// A windowed application without VSync or multisampling.
inline Engine::ApplicationParameters WindowedParameters(int width, int height, int refreshRate)
{
    Engine::ApplicationParameters parameters;
    parameters.width = width;
    parameters.height = height;
    parameters.refreshRate = refreshRate;
    parameters.multisampleCount = 0;
    parameters.fullScreen = false;
    parameters.verticalSync = false;
    return parameters;
}

inline Core::SmartPointer<Engine::RenderingApplication>& SharedApplicationHolder()
{
    static Core::SmartPointer<Engine::RenderingApplication> application;
    return application;
}

// Destroys the shared application now; the next use builds it again.
inline void ReleaseSharedApplication()
{
    SharedApplicationHolder() = nullptr;
}

// The core is started at the first call; the application is made with
// parameters whenever none exists.
inline Engine::RenderingApplication& SharedApplication(const Engine::ApplicationParameters& parameters)
{
    static bool started = false;
    if (!started) {
        started = true;
        Core::Initialize();
        AtTearDown([] {
            ReleaseSharedApplication();
            Core::Shutdown();
        });
    }
    Core::SmartPointer<Engine::RenderingApplication>& application = SharedApplicationHolder();
    if (!application)
        application = new Engine::RenderingApplication(parameters);
    return *application;
}

} // namespace KelTest
