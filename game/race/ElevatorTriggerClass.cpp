/*
 * Finds the elevator by name at start and after a load, then starts it on the first frame the car
 * body touches this sprite.
 */
#include "game/race/ElevatorTriggerClass.h"

#include "game/race/RaceObjects.h"
#include "game/race/ElevatorClass.h"
#include "game/common/GameUtilities.h"

void ElevatorTriggerClass::OnStart()
{
    elevator_ = FindObjectByName<ElevatorClass>("elevator");
}

void ElevatorTriggerClass::Update(float)
{
    if (elevator_ && !elevator_->IsTriggered() && GetCollisionResults().IsCollidedWithSprite(kCarBody, false))
        elevator_->SetTriggered(true);
}
