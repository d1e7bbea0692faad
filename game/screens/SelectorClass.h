#pragma once

#include "game/screens/LevelButtonClass.h"
#include "math/Vector2D.h"

// The main menu's highlights ("selector" on the level grid, "menuSelector"
// behind the entries): slides to a target in 0.3 s on the buttons' curve and
// stops where the last update within that time put it. Its button machine
// does not run.
class SelectorClass : public LevelButtonClass
{
    KEL_CLASS(SelectorClass, "SelectorClass")

    using LevelButtonClass::LevelButtonClass;
    SelectorClass() = default;
    // No slide is copied.
    SelectorClass(const SelectorClass& other);

    // A slide from wherever the selector is, also during a slide.
    void SetTarget(float x, float y);

    // Stands still until the first target.
    void OnStart() override;
    void Update(float dt) override;

    static constexpr float kSlideSeconds = 0.3f;

private:
    Math::Vector2D start_;
    // No slide runs before the first target.
    Kelvane::StepTime slideTime_{kSlideSeconds};
    Math::Vector2D target_;
};
