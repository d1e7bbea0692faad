/*
 * Hands the item's mode to its image effect just before drawing, and clears the mode to zero on
 * reset.
 */
#include "gui/ImageRenderContext.h"

#include "gui/ImageEffect.h"

namespace GUI {

void ImageRenderContext::Reset()
{
    mode = 0;
    TextRenderContext::Reset();
}

void ImageRenderContext::PrepareDraw()
{
    auto* imageEffect = dynamic_cast<ImageEffect*>(effect.Get());
    if (!imageEffect)
        return;
    imageEffect->SetMode(mode);
    imageEffect->Prepare();
}

} // namespace GUI
