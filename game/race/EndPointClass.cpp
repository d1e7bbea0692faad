#include "game/race/EndPointClass.h"

#include "game/race/RaceObjects.h"
#include "game/race/LevelScreenClass.h"

void EndPointClass::OnStart()
{
    level_ = CurrentRaceLevel();
}

void EndPointClass::Update(float)
{
    if (level_ && IsTouchedByCar(*this))
        level_->FinishTrack();
}
