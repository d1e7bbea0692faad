#pragma once

#include "engine/Application.h"

#include <stdexcept>

namespace KelTest {

// What the run function did to its application.
struct ApplicationCalls
{
    int beginFrame = 0;
    int update = 0;
    int endFrame = 0;
    int shutdown = 0;
    int destroyed = 0;
};

// An application that counts the calls it gets into calls, posts the quit
// request in update number exitAt and throws from update number throwAt
// (0: never).
class CountingApplication : public Engine::Application
{
public:
    CountingApplication(ApplicationCalls& calls, int exitAt, int throwAt = 0)
        : calls_(calls)
        , exitAt_(exitAt)
        , throwAt_(throwAt)
    {
    }
    ~CountingApplication() override { ++calls_.destroyed; }

    void BeginFrame() override { ++calls_.beginFrame; }
    void Update() override
    {
        ++calls_.update;
        if (calls_.update == throwAt_)
            throw std::runtime_error("update failed");
        if (calls_.update == exitAt_)
            Exit();
    }
    void EndFrame() override { ++calls_.endFrame; }
    void Shutdown() override { ++calls_.shutdown; }

private:
    ApplicationCalls& calls_;
    int exitAt_;
    int throwAt_;
};

} // namespace KelTest
