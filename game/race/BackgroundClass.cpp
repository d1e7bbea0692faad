/*
 * Looks up the race's background sprites and camera by name and sets which sprite shows. The copy
 * constructor copies only the Object base, so a copy finds nothing until Initialize runs.
 */
#include "game/race/BackgroundClass.h"

#include "framework/Sprite.h"
#include "game/common/GameUtilities.h"
#include "game/race/MainCameraClass.h"

BackgroundClass::BackgroundClass(const BackgroundClass& other)
    : Object(other)
{
}

void BackgroundClass::Initialize()
{
    tileTemplate_ = FindObjectByName<Kelvane::Sprite>("tileBG");
    camera_ = FindObjectByName<MainCameraClass>("camera0");
    // Each call appends the template once more.
    if (tileTemplate_)
        tiles_.push_back(tileTemplate_);
    if (Kelvane::Sprite* background = FindObjectByName<Kelvane::Sprite>("background"))
        background->SetOpacity(1.0f);
    if (tileTemplate_)
        tileTemplate_->SetOpacity(0.0f);
}
