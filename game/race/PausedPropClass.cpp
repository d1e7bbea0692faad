#include "game/race/PausedPropClass.h"

#include "game/race/RaceObjects.h"
#include "game/race/LevelScreenClass.h"

void PausedPropClass::OnStart()
{
    level_ = CurrentRaceLevel();
}

void PausedPropClass::Update(float)
{
    if (!level_)
        return;
    const bool paused = level_->IsPaused();
    if (paused && !frozen_) {
        HoldMotion(*this, savedVelocity_, savedAngularVelocity_);
        frozen_ = true;
    } else if (!paused && frozen_) {
        ResumeMotion(*this, savedVelocity_, savedAngularVelocity_);
        frozen_ = false;
    }
}
