#pragma once

#include "framework/Sprite.h"
#include "game/race/RaceObjects.h"

class ElevatorClass;

// Starts the elevator named "elevator" when the car body's rectangle reaches
// it. Once started, the elevator's limits alone govern it: starting it again
// in every frame of overlap would carry it past its upper limit for good.
class ElevatorTriggerClass : public Kelvane::Sprite, public LinksAfterLoad
{
    KEL_CLASS(ElevatorTriggerClass, "ElevatorTriggerClass")

    using Sprite::Sprite;
    ElevatorTriggerClass() = default;
    ElevatorTriggerClass(const ElevatorTriggerClass& other)
        : Sprite(other)
    {
    }

    void OnStart() override;
    void Update(float dt) override;
    void FindLinksAfterLoad() override { OnStart(); }

private:
    ElevatorClass* elevator_ = nullptr;
};
