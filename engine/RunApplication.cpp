#include "engine/RunApplication.h"

#include "core/Core.h"
#include "math/Startup.h"
#include "platform/MessagePump.h"

namespace Engine {

namespace {

// Keeps the math library started for its lifetime.
class MathScope
{
public:
    MathScope() { Math::Initialize(); }
    ~MathScope() { Math::Shutdown(); }
    MathScope(const MathScope&) = delete;
    MathScope& operator=(const MathScope&) = delete;
};

} // namespace

int RunApplication(const char* commandLine, ApplicationCreator creator)
{
    const Core::StartupScope core;
    const MathScope math;
    Core::SmartPointer<Application> application = creator(commandLine);
    // The pump runs before every pass, so no pass starts after the quit
    // request was seen; a quit posted during a pass lets that pass end.
    while (PAL::PumpMessages()) {
        application->BeginFrame();
        application->Update();
        application->EndFrame();
    }
    application->Shutdown();
    application = nullptr;
    return 0;
}

} // namespace Engine
