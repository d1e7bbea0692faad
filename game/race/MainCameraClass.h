#pragma once

#include "framework/Camera.h"
#include "framework/StepTime.h"
#include "game/common/CameraMount.h"
#include "game/race/RaceObjects.h"
#include "math/Vector2D.h"

#include <vector>

namespace Kelvane {
class Layer;
class Sprite;
}

// The race levels' camera "camera0": it follows the car body 50 units below
// the view's centre, zooms through the z-order of the level's layer 2 (the
// distance to the track plane), travels on request, and each frame places the
// camera-mounted sprites and texts in front of itself.
class MainCameraClass : public Kelvane::Camera, public IMountCarrier, public LinksAfterLoad
{
    KEL_CLASS(MainCameraClass, "MainCameraClass")

    // The distance at which the 45-degree camera shows 600 units from the
    // bottom to the top of the view: zoom factor 1.
    static constexpr float kBaseDistance = 724.264f;
    static constexpr float kFollowHeight = 50.0f;
    static constexpr float kZoomSeconds = 2.0f;
    static constexpr float kMoveSeconds = 5.0f;
    static constexpr float kReturnSeconds = 1.5f;

    MainCameraClass();
    explicit MainCameraClass(float fieldOfView);
    // The camera's copy; its own state starts afresh.
    MainCameraClass(const MainCameraClass& other);

    // The camera, then its zoom and its moves, each with its ease.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;
    // Finds the car body "body" and the level's layer 2.
    void OnStart() override;
    // Times, zoom hold, zoom ease, position, then the mounted objects.
    void Update(float dt) override;
    // The body, the layer, and the mounted sprites and texts of the level.
    void FindLinksAfterLoad() override;

    // Distances and points that are not finite are refused.
    // Holds the zoom distance every frame until the next ZoomTo.
    void SetZoom(float distance);
    // Eases from the current distance to this one in 2 s, unless an ease is
    // running; ends any hold.
    void ZoomTo(float distance);
    // Eases to the point in 5 s and stays there; always true.
    bool MoveTo(const Math::Vector2D& point);
    // Stands at the point from the next update on.
    void SetFixedPosition(const Math::Vector2D& point);
    // Eases back to following the body in 1.5 s.
    void ReturnToTarget();
    // The zoom distance / kBaseDistance; 1 without a layer 2.
    float GetZoomFactor() const;

    // Placed every frame in the order added; never removed, since they end
    // with the camera's level.
    void AddMountedSprite(MountedSpriteClass* sprite) override { mountedSprites_.push_back(sprite); }
    void AddMountedText(MountedTextClass* text) override { mountedTexts_.push_back(text); }
    const std::vector<MountedSpriteClass*>& GetMountedSprites() const { return mountedSprites_; }
    const std::vector<MountedTextClass*>& GetMountedTexts() const { return mountedTexts_; }

    bool IsZooming() const { return zooming_; }
    float GetZoomTarget() const { return zoomTarget_; }

private:
    void UpdatePosition();

    std::vector<MountedTextClass*> mountedTexts_;
    std::vector<MountedSpriteClass*> mountedSprites_;
    Kelvane::Sprite* target_ = nullptr;
    Kelvane::Layer* zoomLayer_ = nullptr;
    float zoomStart_ = kBaseDistance;
    Kelvane::StepTime zoomTime_;
    bool zooming_ = false;
    float zoomTarget_ = kBaseDistance;
    Math::Vector2D moveTarget_;
    bool moving_ = false;
    Math::Vector2D moveStart_;
    bool moveEasing_ = false;
    Kelvane::StepTime moveTime_;
    bool zoomHold_ = false;
    bool returning_ = false;
    Kelvane::StepTime returnTime_;
};
