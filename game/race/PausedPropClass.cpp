#include "game/race/PausedPropClass.h"

#include "game/race/RaceObjects.h"
#include "game/race/LevelScreenClass.h"

void PausedPropClass::Update(float)
{
    const LevelScreenClass* level = CurrentRaceLevel();
    if (!level)
        return;
    const bool paused = level->IsPaused();
    if (paused && !frozen_) {
        HoldMotion(*this, savedVelocity_, savedAngularVelocity_);
        frozen_ = true;
    } else if (!paused && frozen_) {
        ResumeMotion(*this, savedVelocity_, savedAngularVelocity_);
        frozen_ = false;
    }
}
