#pragma once

#include "framework/Sprite.h"
#include "framework/StepTime.h"


// A trigger the car must drive through before the end point: it counts itself
// once with the race level when a car part first touches it, then fades.
class CheckPointClass : public Kelvane::Sprite
{
    KEL_CLASS(CheckPointClass, "CheckPointClass")

    // The opacity eases from 1 to 0.25 over the first second after collection.
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kFadedOpacity = 0.25f;

    using Sprite::Sprite;
    CheckPointClass() = default;

    // The sprite, then whether it was collected and how long it has faded.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    bool IsCollected() const { return collected_; }
    float GetFadeTime() const { return fadeTime_.Seconds(); }

private:
    bool collected_ = false;
    Kelvane::StepTime fadeTime_;
};
