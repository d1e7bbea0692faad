/*
 * Animates a button's scale through a small machine. Expand or Shrink records a request, and
 * "IDLE" passes to the matching state. That state's update eases the scale between 1.0 and 1.3
 * over half a second, and its exit clears the request. Only one request is held at a time, since
 * each call clears the other.
 */
#include "game/screens/LevelButtonClass.h"

#include "game/common/GameUtilities.h"
#include "game/common/StateMachineTable.h"

#include <array>

namespace {

constexpr float kNormalScale = 1.0f;
constexpr float kExpandedScale = 1.3f;
constexpr float kAnimationSeconds = 0.5f;

} // namespace

Core::SmartPointer<Kelvane::StateMachine<LevelButtonClass>> BuildLevelButtonSM(LevelButtonClass* owner)
{
    using B = LevelButtonClass;
    static constexpr std::array<StateRow<B>, 3> kStates{{
        // name     enter               update                                   exit           min
        {"SHRINK", &B::StartAnimation, &B::Animate<kExpandedScale, kNormalScale>, &B::ShrinkExit, 0.0f},
        {"EXPAND", &B::StartAnimation, &B::Animate<kNormalScale, kExpandedScale>, &B::ExpandExit, 0.0f},
        {"IDLE", nullptr, nullptr, nullptr, 0.0f},
    }};
    static constexpr std::array<TransitionRow<B>, 4> kTransitions{{
        // from     to        condition              hold
        {"SHRINK", "IDLE", &B::IsShrinkDone, 0.0f},
        {"EXPAND", "IDLE", &B::IsExpandDone, 0.0f},
        {"IDLE", "SHRINK", &B::HasShrinkRequest, 0.0f},
        {"IDLE", "EXPAND", &B::HasExpandRequest, 0.0f},
    }};
    static_assert(IsCompleteMachine<B>(kStates, kTransitions, "IDLE"));
    return BuildStateMachine<B>("levelButtonSM", kStates, kTransitions, "IDLE", owner);
}

LevelButtonClass::LevelButtonClass()
    : levelButtonSM_(BuildLevelButtonSM(this))
{
}

LevelButtonClass::LevelButtonClass(const Kelvane::SpriteAnimationList& animations)
    : Sprite(animations)
    , levelButtonSM_(BuildLevelButtonSM(this))
{
}

LevelButtonClass::LevelButtonClass(const LevelButtonClass& other)
    : Sprite(other)
    , levelButtonSM_(static_cast<Kelvane::StateMachine<LevelButtonClass>*>(other.levelButtonSM_->Clone()))
{
    // Makes this copy the owner that the cloned machine's states act on.
    levelButtonSM_->SetOwner(this);
}

void LevelButtonClass::Write(Core::File& file)
{
    Sprite::Write(file);
    // The request flags and the timer are not saved.
    levelButtonSM_->Write(file);
}

void LevelButtonClass::Read(Core::File& file)
{
    Sprite::Read(file);
    levelButtonSM_->Read(file);
}

void LevelButtonClass::Expand()
{
    expandRequest_ = true;
    // A request made during the other animation ends it: IsShrinkDone sees no shrink request, the
    // machine returns to IDLE and then starts EXPAND.
    shrinkRequest_ = false;
    animationTimer_ = Kelvane::StepTime();
}

void LevelButtonClass::Shrink()
{
    shrinkRequest_ = true;
    expandRequest_ = false;
    animationTimer_ = Kelvane::StepTime();
}

void LevelButtonClass::OnStart()
{
    shrinkRequest_ = false;
    expandRequest_ = false;
    // Clears pending requests but leaves the machine in its current state.
    animationTimer_ = Kelvane::StepTime();
}

void LevelButtonClass::Update(float dt)
{
    levelButtonSM_->Update(*this, dt);
}

// Each animation starts from its fixed scale, whatever the button's.
template <const float& from, const float& to>
void LevelButtonClass::Animate(LevelButtonClass& button, float dt)
{
    button.animationTimer_ += dt;
    const float scale = EaseOutCubic(button.animationTimer_.Seconds(), kAnimationSeconds, from, to);
    button.SetScaleX(scale);
    button.SetScaleY(scale);
}

void LevelButtonClass::StartAnimation(LevelButtonClass& button, float)
{
    // The timer restarts on entering, so time spent between the request and the state change does
    // not count.
    button.animationTimer_ = Kelvane::StepTime();
}

void LevelButtonClass::ShrinkExit(LevelButtonClass& button, float)
{
    button.shrinkRequest_ = false;
}

void LevelButtonClass::ExpandExit(LevelButtonClass& button, float)
{
    button.expandRequest_ = false;
}

bool LevelButtonClass::IsShrinkDone(LevelButtonClass& button, float)
{
    // The animation ends once its timer is past 0.5 seconds, or at once if its request was
    // withdrawn.
    return !button.shrinkRequest_ || button.animationTimer_ > Kelvane::StepTime(kAnimationSeconds);
}

bool LevelButtonClass::IsExpandDone(LevelButtonClass& button, float)
{
    return !button.expandRequest_ || button.animationTimer_ > Kelvane::StepTime(kAnimationSeconds);
}

bool LevelButtonClass::HasShrinkRequest(LevelButtonClass& button, float)
{
    return button.shrinkRequest_;
}

bool LevelButtonClass::HasExpandRequest(LevelButtonClass& button, float)
{
    return button.expandRequest_;
}
