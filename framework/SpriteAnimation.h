#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "engine/SpriteAnimation.h"

#include <string>
#include <vector>

namespace Kelvane {

// One animation of a sprite as the level builders describe it: a texture cut
// into a grid of equal frames, the frames shown in order with a delay each,
// and a name. It builds the scene graph's animation that the render sprite
// plays. Not creatable by name: streams carry the render animation.
class SpriteAnimation : public Core::Object
{
public:
    // The texture comes from the registry with mipmaps. Frame i is the cell
    // (i mod columns, i div columns) and shows for delays[i] seconds. Columns
    // or rows below 1 count as 1.
    SpriteAnimation(const std::string& textureFile, int columns, int rows, const std::vector<float>& delays);
    SpriteAnimation(const SpriteAnimation&) = delete;
    SpriteAnimation& operator=(const SpriteAnimation&) = delete;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // The render sprite finds animations by this name.
    void SetName(const std::string& name) { renderAnimation_->SetName(name); }
    const std::string& GetName() const { return renderAnimation_->GetName(); }
    int GetFrameWidth() const { return renderAnimation_->GetFrameWidth(); }
    int GetFrameHeight() const { return renderAnimation_->GetFrameHeight(); }
    int GetFramesCount() const { return renderAnimation_->GetFramesCount(); }
    // Seconds; 0 for a frame that does not exist.
    float GetFrameDelay(int frame) const;
    void SetLoopStartingFrame(int frame) { renderAnimation_->SetLoopStartingFrame(frame); }
    int GetLoopStartingFrame() const { return renderAnimation_->GetLoopStartingFrame(); }
    void SetLoopEndingFrame(int frame) { renderAnimation_->SetLoopEndingFrame(frame); }
    int GetLoopEndingFrame() const { return renderAnimation_->GetLoopEndingFrame(); }
    // The file name the loaded texture reports; empty without a texture.
    const std::string& GetTextureFile() const { return textureFile_; }
    const Core::SmartPointer<Engine::SpriteAnimation>& GetRenderAnimation() const { return renderAnimation_; }

private:
    Core::SmartPointer<Engine::SpriteAnimation> renderAnimation_;
    std::string textureFile_;
};

using SpriteAnimationList = std::vector<Core::SmartPointer<SpriteAnimation>>;

// The delay of a frame of an animation; 0 when the frame does not exist.
float FrameDelay(const Engine::SpriteAnimation& animation, int frame);

} // namespace Kelvane
