/*
 * Builds a sprite animation by cutting a registry texture into an equal grid and making one frame
 * per delay, read left to right, then top to bottom. The frame delay lookup answers 0 outside the
 * frame range.
 */
#include "framework/SpriteAnimation.h"

#include "renderer/TextureRegistry.h"

#include <algorithm>

namespace Kelvane {

SpriteAnimation::SpriteAnimation(const std::string& textureFile, int columns, int rows,
                                 const std::vector<float>& delays)
{
    // A grid of no cells would divide by zero.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    Core::SmartPointer<Renderer::ITexture> texture = Renderer::TextureRegistry::GetTexture(textureFile, true);
    // Without a texture the frames measure 0 by 0 and the texture file name stays empty.
    int frameWidth = 0;
    int frameHeight = 0;
    if (texture) {
        textureFile_ = texture->GetFileName();
        // Integer division: a texture 256 pixels wide in 3 columns gives frames 85 wide, and the
        // leftover pixel is dropped.
        frameWidth = texture->GetWidth() / columns;
        frameHeight = texture->GetHeight() / rows;
    }
    std::vector<Engine::SpriteFrame> frames;
    frames.reserve(delays.size());
    // The frame count comes from the delays alone; with 4 columns, frame 5 is cell (1, 1).
    for (std::size_t i = 0; i < delays.size(); ++i) {
        const auto index = static_cast<int>(i);
        frames.push_back({index % columns, index / columns, delays[i]});
    }
    renderAnimation_ = new Engine::SpriteAnimation(texture, frameWidth, frameHeight, frames);
}

float SpriteAnimation::GetFrameDelay(int frame) const
{
    return FrameDelay(*renderAnimation_, frame);
}

float FrameDelay(const Engine::SpriteAnimation& animation, int frame)
{
    if (frame < 0 || frame >= animation.GetFramesCount())
        return 0.0f;
    return animation.GetFrame(frame)->delay;
}

} // namespace Kelvane
