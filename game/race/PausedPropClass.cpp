/*
 * Freezes a loose prop while the current race level is paused and frees it afterwards, acting only
 * when the pause state changes; the kept velocities and the frozen flag follow the sprite in saved
 * games.
 */
#include "game/race/PausedPropClass.h"

#include "framework/SavedGameVersion.h"
#include "game/race/RaceObjects.h"
#include "game/race/LevelScreenClass.h"

void PausedPropClass::Write(Core::File& file)
{
    Sprite::Write(file);
    WriteVector(file, savedVelocity_);
    file.WriteFloat(savedAngularVelocity_);
    file.WriteBool(frozen_);
}

void PausedPropClass::Read(Core::File& file)
{
    Sprite::Read(file);
    if (Kelvane::HoldsPreviousSavedGame(file))
        return;
    ReadFinite(file, savedVelocity_);
    ReadFinite(file, savedAngularVelocity_);
    file.ReadBool(frozen_);
}

void PausedPropClass::Update(float)
{
    const LevelScreenClass* level = CurrentRaceLevel();
    if (!level)
        return;
    const bool paused = level->IsPaused();
    // Acting only on the change keeps a second hold from overwriting the kept velocities with
    // zeros, also after a load made during a pause.
    if (paused && !frozen_) {
        HoldMotion(*this, savedVelocity_, savedAngularVelocity_);
        frozen_ = true;
    } else if (!paused && frozen_) {
        ResumeMotion(*this, savedVelocity_, savedAngularVelocity_);
        frozen_ = false;
    }
}
