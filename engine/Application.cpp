/*
 * Holds one process-wide pointer to the last-constructed application, cleared only by that
 * application's destructor; Exit posts a quit request.
 */
#include "engine/Application.h"

#include "platform/MessagePump.h"

namespace Engine {

namespace {

Application* currentApplication = nullptr;

} // namespace

Application::Application()
{
    currentApplication = this;
}

Application::~Application()
{
    if (currentApplication == this)
        currentApplication = nullptr;
}

void Application::Exit()
{
    PAL::PostQuit();
}

Application* Application::GetInstance()
{
    return currentApplication;
}

} // namespace Engine
