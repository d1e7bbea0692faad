#pragma once

#include "renderer/DisplayModeSource.h"

#include <memory>
#include <vector>

namespace RendererTest {

// Display modes given by the test, with every test and switch counted.
// Installed for a test's lifetime by DisplayModeSourceScope.
class FakeDisplayModeSource : public Renderer::DisplayModeSource
{
public:
    std::vector<Renderer::DisplayMode> ListModes() override { return modes; }
    std::optional<Renderer::DisplayMode> GetDesktopMode() override { return desktop; }
    bool TestMode(const Renderer::DisplayMode& mode) override
    {
        tested.push_back(mode);
        return acceptsModes;
    }
    bool EnterFullScreen(PAL::Window*, const Renderer::DisplayMode& mode) override
    {
        entered.push_back(mode);
        return acceptsModes && acceptsSwitch;
    }
    bool LeaveFullScreen(PAL::Window*) override
    {
        ++left;
        return true;
    }

    std::vector<Renderer::DisplayMode> modes;
    std::optional<Renderer::DisplayMode> desktop = Renderer::DisplayMode{1024, 768, 24, 60};
    bool acceptsModes = true;
    // A display that passes the test of a mode may still refuse the switch.
    bool acceptsSwitch = true;
    std::vector<Renderer::DisplayMode> tested;
    std::vector<Renderer::DisplayMode> entered;
    int left = 0;
};

// Installs a fake for its lifetime; SDL's source comes back afterwards.
class DisplayModeSourceScope
{
public:
    explicit DisplayModeSourceScope(std::vector<Renderer::DisplayMode> modes)
    {
        auto source = std::make_unique<FakeDisplayModeSource>();
        source->modes = std::move(modes);
        fake_ = source.get();
        Renderer::SetDisplayModeSource(std::move(source));
    }
    ~DisplayModeSourceScope() { Renderer::SetDisplayModeSource(nullptr); }
    DisplayModeSourceScope(const DisplayModeSourceScope&) = delete;
    DisplayModeSourceScope& operator=(const DisplayModeSourceScope&) = delete;

    FakeDisplayModeSource& Fake() const { return *fake_; }

private:
    FakeDisplayModeSource* fake_;
};

} // namespace RendererTest
