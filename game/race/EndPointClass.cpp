#include "game/EndPointClass.h"

#include "game/RaceObjects.h"
#include "game/LevelScreenClass.h"

void EndPointClass::OnStart()
{
    level_ = CurrentRaceLevel();
}

void EndPointClass::Update(float)
{
    if (level_ && IsTouchedByCar(*this))
        level_->FinishTrack();
}
