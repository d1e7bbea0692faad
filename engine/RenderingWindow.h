#pragma once

#include "platform/Window.h"

namespace Engine {

// The rendering application's window: the platform window as it is.
class RenderingWindow : public PAL::Window
{
public:
    using PAL::Window::Window;
};

} // namespace Engine
