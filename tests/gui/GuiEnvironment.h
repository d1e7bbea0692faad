#pragma once

#include "core/MemoryFile.h"
#include "engine/RenderingApplication.h"
#include "gui/HUD.h"
#include "renderer/RenderQueue.h"
#include "tests/support/GLHarness.h"
#include "tests/support/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// The GUI tests' shared set-up: one 800 by 600 windowed application per test
// process with a current render queue, the GUI's classes registered and a
// scripted input source over the whole client area; made on first use and
// torn down after the last test.
namespace GuiTest {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

Engine::RenderingApplication& Application();
Renderer::RenderQueue& Queue();
Input::ScriptedInputSource& Source();

// Base of the GUI tests. Each test starts with the keys and buttons up, the
// mouse at (100, 100) after one still update, an empty screen-object list,
// and the back buffer cleared to kClearColor with depth 1.
class GuiTest : public ::testing::Test
{
protected:
    static constexpr KelTest::Rgb kClearColor{0, 0, 255};

    // The environment exists before the fixture's members are made.
    GuiTest() { Queue(); }

    void SetUp() override;
    void TearDown() override;

    // Window pixels, y upwards.
    static void MouseTo(int x, int y);
    static void SetButton(int button, bool down);
    // Keyboard and mouse update, then the HUD's when one exists.
    static void Frame(float dt = 1.0f / 60.0f);
    static const std::vector<Core::SmartPointer<Engine::ScreenObject>>& Queued();
};

// A GUI test with a HUD, made for each test and deleted after it.
class HudTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<GUI::HUD> hud_;
};

// What a memory file holds.
inline std::vector<std::uint8_t> FileBytes(const Core::MemoryFile& file)
{
    const Core::ByteBuffer& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

} // namespace GuiTest
