#pragma once

#include "renderer/TextRenderContext.h"

#include <cstdint>

namespace GUI {

// The image item of the skin images: a quad that tells its image effect the
// filter mode just before it is drawn.
class ImageRenderContext : public Engine::TextRenderContext
{
public:
    void Reset() override;
    // Sets the mode of the item's effect and prepares it; nothing when the
    // effect is not an image effect.
    void PrepareDraw() override;

    // The image effect's mode (Renderer::TextureFilter).
    std::int32_t mode = 0;
};

} // namespace GUI
