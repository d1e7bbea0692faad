/*
 * Builds the window, the input devices and the renderer from the application parameters, and
 * publishes the application and its font cache as process-wide instances for its lifetime.
 * BeginFrame stamps the clock. EndFrame presents and, when the rate is locked, waits until
 * framePeriod_ milliseconds have passed since that stamp: it sleeps in one-millisecond steps while
 * more than the margin remains and yields for the rest. The measured frame rate is 1000 divided by
 * the milliseconds the whole frame took, so it includes the present and the wait.
 */
#include "engine/RenderingApplication.h"

#include "core/Clock.h"
#include "core/ThreadManager.h"
#include "renderer/RendererSettings.h"

#include <cmath>

namespace Engine {

namespace {

// Set by the constructor and cleared by the destructor only if it still names that object.
RenderingApplication* currentRenderingApplication = nullptr;

// A locked frame sleeps while more than this remains of its period and
// yields for the rest: sleeping holds no core, yielding ends the frame on
// time.
constexpr double kSleepMarginMilliseconds = 2.0;

} // namespace

RenderingApplication::RenderingApplication(const ApplicationParameters& parameters)
    : window_(parameters.width, parameters.height)
{
    currentRenderingApplication = this;
    FontCache::SetInstance(&fontCache_);
    upTime_.Start();

    // Full screen makes the window borderless, at the origin, at the requested client size and
    // topmost before the renderer is created over it.
    if (parameters.fullScreen) {
        window_.SetBorder(false);
        window_.SetPosition(0, 0);
        window_.SetClientSize(parameters.width, parameters.height);
        window_.SetTopMost(true);
    }
    window_.SetSizable(false);
    window_.SetMaximizeBox(false);
    window_.SetVisible(true);
    // Closing the window only asks the running application to exit; nothing is torn down here.
    window_.SetOnClose([this](PAL::Window*, bool*) { OnClose(); });

    mouse_ = Input::CreateMouse();
    mouse_->SetWindow(&window_);
    keyboard_ = Input::CreateKeyboard();

    Renderer::RendererSettings settings(parameters.width, parameters.height);
    settings.refreshRate = parameters.refreshRate;
    settings.samples = parameters.multisampleCount;
    settings.window = &window_;
    settings.fullScreen = parameters.fullScreen;
    settings.vSync = parameters.verticalSync;
    // The renderer is made last, after the window it draws into has been configured and shown.
    renderer_ = Renderer::CreateRenderer(settings);
}

RenderingApplication::~RenderingApplication()
{
    fontCache_.Clear();
    // The published instances are cleared only if they still point here, so another application's
    // registration is left alone.
    if (FontCache::GetInstance() == &fontCache_)
        FontCache::SetInstance(nullptr);
    if (currentRenderingApplication == this)
        currentRenderingApplication = nullptr;
}

RenderingApplication* RenderingApplication::GetInstance()
{
    return currentRenderingApplication;
}

void RenderingApplication::BeginFrame()
{
    frameStart_ = GetClockTime();
}

void RenderingApplication::EndFrame()
{
    renderer_->Present();
    if (frameRateLocked_) {
        for (;;) {
            // Example with a 16.67 ms period: at 10 ms elapsed, 6.67 ms remain and the loop sleeps
            // 1 ms; at 15 ms, 1.67 ms remain and it yields; past 16.67 ms it stops.
            const double remaining = framePeriod_ - (GetClockTime() - frameStart_);
            if (remaining <= 0.0)
                break;
            if (remaining > kSleepMarginMilliseconds)
                PAL::ThreadManager::Sleep(1);
            else
                Idle();
        }
    }
    // Example: 20 ms from the frame's start gives 50 frames per second.
    currentFrameRate_ = 1000.0 / (GetClockTime() - frameStart_);
}

void RenderingApplication::Idle()
{
    PAL::ThreadManager::Sleep(0);
}

double RenderingApplication::GetClockTime() const
{
    return Core::GetTime();
}

void RenderingApplication::SetDesiredFrameRate(double rate)
{
    // The period is computed before the checks so that a tiny positive rate such as 1e-320, whose
    // period overflows to infinity, is rejected as well.
    const double period = 1000.0 / rate;
    if (!std::isfinite(rate) || rate <= 0.0 || !std::isfinite(period))
        return;
    desiredFrameRate_ = rate;
    framePeriod_ = period;
}

void RenderingApplication::SetVSync(bool on)
{
    renderer_->SetVSync(on);
}

bool RenderingApplication::IsVSync() const
{
    return renderer_->GetVSync();
}

void RenderingApplication::SetFullScreen(bool fullScreen)
{
    if (renderer_->GetSettings().fullScreen != fullScreen)
        renderer_->ToggleFullScreen();
}

bool RenderingApplication::IsFullScreen() const
{
    return renderer_->GetSettings().fullScreen;
}

void RenderingApplication::ToggleFullScreen()
{
    renderer_->ToggleFullScreen();
}

void RenderingApplication::OnClose()
{
    // The window posts its own quit request after this; the loop ends at the
    // first and ignores the second.
    if (Application* application = Application::GetInstance())
        application->Exit();
}

} // namespace Engine
