#pragma once

#include "core/SmartPointer.h"
#include "engine/Sprite.h"
#include "framework/Circle.h"
#include "framework/GameObject.h"
#include "framework/Line.h"
#include "framework/SpriteAnimation.h"
#include "math/Color.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Collision2D {
class DynamicObject;
}

namespace Kelvane {

class Level;
class Viewport;

// The collision actor index of a sprite without an actor.
inline constexpr std::int32_t kNoCollisionActor = -1;

// The animated, textured game object: a render sprite played from a list of
// animations under the object's scene node. Its collision frame follows the
// picture shown, and it can show its collision shapes and bounding rectangle
// as line and circle objects of its layer.
class Sprite : public GameObject
{
    KEL_CLASS(Sprite, "Kelvane::Sprite")

    // A render sprite without animations: what the class registry makes for
    // a stream to fill.
    Sprite();
    // The render sprite plays the animations; index order is list order.
    explicit Sprite(const SpriteAnimationList& animations);
    // A clone of the source's render sprite and the source's settings; the
    // copy makes its own display objects.
    Sprite(const Sprite& other);

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    void Write(Core::File& file) override;
    // The images come from the executable's folder + "\Resources\Animations";
    // the collision object is owned again and its actor bound again.
    void Read(Core::File& file) override;
    // Saved games: the object id of each sprite the collision results name,
    // rectangle entries first (an entry without a sprite as -1), without
    // counts, which come from the results the collision engine restored. The
    // reader gives each entry its sprite again: a rectangle entry the first
    // of that id in the level being read, a geometry entry the one in this
    // sprite's layer; an id found nowhere gives null. It fails the file when
    // an id is missing.
    void WriteCollidedSprites(Core::File& file) const;
    void ReadCollidedSprites(Core::File& file, const Level& level) const;
    // The first sprite of that id in the current level's layers, in layer
    // order; null without one or without a current level.
    static Sprite* FindSpriteById(std::int32_t id);
    // The collision frame follows the picture, the displays are updated, then
    // the game object's tick runs.
    void Tick(float dt) override;
    // Opacity and modulation colour onto the render sprite.
    void SyncRenderObject(float dt) override;
    // After the game object's part: the animation's name, index and frame,
    // the flips and the HUD flag. The receiver stops the animation first, so
    // a remote sprite shows only the frames its owner sends.
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;

    // Animation controls. Setting what is already set changes nothing, not
    // even with force.
    void SetLoop(bool loop) { renderSprite_->SetLoop(loop); }
    bool GetLoop() const { return renderSprite_->GetLoop(); }
    // Negative speeds stop the clock (0); speeds that are not finite are
    // ignored.
    void SetAnimationSpeed(float speed);
    float GetAnimationSpeed() const { return renderSprite_->GetAnimationSpeed(); }
    // True plays; false stops at frame 0.
    void Play(bool play) { renderSprite_->Play(play); }
    void Pause() { renderSprite_->Pause(); }
    bool IsPlaying() const { return renderSprite_->IsPlaying(); }
    bool IsPaused() const { return renderSprite_->IsPaused(); }
    bool IsEndOfAnimation() const { return renderSprite_->IsEndOfAnimation(); }
    void GoToFirstFrame(bool force) { renderSprite_->GoToFirstFrame(force); }
    void GoToLastFrame(bool force) { renderSprite_->GoToLastFrame(force); }
    void SetCurrentAnimationIndex(int index, bool force);
    int GetCurrentAnimationIndex() const { return renderSprite_->GetCurrentAnimationIndex(); }
    void SetCurrentFrameIndex(int index, bool force);
    int GetCurrentFrameIndex() const { return renderSprite_->GetCurrentFrameIndex(); }
    // The first animation of that name, else the first one.
    void SetCurrentAnimationName(const std::string& name, bool force);
    // Empty without animations.
    std::string GetCurrentAnimationName() const;
    int GetAnimationsCount() const { return renderSprite_->GetAnimationsCount(); }
    void SetFlipHorizontal(bool flip);
    bool GetFlipHorizontal() const { return renderSprite_->GetFlipHorizontal(); }
    void SetFlipVertical(bool flip);
    bool GetFlipVertical() const { return renderSprite_->GetFlipVertical(); }
    // A HUD object is drawn in the last viewport only, never culled.
    void SetHUDObject(bool hud) { renderSprite_->SetHUDObject(hud); }
    bool IsHUDObject() const { return renderSprite_->IsHUDObject(); }

    // Frame queries; 0 for an animation or frame that does not exist.
    float GetFrameDelay(int animation, int frame) const;
    float GetCurrentFrameDelay() const;
    int GetFramesCount(int animation) const;
    int GetFrameWidth(int animation) const;
    int GetFrameHeight(int animation) const;

    // Whether the picture can be seen through the viewport's camera: false
    // without a viewport or camera, or when it lies wholly outside.
    bool IsInViewport(const Viewport* viewport) const;

    // Index in the game's registered collision actors; kNoCollisionActor
    // shows no collision display.
    void SetCollisionActorIndex(int index) { collisionActorIndex_ = index; }
    int GetCollisionActorIndex() const { return collisionActorIndex_; }
    // On: the next ticks show the collision object's current segments and
    // circles. Off: every display object is destroyed.
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return showCollisionData_; }
    // On: the next ticks show the collision bounding rectangle as four lines.
    // Off: the four lines are destroyed.
    void SetVisibleBoundingRectangle(bool visible);
    bool GetVisibleBoundingRectangle() const { return showBoundingRectangle_; }
    void SetCollisionDataColor(const Math::Color& color) { collisionDataColor_ = color; }
    const Math::Color& GetCollisionDataColor() const { return collisionDataColor_; }
    void SetBoundingRectangleColor(const Math::Color& color) { boundingRectangleColor_ = color; }
    const Math::Color& GetBoundingRectangleColor() const { return boundingRectangleColor_; }
    // Segments and circles shown by the latest display update.
    int GetSegmentDisplayCount() const { return segmentDisplayCount_; }
    int GetCircleDisplayCount() const { return circleDisplayCount_; }
    const std::vector<Core::SmartPointer<Line>>& GetSegmentDisplays() const { return segmentDisplays_; }
    const std::vector<Core::SmartPointer<Circle>>& GetCircleDisplays() const { return circleDisplays_; }
    // Top, right, bottom and left edge; null where none is made.
    const std::array<Core::SmartPointer<Line>, 4>& GetBoundingRectangleLines() const { return rectangleLines_; }

    Engine::Sprite* GetRenderSprite() const { return renderSprite_.Get(); }

private:
    // The animation of that index, or null.
    const Engine::SpriteAnimation* GetAnimation(int animation) const;
    void SetRenderSprite(const std::vector<Core::SmartPointer<Engine::SpriteAnimation>>& animations);
    void UpdateCollisionDisplay(const Collision2D::DynamicObject& object);
    void ShowCollisionData(const Collision2D::DynamicObject& object);
    // Shows each shape with a display of the list, placed by place(display,
    // shape); displays on their way out are dropped first. The number shown.
    template <typename Display, typename Shape, typename Place>
    std::int32_t ShowShapes(std::vector<Core::SmartPointer<Display>>& displays, std::span<const Shape> shapes,
                            Place place);
    void ShowBoundingRectangle(const Collision2D::DynamicObject& object);
    // The display object in slot, made and added to the layer when the slot
    // holds none or one that is on its way out; shown in color.
    template <typename Display>
    Display& ShownDisplay(Core::SmartPointer<Display>& slot, const Math::Color& color);

    Core::SmartPointer<Engine::Sprite> renderSprite_;
    std::int32_t collisionActorIndex_ = kNoCollisionActor;
    // Counted: the layer owns the display objects and any code may destroy
    // them.
    std::vector<Core::SmartPointer<Line>> segmentDisplays_;
    std::vector<Core::SmartPointer<Circle>> circleDisplays_;
    std::int32_t segmentDisplayCount_ = 0;
    std::int32_t circleDisplayCount_ = 0;
    bool showCollisionData_ = false;
    std::array<Core::SmartPointer<Line>, 4> rectangleLines_;
    bool showBoundingRectangle_ = false;
    Math::Color collisionDataColor_{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color boundingRectangleColor_{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace Kelvane
