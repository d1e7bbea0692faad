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
    slideTime_ = 0.0f;
}

void SelectorClass::OnStart()
{
    slideTime_ = kSlideSeconds;
    start_ = GetPosition();
}

void SelectorClass::Update(float dt)
{
    slideTime_ += dt;
    if (slideTime_ > kSlideSeconds)
        return;
    SetPositionX(EaseOutCubic(slideTime_, kSlideSeconds, start_.x, target_.x));
    SetPositionY(EaseOutCubic(slideTime_, kSlideSeconds, start_.y, target_.y));
}
