#pragma once

#include "core/SmartPointer.h"
#include "framework/Sprite.h"
#include "framework/StateMachine.h"
#include "framework/StepTime.h"

class LevelButtonClass;

// "SHRINK", "EXPAND" and "IDLE", starting in "IDLE".
Core::SmartPointer<Kelvane::StateMachine<LevelButtonClass>> BuildLevelButtonSM(LevelButtonClass* owner);

// A level button or lock of the main menu: grows to 1.3 times its size when
// selected and back to 1.0 when deselected, each in an eased half second
// run by its own machine. A request for the running animation restarts it.
class LevelButtonClass : public Kelvane::Sprite
{
    KEL_CLASS(LevelButtonClass, "LevelButtonClass")

    LevelButtonClass();
    explicit LevelButtonClass(const Kelvane::SpriteAnimationList& animations);
    // The sprite's copy with a clone of the machine, owned by the copy.
    LevelButtonClass(const LevelButtonClass& other);

    // The sprite, then the machine; the timer and the requests are not stored.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // Acted on from the next update.
    void Expand();
    void Shrink();

    // Both requests off; the sprite's own start work is not run.
    void OnStart() override;
    void Update(float dt) override;

    const Kelvane::StateMachine<LevelButtonClass>& GetMachine() const { return *levelButtonSM_; }
    bool IsExpandRequested() const { return expandRequest_; }
    bool IsShrinkRequested() const { return shrinkRequest_; }

private:
    friend Core::SmartPointer<Kelvane::StateMachine<LevelButtonClass>> BuildLevelButtonSM(LevelButtonClass* owner);

    template <const float& from, const float& to>
    static void Animate(LevelButtonClass& button, float dt);
    static void StartAnimation(LevelButtonClass& button, float dt);
    static void ShrinkExit(LevelButtonClass& button, float dt);
    static void ExpandExit(LevelButtonClass& button, float dt);
    static bool IsShrinkDone(LevelButtonClass& button, float dt);
    static bool IsExpandDone(LevelButtonClass& button, float dt);
    static bool HasShrinkRequest(LevelButtonClass& button, float dt);
    static bool HasExpandRequest(LevelButtonClass& button, float dt);

    Core::SmartPointer<Kelvane::StateMachine<LevelButtonClass>> levelButtonSM_;
    Kelvane::StepTime animationTimer_;
    bool shrinkRequest_ = false;
    bool expandRequest_ = false;
};
