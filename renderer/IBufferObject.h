#pragma once

#include "core/Object.h"

namespace Renderer {

// A vertex-stream or index buffer as the renderer sees it. Nothing in the
// engine implements it yet: meshes draw from client arrays.
class IBufferObject : public Core::Object
{
public:
    // True for 32-bit indices, false for 16-bit ones.
    virtual bool HasWideIndices() const = 0;
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    // The address (or buffer offset) that index positions are counted from.
    virtual const void* GetDataBase() const = 0;
};

} // namespace Renderer
