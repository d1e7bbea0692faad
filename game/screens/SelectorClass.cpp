/*
 * Eases the highlight from start_ toward target_ along EaseOutCubic, and each SetTarget restarts
 * the slide clock. Update writes no position once the clock runs past kSlideSeconds.
 */
#include "game/screens/SelectorClass.h"

#include "game/common/GameUtilities.h"

SelectorClass::SelectorClass(const SelectorClass& other)
    : LevelButtonClass(other)
{
}

void SelectorClass::SetTarget(float x, float y)
{
    target_ = {x, y};
    start_ = GetPosition();
    slideTime_ = Kelvane::StepTime();
}

void SelectorClass::OnStart()
{
    slideTime_ = Kelvane::StepTime(kSlideSeconds);
    start_ = GetPosition();
}

void SelectorClass::Update(float dt)
{
    slideTime_ += dt;
    // OnStart sets the clock to exactly kSlideSeconds, so the first update passes that limit and
    // writes nothing.
    if (slideTime_ > Kelvane::StepTime(kSlideSeconds))
        return;
    SetPositionX(EaseOutCubic(slideTime_.Seconds(), kSlideSeconds, start_.x, target_.x));
    SetPositionY(EaseOutCubic(slideTime_.Seconds(), kSlideSeconds, start_.y, target_.y));
}
