#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "engine/SpriteFrame.h"
#include "renderer/ITexture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// A named sequence of frames cut from one texture's grid of equal cells, with
// a loop range. Sprites share their animations; cloning one gives a plain
// object.
class SpriteAnimation : public Core::Object
{
    KEL_CREATABLE_CLASS(SpriteAnimation, "Engine::SpriteAnimation")

    SpriteAnimation() = default;
    // The loop runs over every frame.
    SpriteAnimation(Core::SmartPointer<Renderer::ITexture> texture, int frameWidth, int frameHeight,
                    const std::vector<SpriteFrame>& frames);

    void Write(Core::File& file) override;
    // Appends the frames read. The texture comes from the rendering
    // application's resource directory under the base name that was stored.
    void Read(Core::File& file) override;

    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    // The loop range is stored as given; the sprite keeps playback within
    // the frames whatever it is.
    void SetLoopStartingFrame(int frame) { loopStartingFrame_ = frame; }
    int GetLoopStartingFrame() const { return loopStartingFrame_; }
    void SetLoopEndingFrame(int frame) { loopEndingFrame_ = frame; }
    int GetLoopEndingFrame() const { return loopEndingFrame_; }
    int GetFramesCount() const { return static_cast<int>(frames_.size()); }
    // index must be below the count.
    const SpriteFrame* GetFrame(int index) const { return &frames_[static_cast<std::size_t>(index)]; }
    int GetFrameWidth() const { return frameWidth_; }
    int GetFrameHeight() const { return frameHeight_; }
    const Core::SmartPointer<Renderer::ITexture>& GetTexture() const { return texture_; }

private:
    std::vector<SpriteFrame> frames_;
    std::string name_;
    Core::SmartPointer<Renderer::ITexture> texture_;
    std::int32_t loopStartingFrame_ = 0;
    std::int32_t loopEndingFrame_ = 0;
    std::int32_t frameWidth_ = 0;
    std::int32_t frameHeight_ = 0;
};

// The texture file a stored animation names, as a path under the resource
// directory: only the part after the last '\' or '/' is kept, since streams
// come from saved games and peers; empty for a name that leaves no file
// ("", "." or "..").
std::string AnimationTexturePath(const std::string& resourceDirectory, const std::string& storedName);

} // namespace Engine
