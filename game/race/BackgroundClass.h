#pragma once

#include "core/Object.h"

#include <vector>

namespace Kelvane {
class Sprite;
}

class MainCameraClass;

// The race's background, chosen at the race's start: the camera-mounted
// sprite "background" is shown, the tile image "tileBG" hidden. The race
// level holds it as a member; it stores nothing in a saved game.
class BackgroundClass : public Core::Object
{
    KEL_CLASS(BackgroundClass, "BackgroundClass")

    BackgroundClass() = default;
    // A new, empty background.
    BackgroundClass(const BackgroundClass& other);

    // Either sprite may be missing.
    void Initialize();
    void Update(float) {}

    const std::vector<Kelvane::Sprite*>& GetTiles() const { return tiles_; }
    MainCameraClass* GetCamera() const { return camera_; }

private:
    // Not owned: the level's layers hold them.
    Kelvane::Sprite* tileTemplate_ = nullptr;
    MainCameraClass* camera_ = nullptr;
    std::vector<Kelvane::Sprite*> tiles_;
};
