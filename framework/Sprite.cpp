/*
 * A game object drawn through an engine render sprite that it owns. That render sprite is swapped
 * for a new one whenever the animations change. Most animation setters forward to it and skip
 * values equal to the current ones. Write and Read store the animations, the playback state and
 * the collision-display settings in one fixed order. Read applies none of its own fields until
 * every one has been read and checked. Collision results are saved as object ids and resolved back
 * to sprites through the level and the sprite's layer.
 */
#include "framework/Sprite.h"

#include "collision/CollisionActor.h"
#include "collision/CollisionResults.h"
#include "collision/DynamicObject.h"
#include "core/File.h"
#include "core/ReferenceList.h"
#include "engine/RenderingApplication.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/RenderObject.h"

#include <algorithm>
#include <cmath>

namespace Kelvane {

namespace {

// The attached sprite of that id in the layer; an object of another class
// counts as none.
Sprite* SpriteOfLayer(const Layer* layer, std::int32_t id)
{
    if (!layer || id < 0)
        return nullptr;
    // Negative ids are refused before the cast to unsigned.
    return dynamic_cast<Sprite*>(layer->GetGameObject(static_cast<std::uint32_t>(id)));
}

Sprite* SpriteOfLevel(const Level* level, std::int32_t id)
{
    // Layers are searched in index order and the first sprite with the id wins. A null level finds
    // nothing.
    for (unsigned i = 0; level && i < level->GetLayersCount(); ++i) {
        if (Sprite* sprite = SpriteOfLayer(level->GetLayer(i), id))
            return sprite;
    }
    return nullptr;
}

} // namespace

Sprite::Sprite()
{
    // Even without animations there is always a render sprite, so the methods below can use it
    // unchecked.
    SetRenderSprite({});
}

Sprite::Sprite(const SpriteAnimationList& animations)
{
    std::vector<Core::SmartPointer<Engine::SpriteAnimation>> renderAnimations;
    renderAnimations.reserve(animations.size());
    for (const auto& animation : animations)
        renderAnimations.push_back(animation->GetRenderAnimation());
    SetRenderSprite(renderAnimations);
}

Sprite::Sprite(const Sprite& other)
    : GameObject(other)
    , collisionActorIndex_(other.collisionActorIndex_)
    , segmentDisplayCount_(other.segmentDisplayCount_)
    , circleDisplayCount_(other.circleDisplayCount_)
    , showCollisionData_(other.showCollisionData_)
    , showBoundingRectangle_(other.showBoundingRectangle_)
    , collisionDataColor_(other.collisionDataColor_)
    , boundingRectangleColor_(other.boundingRectangleColor_)
{
    // The copy gets its own render sprite, registered as a new render object rather than shared
    // with other.
    renderSprite_ = new Engine::Sprite(*other.renderSprite_);
    ReplaceRenderObject(*this, nullptr, renderSprite_.Get());
    // The clone hook runs only for a cloned script, and only after the copy is complete.
    if (IsClonedScript())
        CallCloneHook(other);
}

void Sprite::SetRenderSprite(const std::vector<Core::SmartPointer<Engine::SpriteAnimation>>& animations)
{
    Core::SmartPointer<Engine::Sprite> sprite = new Engine::Sprite(animations);
    // The new render object replaces the old one before the pointer changes, so the old one is
    // still held during the swap.
    ReplaceRenderObject(*this, renderSprite_.Get(), sprite.Get());
    renderSprite_ = sprite;
}

void Sprite::SyncRenderObject(float dt)
{
    // Opacity and modulation colour are copied to the render sprite on each sync, before the base
    // sync runs.
    renderSprite_->SetOpacity(GetOpacity());
    renderSprite_->SetModulationColor(GetModulationColor());
    GameObject::SyncRenderObject(dt);
}

void Sprite::NetworkSyncSend(Core::File& file)
{
    GameObject::NetworkSyncSend(file);
    // This order must match NetworkSyncReceive field for field.
    Core::WriteString(file, GetCurrentAnimationName());
    file.WriteInt32(GetCurrentAnimationIndex());
    file.WriteInt32(GetCurrentFrameIndex());
    file.WriteBool(GetFlipHorizontal());
    file.WriteBool(GetFlipVertical());
    file.WriteBool(IsHUDObject());
}

void Sprite::NetworkSyncReceive(Core::File& file)
{
    Play(false);
    GameObject::NetworkSyncReceive(file);
    std::string name;
    std::int32_t animation = 0;
    std::int32_t frame = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool hud = false;
    Core::ReadString(file, name);
    file.ReadInt32(animation);
    file.ReadInt32(frame);
    file.ReadBool(flipHorizontal);
    file.ReadBool(flipVertical);
    file.ReadBool(hud);
    // Nothing is applied unless all six fields were read.
    if (file.HasFailed())
        return;
    // The name is set first, then the index and the frame. Each setter skips a value equal to the
    // current one and passes force as false.
    SetCurrentAnimationName(name, false);
    SetCurrentAnimationIndex(animation, false);
    SetCurrentFrameIndex(frame, false);
    SetFlipHorizontal(flipHorizontal);
    SetFlipVertical(flipVertical);
    SetHUDObject(hud);
}

void Sprite::SetAnimationSpeed(float speed)
{
    // Non-finite speeds are ignored, and negative ones are clamped: -2 becomes 0.
    if (std::isfinite(speed))
        renderSprite_->SetAnimationSpeed(std::max(speed, 0.0f));
}

void Sprite::SetCurrentAnimationIndex(int index, bool force)
{
    // Out of range (negative included) is ignored by the render sprite.
    if (index != GetCurrentAnimationIndex())
        renderSprite_->SetCurrentAnimationIndex(static_cast<unsigned>(index), force);
}

void Sprite::SetCurrentFrameIndex(int index, bool force)
{
    if (index != GetCurrentFrameIndex())
        renderSprite_->SetCurrentFrameIndex(static_cast<unsigned>(index), force);
}

void Sprite::SetCurrentAnimationName(const std::string& name, bool force)
{
    if (name != GetCurrentAnimationName())
        renderSprite_->SetCurrentAnimationName(name, force);
}

std::string Sprite::GetCurrentAnimationName() const
{
    // Empty when the current index is out of range, as it is for a sprite with no animations.
    return GetAnimation(GetCurrentAnimationIndex()) ? renderSprite_->GetCurrentAnimationName() : std::string();
}

void Sprite::SetFlipHorizontal(bool flip)
{
    if (flip != GetFlipHorizontal())
        renderSprite_->SetFlipHorizontal(flip);
}

void Sprite::SetFlipVertical(bool flip)
{
    if (flip != GetFlipVertical())
        renderSprite_->SetFlipVertical(flip);
}

const Engine::SpriteAnimation* Sprite::GetAnimation(int animation) const
{
    // Negative or too-large indices give null, so the frame getters below return 0 for them.
    if (animation < 0 || animation >= GetAnimationsCount())
        return nullptr;
    return renderSprite_->GetAnimation(animation).Get();
}

float Sprite::GetFrameDelay(int animation, int frame) const
{
    const Engine::SpriteAnimation* found = GetAnimation(animation);
    return found ? FrameDelay(*found, frame) : 0.0f;
}

float Sprite::GetCurrentFrameDelay() const
{
    return GetFrameDelay(GetCurrentAnimationIndex(), GetCurrentFrameIndex());
}

int Sprite::GetFramesCount(int animation) const
{
    const Engine::SpriteAnimation* found = GetAnimation(animation);
    return found ? found->GetFramesCount() : 0;
}

int Sprite::GetFrameWidth(int animation) const
{
    const Engine::SpriteAnimation* found = GetAnimation(animation);
    return found ? found->GetFrameWidth() : 0;
}

int Sprite::GetFrameHeight(int animation) const
{
    const Engine::SpriteAnimation* found = GetAnimation(animation);
    return found ? found->GetFrameHeight() : 0;
}

void Sprite::Write(Core::File& file)
{
    GameObject::Write(file);
    // The write order mirrors Read, so a field added here must be read at the same place.
    const int count = GetAnimationsCount();
    file.WriteUInt32(static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i)
        file.WriteObject(renderSprite_->GetAnimation(i).Get());
    file.WriteBool(GetFlipHorizontal());
    file.WriteBool(GetFlipVertical());
    file.WriteBool(GetLoop());
    file.WriteFloat(GetAnimationSpeed());
    file.WriteBool(IsPaused());
    file.WriteBool(IsPlaying());
    file.WriteInt32(GetCurrentAnimationIndex());
    file.WriteInt32(GetCurrentFrameIndex());
    file.WriteBool(IsHUDObject());
    file.WriteInt32(collisionActorIndex_);
    file.WriteBool(showCollisionData_);
    file.WriteBool(showBoundingRectangle_);
    file.WriteInt32(segmentDisplayCount_);
    file.WriteInt32(circleDisplayCount_);
    Math::WriteColor(file, collisionDataColor_);
    Core::WriteReferenceList(file, circleDisplays_);
    Core::WriteReferenceList(file, segmentDisplays_);
}

void Sprite::Read(Core::File& file)
{
    GameObject::Read(file);
    std::uint32_t count = 0;
    // Stops before changing anything when the base part failed, the count cannot be read or
    // CheckCount refuses it.
    if (file.HasFailed() || !file.ReadUInt32(count) || !file.CheckCount(count, 1))
        return;
    // The animations load their images from here.
    if (Engine::RenderingApplication* application = Engine::RenderingApplication::GetInstance())
        application->SetResourceDirectory(Game::GetDirectory() + "\\Resources\\Animations");
    std::vector<Core::SmartPointer<Engine::SpriteAnimation>> animations;
    for (std::uint32_t i = 0; i < count; ++i) {
        Engine::SpriteAnimation* animation = file.ReadObjectAs<Engine::SpriteAnimation>();
        // A missing animation, or an object of another class, fails the file. The partly built
        // list is then dropped.
        if (!animation)
            file.MarkFailed();
        if (file.HasFailed())
            return;
        animations.push_back(animation);
    }

    bool flipHorizontal = false;
    bool flipVertical = false;
    bool loop = true;
    float speed = 1.0f;
    bool paused = false;
    bool playing = false;
    std::int32_t animation = 0;
    std::int32_t frame = 0;
    bool hud = false;
    std::int32_t actorIndex = kNoCollisionActor;
    bool showCollisionData = false;
    bool showBoundingRectangle = false;
    std::int32_t segmentDisplayCount = 0;
    std::int32_t circleDisplayCount = 0;
    // The collision colour defaults to the current one.
    Math::Color collisionDataColor = collisionDataColor_;
    file.ReadBool(flipHorizontal);
    file.ReadBool(flipVertical);
    file.ReadBool(loop);
    file.ReadFloat(speed);
    file.ReadBool(paused);
    file.ReadBool(playing);
    file.ReadInt32(animation);
    file.ReadInt32(frame);
    file.ReadBool(hud);
    file.ReadInt32(actorIndex);
    file.ReadBool(showCollisionData);
    file.ReadBool(showBoundingRectangle);
    file.ReadInt32(segmentDisplayCount);
    file.ReadInt32(circleDisplayCount);
    Math::ReadColor(file, collisionDataColor);
    // A non-finite speed fails the file instead of being passed to SetAnimationSpeed, which would
    // ignore it.
    if (!std::isfinite(speed))
        file.MarkFailed();
    std::vector<Core::SmartPointer<Circle>> circleDisplays;
    std::vector<Core::SmartPointer<Line>> segmentDisplays;
    // Null references are skipped. If either list fails, the sprite's own fields keep their old
    // values.
    if (file.HasFailed() || !Core::ReadReferenceList(file, circleDisplays, Core::NullReferences::kSkipped) ||
        !Core::ReadReferenceList(file, segmentDisplays, Core::NullReferences::kSkipped))
        return;

    // The animations are applied first, so every setter after this acts on the new render sprite.
    SetRenderSprite(animations);
    SetFlipHorizontal(flipHorizontal);
    SetFlipVertical(flipVertical);
    SetLoop(loop);
    SetAnimationSpeed(speed);
    // A sprite stored playing restarts, one stored paused is paused, and any other is played
    // without a restart.
    if (playing)
        Play(true);
    else if (paused)
        Pause();
    else
        Play(false);
    // Animation and frame are set with force, after the play state.
    SetCurrentAnimationIndex(animation, true);
    SetCurrentFrameIndex(frame, true);
    SetHUDObject(hud);
    collisionActorIndex_ = actorIndex;
    if (Collision2D::DynamicObject* object = GetCollisionObject()) {
        object->SetUserData(this);
        // The shapes turn about the object's center, which the collision
        // record does not store; its stored position already allows for it.
        object->center = GetCenter();
        std::vector<Collision2D::CollisionActor*> actors;
        if (Game* game = Game::GetInstance())
            game->GetCollisionAssets(actors);
        // An index outside the game's collision assets adds no data. Data that is added follows
        // the animation and frame just set.
        if (actorIndex >= 0 && static_cast<std::size_t>(actorIndex) < actors.size())
            object->AddCollisionData(actors[static_cast<std::size_t>(actorIndex)], GetCurrentAnimationIndex(),
                                     GetCurrentFrameIndex());
    }
    showCollisionData_ = showCollisionData;
    showBoundingRectangle_ = showBoundingRectangle;
    segmentDisplayCount_ = segmentDisplayCount;
    circleDisplayCount_ = circleDisplayCount;
    collisionDataColor_ = collisionDataColor;
    circleDisplays_ = std::move(circleDisplays);
    segmentDisplays_ = std::move(segmentDisplays);
}

void Sprite::WriteCollidedSprites(Core::File& file) const
{
    const CollisionResultsHandle results = GetCollisionResults();
    // Rectangle results come first, then geometry results. No counts are written, so the reader
    // must already hold results with the same counts.
    for (const bool geometry : {false, true}) {
        const int count = results.GetNumberOfCollidedSprites(geometry);
        for (int i = 0; i < count; ++i) {
            const GameObject* sprite = results.GetCollidedSprite(i, geometry);
            // -1 marks a collision without a sprite. It resolves back to none, since negative ids
            // are refused.
            file.WriteInt32(sprite ? static_cast<std::int32_t>(sprite->GetID()) : -1);
        }
    }
}

void Sprite::ReadCollidedSprites(Core::File& file, const Level& level) const
{
    const CollisionResultsHandle handle = GetCollisionResults();
    Collision2D::CollisionResults* results = handle.GetResults();
    for (const bool geometry : {false, true}) {
        const int count = handle.GetNumberOfCollidedSprites(geometry);
        for (int i = 0; i < count; ++i) {
            std::int32_t id = 0;
            // Reading stops at the first unreadable id, and entries resolved before it stay set.
            if (!file.ReadInt32(id))
                return;
            // Geometry hits resolve only within this sprite's layer, while rectangle hits resolve
            // across every layer of the level.
            if (geometry)
                results->geometries[i].otherUserData = static_cast<GameObject*>(SpriteOfLayer(GetLayer(), id));
            else
                results->rectangles[i].otherUserData = static_cast<GameObject*>(SpriteOfLevel(&level, id));
        }
    }
}

Sprite* Sprite::FindSpriteById(std::int32_t id)
{
    const Game* game = Game::GetInstance();
    // Without a game there is no level, so the result is null.
    return SpriteOfLevel(game ? game->GetCurrentLevel() : nullptr, id);
}

} // namespace Kelvane
