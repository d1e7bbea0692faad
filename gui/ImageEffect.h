#pragma once

#include "core/SmartPointer.h"
#include "renderer/Effect.h"
#include "renderer/TextureUnitStates.h"

#include <cstdint>

namespace GUI {

// The effect the GUI draws its images and text with: textured and modulated,
// clamped to the edge, alpha blended, fully transparent texels discarded,
// depth tested but never written (the render queue's depth order decides),
// unlit. One technique of one pass.
class ImageEffect : public Renderer::Effect
{
public:
    ImageEffect();
    // The texture state is the effect's own; a copy would share it.
    ImageEffect(const ImageEffect&) = delete;
    ~ImageEffect() override;

    // 0 nearest, 1 linear (Renderer::TextureFilter); in force from the next
    // Prepare.
    void SetMode(std::int32_t mode) { mode_ = mode; }
    std::int32_t GetMode() const { return mode_; }
    // The texture unit's filter takes the mode.
    void Prepare() override;

    Renderer::TextureUnit0State* GetTextureState() const { return textureState_.Get(); }

private:
    std::int32_t mode_ = 0;
    Core::SmartPointer<Renderer::TextureUnit0State> textureState_;
};

} // namespace GUI
