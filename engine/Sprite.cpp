/*
 * A sprite draws one frame of its current animation as a textured quad. The frame's pixel size
 * scales a unit square under the parent's world matrix, and the frame's column and row pick a cell
 * of the texture through a texture matrix. Update runs the callback and advances the frame clock,
 * skipping the base update's controllers, stored world matrix and box merge. GetPlayableAnimation
 * guards drawing and the texture matrix: it gives null whenever the animation index or the frame
 * index is out of range. Playback state is streamed after the node data and the animations.
 */
#include "engine/Sprite.h"

#include "core/File.h"
#include "engine/SceneGraph.h"
#include "renderer/RenderItem.h"
#include "renderer/RenderQueue.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace {

// Smallest stored animation: a null reference's flag byte.
constexpr int kMinAnimationBytes = 1;

// The unit square the quad spans, as a box: x and y from -0.5 to 0.5, z from
// -1 to 0.
Math::BoundingBox MakeQuadBox()
{
    Math::BoundingBox box;
    const Math::Vector3D corners[8] = {{0.5f, 0.5f, 0.0f},   {-0.5f, 0.5f, 0.0f},  {-0.5f, 0.5f, -1.0f},
                                       {0.5f, 0.5f, -1.0f},  {0.5f, -0.5f, 0.0f},  {-0.5f, -0.5f, 0.0f},
                                       {-0.5f, -0.5f, -1.0f}, {0.5f, -0.5f, -1.0f}};
    std::copy(std::begin(corners), std::end(corners), box.corners);
    return box;
}

// A cell's share of the texture's size; a whole texture when the size is
// unknown.
float CellFraction(int cell, int size)
{
    // Example: a 32-pixel cell on a 128-pixel texture gives 0.25; the division is done in double
    // before narrowing.
    return size > 0 ? static_cast<float>(static_cast<double>(cell) / static_cast<double>(size)) : 1.0f;
}

} // namespace

Sprite::Sprite(const std::vector<Core::SmartPointer<SpriteAnimation>>& animations)
{
    SetAnimations(animations);
}

void Sprite::SetAnimations(const std::vector<Core::SmartPointer<SpriteAnimation>>& animations)
{
    animations_ = animations;
    // Replacing the animations resets playback to a stopped, looping, unflipped first frame at
    // normal speed and full opacity.
    modulationColor_ = {1.0f, 1.0f, 1.0f, 1.0f};
    opacity_ = 1.0f;
    frameTime_ = 0.0f;
    animationSpeed_ = 1.0f;
    currentFrame_ = 0;
    currentAnimation_ = 0;
    endOfAnimation_ = false;
    loop_ = true;
    playing_ = false;
    paused_ = false;
    flipHorizontal_ = false;
    flipVertical_ = false;
    // The box is the unit quad; GetQuadMatrix later scales it to the frame's pixel size.
    boundingVolume_.SetBox(MakeQuadBox());
}

void Sprite::Write(Core::File& file)
{
    Node::Write(file);
    // The count comes before the objects so that Read can check it before it reserves space.
    file.WriteUInt32(static_cast<std::uint32_t>(animations_.size()));
    for (const Core::SmartPointer<SpriteAnimation>& animation : animations_)
        file.WriteObject(animation.Get());
    Math::WriteColor(file, modulationColor_);
    file.WriteFloat(opacity_);
    file.WriteFloat(frameTime_);
    file.WriteFloat(animationSpeed_);
    file.WriteUInt32(currentFrame_);
    file.WriteUInt32(currentAnimation_);
    for (bool flag : {endOfAnimation_, loop_, playing_, paused_, flipHorizontal_, flipVertical_})
        file.WriteBool(flag);
}

void Sprite::Read(Core::File& file)
{
    Node::Read(file);
    std::uint32_t count = 0;
    // The count is checked against a minimum of one stored byte per animation before it is used to
    // reserve; a failed read of the count or a failed check leaves the rest unread.
    if (!file.ReadUInt32(count) || !file.CheckCount(count, kMinAnimationBytes))
        return;
    // Read appends to the animations already held rather than replacing them.
    animations_.reserve(animations_.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        SpriteAnimation* animation = file.ReadObjectAs<SpriteAnimation>();
        if (!animation) {
            // A writer never stores a null animation.
            file.MarkFailed();
            return;
        }
        animations_.emplace_back(animation);
    }
    // Colour, opacity and speed are read into locals so that a failed check leaves the sprite's
    // own values unchanged.
    Math::Color color = modulationColor_;
    float opacity = opacity_;
    float speed = animationSpeed_;
    Math::ReadColor(file, color);
    file.ReadFloat(opacity);
    file.ReadFloat(frameTime_);
    file.ReadFloat(speed);
    file.ReadUInt32(currentFrame_);
    file.ReadUInt32(currentAnimation_);
    for (bool* flag : {&endOfAnimation_, &loop_, &playing_, &paused_, &flipHorizontal_, &flipVertical_})
        file.ReadBool(*flag);
    // The values the setters take, no others. The frame time is the sum of
    // steps and is taken as it was written.
    if (!IsFinite(color) || !IsFinite(opacity) || !IsFinite(speed)) {
        // The frame and animation indices read above are not range-checked here;
        // GetPlayableAnimation treats out-of-range values as nothing to play.
        file.MarkFailed();
        return;
    }
    modulationColor_ = color;
    opacity_ = opacity;
    animationSpeed_ = speed;
}

void Sprite::Update(float dt)
{
    // Controllers are not run and no world matrix is stored, unlike the base update; Draw reads
    // the parent's matrix directly.
    RunUpdateCallback(dt);
    Animate(dt);
}

void Sprite::Draw()
{
    if (!GetVisible())
        return;
    const SpriteAnimation* animation = GetPlayableAnimation();
    if (!animation)
        return;
    // The same matrix serves for culling and as the render item's world matrix.
    const Math::Matrix4x4 quad = GetQuadMatrix(GetParentWorldMatrix());
    // Head-up display sprites skip culling, so their box is not transformed.
    if (!IsHUDObject()) {
        boundingVolume_.Transform(quad);
        const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
        // Only a box wholly outside the frustum is dropped; a box that straddles it is still
        // queued.
        if (sceneGraph && sceneGraph->GetFrustum().Classify(boundingVolume_.GetWorldBox()) == Math::kFrustumOutside)
            return;
    }
    Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance();
    if (!queue)
        return;
    Renderer::RenderItem item;
    item.hud = IsHUDObject();
    item.spriteQuad = true;
    item.texture = animation->GetTexture();
    // Opacity replaces the modulation colour's alpha.
    item.color = {modulationColor_.r, modulationColor_.g, modulationColor_.b, opacity_};
    item.textureMatrix = GetFrameTextureMatrix();
    item.worldMatrix = quad;
    item.primitiveType = Renderer::PrimitiveType::Triangles;
    item.meshRangeIndex = 0;
    queue->Add(item);
}

void Sprite::SetCurrentAnimationIndex(unsigned index, bool force)
{
    // An out-of-range index is ignored, and so is the current index unless forced.
    if (index >= animations_.size() || (!force && index == currentAnimation_))
        return;
    currentAnimation_ = index;
    // An animation without frames keeps the old frame index and time; GetPlayableAnimation then
    // rejects that index, so nothing draws or animates.
    if (animations_[index]->GetFramesCount() > 0) {
        endOfAnimation_ = false;
        frameTime_ = 0.0f;
        currentFrame_ = 0;
    }
}

void Sprite::SetCurrentAnimationName(const std::string& name, bool force)
{
    const auto found = std::find_if(animations_.begin(), animations_.end(),
                                    [&name](const Core::SmartPointer<SpriteAnimation>& animation) {
                                        return animation->GetName() == name;
                                    });
    // An unknown name falls back to index 0, which still switches unless animation 0 is already
    // current and force is off.
    const auto index = found == animations_.end() ? 0 : found - animations_.begin();
    SetCurrentAnimationIndex(static_cast<unsigned>(index), force);
}

const std::string& Sprite::GetCurrentAnimationName() const
{
    return animations_[currentAnimation_]->GetName();
}

void Sprite::SetCurrentFrameIndex(unsigned index, bool force)
{
    if (currentAnimation_ >= animations_.size() ||
        index >= static_cast<unsigned>(animations_[currentAnimation_]->GetFramesCount()))
        return;
    // Without force, choosing the same frame keeps its elapsed time; the end flag is cleared
    // either way.
    if (force || index != currentFrame_) {
        currentFrame_ = index;
        frameTime_ = 0.0f;
    }
    endOfAnimation_ = false;
}

void Sprite::GoToFirstFrame(bool force)
{
    if (currentAnimation_ >= animations_.size() || animations_[currentAnimation_]->GetFramesCount() == 0)
        return;
    SetCurrentFrameIndex(0, force);
}

void Sprite::GoToLastFrame(bool force)
{
    if (currentAnimation_ >= animations_.size() || animations_[currentAnimation_]->GetFramesCount() == 0)
        return;
    // Example: with 5 frames this selects index 4.
    SetCurrentFrameIndex(static_cast<unsigned>(animations_[currentAnimation_]->GetFramesCount() - 1), force);
}

const SpriteFrame* Sprite::GetCurrentFrame() const
{
    return animations_[currentAnimation_]->GetFrame(static_cast<int>(currentFrame_));
}

void Sprite::Play(bool play)
{
    // Stopping rewinds to frame 0 but keeps the elapsed frame time.
    if (!play) {
        playing_ = false;
        paused_ = false;
        currentFrame_ = 0;
        return;
    }
    // Resuming from a pause keeps the current frame; starting again after a finished, stopped
    // animation rewinds to frame 0.
    if (!playing_ && !paused_ && endOfAnimation_)
        currentFrame_ = 0;
    playing_ = true;
    paused_ = false;
}

void Sprite::Pause()
{
    playing_ = false;
    paused_ = true;
}

void Sprite::GetWorldBoundingBox(Math::BoundingBox& out)
{
    Math::Matrix4x4 parent;
    // Without a parent the default-constructed matrix is used; with one, the parent's
    // GetWorldMatrix is asked, which a subclass may override.
    if (parent_)
        parent_->GetWorldMatrix(parent);
    boundingVolume_.Transform(GetQuadMatrix(parent));
    out = boundingVolume_.GetWorldBox();
}

Math::Matrix4x4 Sprite::GetFrameTextureMatrix() const
{
    const SpriteAnimation* animation = GetPlayableAnimation();
    if (!animation)
        return {};
    const Renderer::ITexture* texture = animation->GetTexture().Get();
    const float su = CellFraction(animation->GetFrameWidth(), texture ? texture->GetWidth() : 0);
    const float sv = CellFraction(animation->GetFrameHeight(), texture ? texture->GetHeight() : 0);
    // Only the low eight bits of a cell's column and row count.
    const SpriteFrame* frame = GetCurrentFrame();
    const auto column = static_cast<float>(static_cast<std::uint8_t>(frame->column));
    const auto row = static_cast<float>(static_cast<std::uint8_t>(frame->row));
    // The scale maps texture coordinates from 0 to 1 into one cell, and the translation moves it
    // to the column and row. Example: su 0.25 and column 2 give u from 0.5 to 0.75.
    return Math::Matrix4x4::Translation(su * column, sv * row, 0.0f) * Math::Matrix4x4::Scale(su, sv, 1.0f);
}

void Sprite::Animate(float dt)
{
    const SpriteAnimation* animation = GetPlayableAnimation();
    if (!animation || !playing_)
        return;
    endOfAnimation_ = false;
    // Speed scales elapsed time: speed 2 with dt 0.016 adds 0.032.
    frameTime_ += animationSpeed_ * dt;
    // The frame advances only once the accumulated time strictly exceeds the frame's delay, at
    // most one frame per call, and the excess time is dropped; a NaN time never advances.
    if (!(GetCurrentFrame()->delay < frameTime_))
        return;
    frameTime_ = 0.0f;
    ++currentFrame_;
    // The loop range is not checked where it is set: keep both ends within
    // the frames, so playback never leaves them.
    const std::int64_t count = animation->GetFramesCount();
    std::int64_t limit = count;
    // Without looping, passing the last frame parks on it and stops playback.
    std::int64_t restart = count - 1;
    if (loop_) {
        // The arithmetic is 64-bit so that an ending frame at the int maximum cannot overflow.
        // Example: 10 frames with a loop from 2 to 5 give limit 6 and restart 2, so frame 5 is
        // followed by frame 2; an ending frame of 20 is cut to limit 10.
        limit = std::min<std::int64_t>(std::int64_t{animation->GetLoopEndingFrame()} + 1, count);
        restart = std::clamp<std::int64_t>(animation->GetLoopStartingFrame(), 0, count - 1);
    }
    if (std::int64_t{currentFrame_} >= limit) {
        currentFrame_ = static_cast<std::uint32_t>(restart);
        // The flag stays set only until the next Animate call clears it.
        endOfAnimation_ = true;
        if (!loop_)
            playing_ = false;
    }
}

const SpriteAnimation* Sprite::GetPlayableAnimation() const
{
    if (currentAnimation_ >= animations_.size())
        return nullptr;
    const SpriteAnimation* animation = animations_[currentAnimation_].Get();
    // An empty animation fails here as well, since any frame index is at least its count of 0.
    if (currentFrame_ >= static_cast<std::uint32_t>(animation->GetFramesCount()))
        return nullptr;
    return animation;
}

Math::Matrix4x4 Sprite::GetQuadMatrix(const Math::Matrix4x4& parent) const
{
    const SpriteAnimation* animation = GetPlayableAnimation();
    const float width = animation ? static_cast<float>(animation->GetFrameWidth()) : 0.0f;
    const float height = animation ? static_cast<float>(animation->GetFrameHeight()) : 0.0f;
    const float sx = flipHorizontal_ ? -1.0f : 1.0f;
    const float sy = flipVertical_ ? -1.0f : 1.0f;
    // A flip is a negative scale on that axis; with no playable animation the quad collapses to
    // zero size.
    return parent * Math::Matrix4x4::Scale(sx * width, sy * height, 1.0f);
}

} // namespace Engine
