#pragma once

#include "core/Object.h"

namespace Renderer {

class IRenderer;

// 2D drawing deferred to the renderer's next Present, which runs the queued
// commands in order just before the buffer swap.
class RasterCommand : public Core::Object
{
public:
    virtual void Execute(IRenderer* renderer) = 0;
};

} // namespace Renderer
