/*
 * Calls FinishTrack on the current race level in every frame that a car part touches it.
 */
#include "game/race/EndPointClass.h"

#include "game/race/RaceObjects.h"
#include "game/race/LevelScreenClass.h"

void EndPointClass::Update(float)
{
    LevelScreenClass* level = CurrentRaceLevel();
    if (level && IsTouchedByCar(*this))
        level->FinishTrack();
}
