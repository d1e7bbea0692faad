#pragma once

#include <cstdint>

namespace Renderer {

// Which viewport of the frame is being drawn. The render queue keeps
// head-up-display items only in the last one; the current scene graph is the
// source and registers itself whenever it becomes current.
class ViewportPassSource
{
public:
    virtual ~ViewportPassSource() = default;

    virtual std::int32_t GetViewportCount() const = 0;
    virtual std::int32_t GetCurrentViewportIndex() const = 0;
};

// The process's source, not owned (null: none). A source takes itself out
// before it goes. Main thread only.
void SetViewportPassSource(const ViewportPassSource* source);
const ViewportPassSource* GetViewportPassSource();

// Whether the viewport being drawn is the frame's last (count = index + 1);
// without a source every pass is the last.
bool IsLastViewportPass();

} // namespace Renderer
