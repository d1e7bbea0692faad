#pragma once

#include "core/SmartPointer.h"
#include "engine/FiniteValues.h"
#include "engine/Node.h"
#include "engine/SpriteAnimation.h"
#include "math/BoundingBox.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// A leaf that draws one textured quad: the current frame of its current
// animation, frame-sized, centred on its parent's origin, optionally
// mirrored, tinted and faded. The render queue draws it with its unit quad
// and sprite effect. A sprite with no usable animation (none, an index out
// of range, no frames) only runs its callback and draws nothing.
class Sprite : public Node
{
    KEL_CLASS(Sprite, "Engine::Sprite")

    // No animations; what the class registry makes before a stream is read.
    Sprite() = default;
    explicit Sprite(const std::vector<Core::SmartPointer<SpriteAnimation>>& animations);
    // Shares the animations.
    Sprite(const Sprite& other) = default;

    void Write(Core::File& file) override;
    // Appends the animations read.
    void Read(Core::File& file) override;

    // The callback, then one animation step. No controllers, no world
    // matrix, no box merge.
    void Update(float dt) override;
    void Submit(const Math::Frustum&) override { Draw(); }
    // Queues the quad unless hidden or, for non-HUD sprites, outside the
    // current scene graph's frustum.
    void Draw() override;
    void DrawTree() override { Draw(); }

    // Takes a copy of the list (the animations are shared) and resets
    // playback, colour, opacity, flips and the box.
    void SetAnimations(const std::vector<Core::SmartPointer<SpriteAnimation>>& animations);
    int GetAnimationsCount() const { return static_cast<int>(animations_.size()); }
    // index must be below the count.
    const Core::SmartPointer<SpriteAnimation>& GetAnimation(int index) const
    {
        return animations_[static_cast<std::size_t>(index)];
    }

    // Nothing for an index out of range, or when not forced and already
    // current. An animation with frames restarts at frame 0.
    void SetCurrentAnimationIndex(unsigned index, bool force);
    // The first animation of that name, else 0.
    void SetCurrentAnimationName(const std::string& name, bool force);
    int GetCurrentAnimationIndex() const { return static_cast<int>(currentAnimation_); }
    // The current animation must exist.
    const std::string& GetCurrentAnimationName() const;
    void SetCurrentFrameIndex(unsigned index, bool force);
    void GoToFirstFrame(bool force);
    void GoToLastFrame(bool force);
    int GetCurrentFrameIndex() const { return static_cast<int>(currentFrame_); }
    // The current animation must have the current frame.
    const SpriteFrame* GetCurrentFrame() const;
    bool IsEndOfAnimation() const { return endOfAnimation_; }

    // True: playing, unpaused; a stopped sprite whose animation ended starts
    // again from frame 0. False: stopped at frame 0, frame time kept.
    void Play(bool play);
    // Stops advancing; frame and time are kept.
    void Pause();
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool GetLoop() const { return loop_; }
    // Any finite speed; a negative one never advances the animation. The
    // setters of numbers here ignore NaN and infinities.
    void SetAnimationSpeed(float speed)
    {
        if (IsFinite(speed))
            animationSpeed_ = speed;
    }
    float GetAnimationSpeed() const { return animationSpeed_; }
    float GetFrameTime() const { return frameTime_; }

    void SetFlipHorizontal(bool flip) { flipHorizontal_ = flip; }
    bool GetFlipHorizontal() const { return flipHorizontal_; }
    void SetFlipVertical(bool flip) { flipVertical_ = flip; }
    bool GetFlipVertical() const { return flipVertical_; }
    void SetOpacity(float opacity)
    {
        if (IsFinite(opacity))
            opacity_ = opacity;
    }
    float GetOpacity() const { return opacity_; }
    // Red, green and blue tint the quad; alpha is kept only.
    void SetModulationColor(const Math::Color& color)
    {
        if (IsFinite(color))
            modulationColor_ = color;
    }
    const Math::Color& GetModulationColor() const { return modulationColor_; }

    // The quad's box under the parent's world matrix; a 0 x 0 frame without
    // a usable animation.
    void GetWorldBoundingBox(Math::BoundingBox& out);
    // Maps the quad's texture coordinates onto the current frame's cell.
    Math::Matrix4x4 GetFrameTextureMatrix() const;
    // Advances the current animation by dt times the speed, at most one frame.
    void Animate(float dt);

private:
    // The current animation when it exists and has frames, else null.
    const SpriteAnimation* GetPlayableAnimation() const;
    // The quad's matrix: parent matrix times the frame size, mirrored by
    // the flips.
    Math::Matrix4x4 GetQuadMatrix(const Math::Matrix4x4& parent) const;

    std::vector<Core::SmartPointer<SpriteAnimation>> animations_;
    Math::Color modulationColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float opacity_ = 1.0f;
    float frameTime_ = 0.0f;
    float animationSpeed_ = 1.0f;
    std::uint32_t currentFrame_ = 0;
    std::uint32_t currentAnimation_ = 0;
    bool endOfAnimation_ = false;
    bool loop_ = true;
    bool playing_ = false;
    bool paused_ = false;
    bool flipHorizontal_ = false;
    bool flipVertical_ = false;
};

} // namespace Engine
