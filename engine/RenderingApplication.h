#pragma once

#include "core/SmartPointer.h"
#include "core/Stopwatch.h"
#include "engine/Application.h"
#include "engine/ApplicationParameters.h"
#include "engine/FontCache.h"
#include "engine/RenderingWindow.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"
#include "renderer/AdapterHolder.h"
#include "renderer/IRenderer.h"

#include <string>

namespace Engine {

// A windowed OpenGL application: adapter information, window, font cache,
// mouse, keyboard and renderer, made in that order, and the frame clock with the
// optional frame-rate lock and the measured frame rate. The game's
// application derives from it and fills Update and Shutdown. One per
// process, main thread only.
class RenderingApplication : public Application
{
public:
    explicit RenderingApplication(const ApplicationParameters& parameters);
    // The fonts go first, while the renderer still holds their pages; then
    // the members in reverse order: references, window, clocks, adapter.
    ~RenderingApplication() override;

    // Notes the frame's start on the clock.
    void BeginFrame() override;
    // Presents, waits out the frame period from the frame's start when the
    // rate is locked, and measures the frame's rate.
    void EndFrame() override;
    // Gives up the processor for a moment while a locked frame waits.
    virtual void Idle();
    // The clock the frames read, milliseconds: Core::GetTime. A test
    // replaces it to feed time in.
    virtual double GetClockTime() const;
    // The clock's reading at the current frame's start. From one frame's
    // start to the next is the period the frame-rate lock holds, whatever
    // each frame's own work takes: the time a game simulates.
    double GetFrameStart() const { return frameStart_; }

    // The current rendering application (no reference), or null.
    static RenderingApplication* GetInstance();

    RenderingWindow* GetWindow() { return &window_; }
    // Also published as FontCache::GetInstance while the application lives.
    FontCache& GetFontCache() { return fontCache_; }
    // The held objects; no reference is added.
    Renderer::IRenderer* GetRenderer() const { return renderer_.Get(); }
    Input::Keyboard* GetKeyboard() const { return keyboard_.Get(); }
    Input::Mouse* GetMouse() const { return mouse_.Get(); }

    void LockFrameRate(bool lock) { frameRateLocked_ = lock; }
    bool IsFrameRateLocked() const { return frameRateLocked_; }
    // Frames per second; a rate of 0 or less, NaN, an infinity or a rate
    // so small that its period is no finite number is ignored (the locked
    // loop would wait for ever or not at all).
    void SetDesiredFrameRate(double rate);
    double GetDesiredFrameRate() const { return desiredFrameRate_; }
    // Milliseconds per frame that the lock waits for.
    double GetFramePeriod() const { return framePeriod_; }
    // The rate measured over the last completed frame.
    double GetCurrentFrameRate() const { return currentFrameRate_; }

    void SetVSync(bool on);
    bool IsVSync() const;
    // Switches only when the renderer's state differs from the wanted one.
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const;
    void ToggleFullScreen();

    // Folder that sprite animations read from a stream load their images
    // from.
    void SetResourceDirectory(const std::string& directory) { resourceDirectory_ = directory; }
    const std::string& GetResourceDirectory() const { return resourceDirectory_; }

private:
    void OnClose();

    Renderer::AdapterHolder adapterHolder_;
    Core::Stopwatch upTime_;
    RenderingWindow window_;
    FontCache fontCache_;
    Core::SmartPointer<Input::Mouse> mouse_;
    Core::SmartPointer<Input::Keyboard> keyboard_;
    Core::SmartPointer<Renderer::IRenderer> renderer_;
    std::string resourceDirectory_;
    double frameStart_ = 0.0;
    double framePeriod_ = 1.0;
    double desiredFrameRate_ = 1000.0;
    double currentFrameRate_ = 0.0;
    bool frameRateLocked_ = false;
};

} // namespace Engine
