#include "engine/Application.h"

#include "platform/MessagePump.h"

namespace Engine {

namespace {

Application* current = nullptr;

} // namespace

Application::Application()
{
    current = this;
}

Application::~Application()
{
    if (current == this)
        current = nullptr;
}

void Application::Exit()
{
    PAL::PostQuit();
}

Application* Application::GetInstance()
{
    return current;
}

} // namespace Engine
