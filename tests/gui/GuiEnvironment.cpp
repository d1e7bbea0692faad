/*
 * Holds the GUI tests' process-wide environment and the per-test set-up built on it. Application
 * returns the shared windowed application. The first call to Queue or Source lazily builds a
 * scripted input source and a render queue tied to that application's renderer, and registers the
 * GUI classes. GuiTest::SetUp then puts input, mouse, queue and back buffer in a known state
 * before each test.
 */
#include "tests/gui/GuiEnvironment.h"

#include "gui/RegisterClasses.h"
#include "tests/support/SharedApplication.h"

#include <memory>

namespace GuiTest {

namespace {

// Made after the application, and gone before it.
struct Environment
{
    Environment()
    {
        // The source covers the whole 800 by 600 client area, so any window pixel can be scripted.
        source.SetClientArea({0, 0, kScreenWidth, kScreenHeight});
        source.Install();
        queue.SetRenderer(Application().GetRenderer());
        GUI::RegisterClasses();
    }

    Input::ScriptedInputSource source;
    Renderer::RenderQueue queue;
};

std::unique_ptr<Environment>& Built()
{
    static std::unique_ptr<Environment> environment;
    if (!environment) {
        // The application is made first, so the queue can take its renderer in the Environment
        // constructor.
        Application();
        environment = std::make_unique<Environment>();
        // The hook drops the environment at tear-down, which is what makes it gone before the
        // application.
        KelTest::AtTearDown([] { environment.reset(); });
    }
    return environment;
}

} // namespace

Engine::RenderingApplication& Application()
{
    return KelTest::SharedApplication(KelTest::WindowedParameters(kScreenWidth, kScreenHeight, 60));
}

Renderer::RenderQueue& Queue()
{
    return Built()->queue;
}

Input::ScriptedInputSource& Source()
{
    return Built()->source;
}

void GuiTest::SetUp()
{
    Input::ScriptedInputSource& source = Source();
    source.ReleaseAll();
    // The mouse is reset and then updated after the move, so the test starts with the cursor
    // already at (100, 100) and no movement carried over from the last test.
    MouseTo(100, 100);
    Input::Mouse* mouse = Application().GetMouse();
    mouse->Reset();
    mouse->Update();
    Queue().ClearScreenObjects();
    Renderer::IRenderer& renderer = *Application().GetRenderer();
    renderer.SetViewport({0, 0, kScreenWidth, kScreenHeight, 0.0f, 1.0f});
    // kClearColor holds channels from 0 to 255, and the renderer takes 0 to 1, so the blue 255
    // becomes 1.0.
    renderer.Clear({kClearColor.r / 255.0f, kClearColor.g / 255.0f, kClearColor.b / 255.0f, 1.0f}, 1.0f, 0);
}

void GuiTest::TearDown()
{
    Queue().ClearScreenObjects();
}

void GuiTest::MouseTo(int x, int y)
{
    // Window y counts up from the bottom and the source's y counts down from the top. MouseTo(100,
    // 100) therefore sets the cursor to (100, 600 - 1 - 100) = (100, 499).
    Source().SetCursor(x, kScreenHeight - 1 - y);
}

void GuiTest::SetButton(int button, bool down)
{
    Source().SetButton(button, down);
}

void GuiTest::Frame(float dt)
{
    Application().GetKeyboard()->Update();
    Application().GetMouse()->Update();
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->Update(dt);
}

const std::vector<Core::SmartPointer<Engine::ScreenObject>>& GuiTest::Queued()
{
    return Queue().GetScreenObjects();
}

void HudTest::SetUp()
{
    GuiTest::SetUp();
    hud_ = std::make_unique<GUI::HUD>();
}

void HudTest::TearDown()
{
    // The HUD is deleted before the base tear-down clears the queue.
    hud_.reset();
    GuiTest::TearDown();
}

} // namespace GuiTest
