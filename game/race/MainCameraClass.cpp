/*
 * Keeps the race camera above the car body and moves it on request, while also driving the zoom:
 * the z-order of the level's layer 2 is the zoom distance. Each update advances three clocks,
 * applies a held or eased zoom, then picks the position in a fixed priority: eased move, fixed
 * point, eased return, or following the body at kFollowHeight. The mounted sprites and texts are
 * then placed from the new position and zoom factor. After a load, FindLinksAfterLoad must run
 * before updates so the body, the layer and the mounted objects are found again.
 */
#include "game/race/MainCameraClass.h"

#include "core/File.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/SavedGameVersion.h"
#include "framework/Sprite.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "math/FiniteValues.h"

#include <cmath>
#include <vector>

namespace {

// The level's layer that holds the camera; its z-order is the zoom distance.
constexpr unsigned kZoomLayerIndex = 2;

} // namespace

MainCameraClass::MainCameraClass()
    : MainCameraClass(45.0f)
{
}

MainCameraClass::MainCameraClass(float fieldOfView)
    : Camera(fieldOfView)
{
}

// Only the Camera part is copied; the copy gets none of other's zoom, move, return or mounted
// lists.
MainCameraClass::MainCameraClass(const MainCameraClass& other)
    : Camera(other)
{
}

// Read takes the fields back in this exact order, so the two must change together.
void MainCameraClass::Write(Core::File& file)
{
    Camera::Write(file);
    file.WriteFloat(zoomStart_);
    zoomTime_.Write(file);
    file.WriteBool(zooming_);
    file.WriteFloat(zoomTarget_);
    WriteVector(file, moveTarget_);
    file.WriteBool(moving_);
    WriteVector(file, moveStart_);
    file.WriteBool(moveEasing_);
    moveTime_.Write(file);
    file.WriteBool(zoomHold_);
    file.WriteBool(returning_);
    returnTime_.Write(file);
}

void MainCameraClass::Read(Core::File& file)
{
    Camera::Read(file);
    // An older saved game holds only the Camera part, so the camera's own fields keep the values
    // they had before Read.
    if (Kelvane::HoldsPreviousSavedGame(file))
        return;
    ReadFinite(file, zoomStart_);
    zoomTime_.Read(file);
    file.ReadBool(zooming_);
    ReadFinite(file, zoomTarget_);
    ReadFinite(file, moveTarget_);
    file.ReadBool(moving_);
    ReadFinite(file, moveStart_);
    file.ReadBool(moveEasing_);
    moveTime_.Read(file);
    file.ReadBool(zoomHold_);
    file.ReadBool(returning_);
    returnTime_.Read(file);
}

// Either may be null; following and zooming are then skipped.
void MainCameraClass::OnStart()
{
    target_ = FindObjectByName<Kelvane::Sprite>("body");
    const Kelvane::Game* game = Kelvane::Game::GetInstance();
    const Kelvane::Level* level = game ? game->GetCurrentLevel() : nullptr;
    zoomLayer_ = level ? level->GetLayer(kZoomLayerIndex) : nullptr;
}

void MainCameraClass::FindLinksAfterLoad()
{
    OnStart();
    // Each registered at its start, the mounted objects are all there are.
    mountedSprites_.clear();
    mountedTexts_.clear();
    const Kelvane::Game* game = Kelvane::Game::GetInstance();
    const Kelvane::Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level)
        return;
    std::vector<Kelvane::GameObject*> objects;
    level->GetAllGameObjects(objects);
    for (Kelvane::GameObject* object : objects) {
        if (auto* sprite = dynamic_cast<MountedSpriteClass*>(object))
            mountedSprites_.push_back(sprite);
        else if (auto* text = dynamic_cast<MountedTextClass*>(object))
            mountedTexts_.push_back(text);
    }
}

void MainCameraClass::Update(float dt)
{
    // The clocks run on every update; each starting call resets its own, so it counts from that
    // call.
    zoomTime_ += dt;
    moveTime_ += dt;
    returnTime_ += dt;

    if (zoomHold_ && zoomLayer_)
        zoomLayer_->SetZOrder(zoomTarget_);
    // Applied after the hold, so a running eased zoom sets the z-order that frame.
    if (zooming_) {
        if (zoomTime_ > Kelvane::StepTime(kZoomSeconds))
            zooming_ = false;
        else
            zoomLayer_->SetZOrder(EaseOutCubic(zoomTime_.Seconds(), kZoomSeconds, zoomStart_, zoomTarget_));
    }

    // Placed before the mounted objects, so they sit at this frame's camera position.
    UpdatePosition();

    const float factor = GetZoomFactor();
    for (MountedSpriteClass* sprite : mountedSprites_) {
        if (sprite->IsMounted())
            sprite->GetCameraMount().Place(*sprite, GetPosition(), factor);
    }
    for (MountedTextClass* text : mountedTexts_) {
        if (text->IsMounted())
            text->GetCameraMount().Place(*text, GetPosition(), factor);
    }
}

void MainCameraClass::UpdatePosition()
{
    if (moving_ && moveEasing_) {
        // Only the easing ends; moving_ stays set, so later updates hold the camera at
        // moveTarget_.
        if (moveTime_ > Kelvane::StepTime(kMoveSeconds)) {
            moveEasing_ = false;
            return;
        }
        SetPositionX(EaseOutCubic(moveTime_.Seconds(), kMoveSeconds, moveStart_.x, moveTarget_.x));
        SetPositionY(EaseOutCubic(moveTime_.Seconds(), kMoveSeconds, moveStart_.y, moveTarget_.y));
    } else if (moving_) {
        SetPosition(moveTarget_);
    } else if (returning_) {
        if (returnTime_ > Kelvane::StepTime(kReturnSeconds)) {
            returning_ = false;
            return;
        }
        // The end point follows the body while it moves.
        if (target_) {
            // The return starts where ReturnToTarget found the camera and ends at the body's
            // current position, so it tracks a moving car.
            SetPositionX(EaseOutCubic(returnTime_.Seconds(), kReturnSeconds, moveStart_.x, target_->GetPositionX()));
            SetPositionY(
                EaseOutCubic(returnTime_.Seconds(), kReturnSeconds, moveStart_.y, target_->GetPositionY() + kFollowHeight));
        }
    } else if (target_) {
        SetPositionX(target_->GetPositionX());
        SetPositionY(target_->GetPositionY() + kFollowHeight);
    }
}

void MainCameraClass::SetZoom(float distance)
{
    if (!std::isfinite(distance))
        return;
    zoomTarget_ = distance;
    zoomHold_ = true;
}

void MainCameraClass::ZoomTo(float distance)
{
    if (!std::isfinite(distance))
        return;
    // A call during a running zoom keeps that zoom's target and only drops the hold.
    if (zoomLayer_ && !zooming_) {
        zoomStart_ = zoomLayer_->GetZOrder();
        zoomTarget_ = distance;
        zoomTime_ = Kelvane::StepTime();
        zooming_ = true;
    }
    zoomHold_ = false;
}

bool MainCameraClass::MoveTo(const Math::Vector2D& point)
{
    if (Math::IsFinite(point)) {
        SetFixedPosition(point);
        // Set after SetFixedPosition, which clears it.
        moveEasing_ = true;
    }
    // The answer is true even when the point is rejected.
    return true;
}

void MainCameraClass::SetFixedPosition(const Math::Vector2D& point)
{
    if (!Math::IsFinite(point))
        return;
    moveTarget_ = point;
    moveStart_ = GetPosition();
    moveTime_ = Kelvane::StepTime();
    moving_ = true;
    moveEasing_ = false;
}

void MainCameraClass::ReturnToTarget()
{
    // moveStart_ is shared with moves; the return starts from where the camera stands now.
    moveStart_ = GetPosition();
    returnTime_ = Kelvane::StepTime();
    moving_ = false;
    returning_ = true;
}

float MainCameraClass::GetZoomFactor() const
{
    // A z-order equal to kBaseDistance gives 1; twice that gives 2.
    return zoomLayer_ ? zoomLayer_->GetZOrder() / kBaseDistance : 1.0f;
}
