#pragma once

#include "core/Object.h"

namespace Engine {

// The frame loop's contract: RunApplication calls BeginFrame, Update and
// EndFrame once per pass of the main loop and Shutdown once after it. A game
// derives from it (through RenderingApplication) and fills the frame.
class Application : public Core::Object
{
public:
    // Becomes the current application.
    Application();
    // Clears the current application when it is this one. Pure: only a
    // derived application is ever made.
    ~Application() override = 0;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual void BeginFrame() {}
    virtual void Update() {}
    virtual void EndFrame() {}
    virtual void Shutdown() {}

    // Posts the quit request: the current pass ends, the next pump stops the
    // loop.
    void Exit();

    // The current application (no reference), or null.
    static Application* GetInstance();
};

} // namespace Engine
