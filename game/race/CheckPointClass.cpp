/*
 * Saves and restores the checkpoint's collected flag and fade timer along with the sprite, and
 * resets both on start. Each frame it either waits for the car's first touch or advances the fade.
 */
#include "game/race/CheckPointClass.h"

#include "framework/SavedGameVersion.h"
#include "game/race/RaceObjects.h"
#include "game/common/GameUtilities.h"
#include "game/race/LevelScreenClass.h"
#include "game/common/NamedSounds.h"

void CheckPointClass::Write(Core::File& file)
{
    Sprite::Write(file);
    file.WriteBool(collected_);
    fadeTime_.Write(file);
}

void CheckPointClass::Read(Core::File& file)
{
    Sprite::Read(file);
    // A save from the previous format holds only the sprite, so both fields keep their current
    // values.
    if (Kelvane::HoldsPreviousSavedGame(file))
        return;
    file.ReadBool(collected_);
    fadeTime_.Read(file);
}

void CheckPointClass::OnStart()
{
    fadeTime_ = Kelvane::StepTime();
    collected_ = false;
}

void CheckPointClass::Update(float dt)
{
    if (!collected_) {
        if (!IsTouchedByCar(*this))
            return;
        collected_ = true;
        if (LevelScreenClass* level = CurrentRaceLevel())
            level->CheckpointCollected();
        // From its start even while another checkpoint's collection sounds.
        RestartNamedSound("checkPointSound");
    }
    // Past one second the opacity is no longer set and keeps the last eased value.
    fadeTime_ += dt;
    if (!fadeTime_.Reached(kFadeSeconds))
        SetOpacity(EaseOutCubic(fadeTime_.Seconds(), kFadeSeconds, 1.0f, kFadedOpacity));
}
