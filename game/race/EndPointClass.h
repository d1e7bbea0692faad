#pragma once

#include "framework/Sprite.h"


// The finish line: a car part touching it ends the track; the race level
// decides whether it was cleared and ignores every call after the first.
class EndPointClass : public Kelvane::Sprite
{
    KEL_CLASS(EndPointClass, "EndPointClass")

    using Sprite::Sprite;
    EndPointClass() = default;

    void Update(float dt) override;

private:
};
