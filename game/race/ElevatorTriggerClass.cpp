#include "game/ElevatorTriggerClass.h"

#include "game/RaceObjects.h"
#include "game/ElevatorClass.h"
#include "game/GameUtilities.h"

void ElevatorTriggerClass::OnStart()
{
    elevator_ = FindObjectByName<ElevatorClass>("elevator");
}

void ElevatorTriggerClass::Update(float)
{
    if (elevator_ && !elevator_->IsTriggered() && GetCollisionResults().IsCollidedWithSprite(kCarBody, false))
        elevator_->SetTriggered(true);
}
