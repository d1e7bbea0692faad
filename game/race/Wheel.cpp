/*
 * Drives one car wheel from the arrow keys through a two-state machine. "TRACK" runs TrackUpdate,
 * which brakes or steps the commanded speed and turns the wheel. "PLATFORM" runs PlatformUpdate,
 * which adds a push along the elevator and the elevator's vertical motion. Both states share
 * StepSpeed and Drive, which keep speed_ and direction_; Write and Read save these after the
 * sprite and the machine. The elevator ridden is held in platform_, set by IsOnPlatform and, after
 * a load, restored by FindLinksAfterLoad from the saved id.
 */
#include "game/race/Wheel.h"

#include "framework/Game.h"
#include "framework/SavedGameVersion.h"
#include "framework/Text.h"
#include "game/race/RaceObjects.h"
#include "game/common/GameUtilities.h"
#include "game/race/LevelScreenClass.h"
#include "game/common/NamedSounds.h"
#include "game/common/StateMachineTable.h"
#include "physics/JointAngularMotor.h"
#include "physics/PhysicsEngine.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"

#include <vector>

namespace {

// The motor every cloned wheel gets against the static world.
constexpr float kMotorSpeed = 2000.0f;
constexpr float kMotorForce = 0.0f;
constexpr std::int32_t kStaticWorld = 0;
constexpr float kPlatformLeaveSeconds = 0.25f;

using W = Wheel;

constexpr StateRow<W> kStates[] = {
    {"TRACK", nullptr, [](W& wheel, float) { wheel.TrackUpdate(); }, nullptr, 0.0f},
    {"PLATFORM", nullptr, [](W& wheel, float) { wheel.PlatformUpdate(); }, nullptr, 0.0f},
};
// Leaving the elevator is the only transition with a hold, 0.25 seconds; entering it has none.
constexpr TransitionRow<W> kTransitions[] = {
    {"TRACK", "PLATFORM", [](W& wheel, float) { return wheel.IsOnPlatform(); }, 0.0f},
    {"PLATFORM", "TRACK", [](W& wheel, float) { return wheel.HasLeftPlatform(); }, kPlatformLeaveSeconds},
};
static_assert(IsCompleteMachine<W>(kStates, kTransitions, "TRACK"));

bool IsHeld(int key)
{
    // No keyboard counts as no key held, so the wheel then only stops the engine sound.
    const Input::Keyboard* keyboard = Input::GetKeyboard();
    return keyboard && keyboard->IsPressed(key);
}

void SetDebugText(Kelvane::Text* text, const char* value)
{
    if (text)
        text->SetText(value);
}

} // namespace

Core::SmartPointer<Kelvane::StateMachine<Wheel>> BuildMovementSM(Wheel* owner)
{
    return BuildStateMachine<W>("movementSM", kStates, kTransitions, "TRACK", owner);
}

Wheel::Wheel()
    : movementSM_(BuildMovementSM(this))
{
}

Wheel::Wheel(const Kelvane::SpriteAnimationList& animations)
    : Sprite(animations)
    , movementSM_(BuildMovementSM(this))
{
}

Wheel::Wheel(const Wheel& other)
    : Sprite(other)
    , movementSM_(static_cast<Kelvane::StateMachine<Wheel>*>(other.movementSM_->Clone()))
{
    // Makes this copy the owner that the cloned machine's states act on.
    movementSM_->SetOwner(this);
    Kelvane::Game* game = Kelvane::Game::GetInstance();
    Physics2D::PhysicsEngine* physics = game ? game->GetPhysicsEngine() : nullptr;
    if (!physics)
        return;
    // Held here until the engine takes its own reference, so a wheel without
    // a body does not leak the motor the engine refuses.
    const Core::SmartPointer<Physics2D::JointAngularMotor> motor =
        new Physics2D::JointAngularMotor(kMotorSpeed, kMotorForce);
    // The motor is kept only when the engine accepts the joint between this wheel's body and the
    // static world; otherwise angularMotor_ stays null.
    if (physics->AddJoint(static_cast<std::int32_t>(GetPhysicsId()), kStaticWorld, motor.Get()))
        angularMotor_ = motor.Get();
}

// The field order here must match Read; a wheel with no elevator writes id 0, which
// FindLinksAfterLoad takes as none.
void Wheel::Write(Core::File& file)
{
    Sprite::Write(file);
    movementSM_->Write(file);
    file.WriteInt32(speed_);
    file.WriteBool(direction_);
    file.WriteUInt32(platform_ ? platform_->GetID() : 0);
}

void Wheel::Read(Core::File& file)
{
    Sprite::Read(file);
    movementSM_->Read(file);
    // A save of the previous version stops reading after the machine, so the drive keeps its
    // current values.
    if (Kelvane::HoldsPreviousSavedGame(file))
        return;
    file.ReadInt32(speed_);
    file.ReadBool(direction_);
    file.ReadUInt32(platformId_);
    // For example 45 fails as no multiple of 30, and 1530 fails as beyond the top speed of 1500.
    if (speed_ < -kTopSpeed || speed_ > kTopSpeed || speed_ % kSpeedStep != 0)
        file.MarkFailed();
}

void Wheel::FindLinksAfterLoad()
{
    platform_ = nullptr;
    if (platformId_ == 0)
        return;
    // Every object of the level is scanned, and the last match decides; a match that is no sprite
    // gives null.
    if (const Kelvane::Level* level = CurrentRaceLevel()) {
        std::vector<Kelvane::GameObject*> objects;
        level->GetAllGameObjects(objects);
        for (Kelvane::GameObject* object : objects) {
            if (object->GetID() == platformId_)
                platform_ = dynamic_cast<Kelvane::Sprite*>(object);
        }
    }
    platformId_ = 0;
}

void Wheel::OnStart()
{
    speed_ = 0;
    SetAngularVelocity(0.0f);
    platform_ = nullptr;
}

void Wheel::Update(float dt)
{
    const LevelScreenClass* level = CurrentRaceLevel();
    // With no race level, or before it has started, the machine does not run, so no keys act.
    if (level && level->IsStarted())
        movementSM_->Update(*this, dt);
}

bool Wheel::StepSpeed(bool left)
{
    // Left commands positive speeds and right negative ones: at 60 to the left, a right step drops
    // speed to 0 and then to -30.
    if (direction_ != left)
        speed_ = 0;
    direction_ = left;
    // At the top speed of the direction nothing changes and false is returned, which
    // PlatformAccelerate uses to stop pushing.
    if (left ? speed_ >= kTopSpeed : speed_ <= -kTopSpeed)
        return false;
    speed_ += left ? kSpeedStep : -kSpeedStep;
    return true;
}

void Wheel::Drive()
{
    SetAngularVelocity(static_cast<float>(speed_));
    // With steps of 30 the sound starts at the fourth step, 120, since 90 is not above 100.
    if (direction_ ? speed_ > kSoundSpeed : speed_ < -kSoundSpeed)
        PlayNamedSound("accelerate");
}

void Wheel::AccelerateLeft()
{
    StepSpeed(true);
    Drive();
}

void Wheel::AccelerateRight()
{
    StepSpeed(false);
    Drive();
}

void Wheel::Brake()
{
    if (speed_ != 0)
        PlayNamedSound("brake");
    speed_ = 0;
    SetAngularVelocity(0.0f);
    Math::Vector2D velocity;
    GetVelocity(velocity);
    // Horizontal velocity loses a fifth on each call, so 10 becomes 8; vertical velocity is kept.
    SetVelocity(Math::Vector2D(velocity.x - velocity.x / 5.0f, velocity.y));
}

void Wheel::PlatformAccelerate(bool left)
{
    Math::Vector2D velocity;
    // The velocity is read before the step, and the push is added only when the step changed the
    // speed, so at top speed the wheel is pushed no further.
    GetVelocity(velocity);
    if (StepSpeed(left))
        SetVelocity(Math::Vector2D(velocity.x + (left ? -kPlatformPush : kPlatformPush), velocity.y));
    Drive();
}

void Wheel::PlatformAccelerateLeft()
{
    PlatformAccelerate(true);
}

void Wheel::PlatformAccelerateRight()
{
    PlatformAccelerate(false);
}

bool Wheel::IsDriving() const
{
    const LevelScreenClass* level = CurrentRaceLevel();
    // Once the level is finished, left and right are ignored, though braking on the track still
    // works.
    return !level || !level->IsFinished();
}

void Wheel::TrackUpdate()
{
    // Down takes priority over left and right; with no key held, speed_ keeps its value and only
    // the engine sound stops.
    if (IsHeld(Input::EngineKey::kDown))
        Brake();
    else if (IsHeld(Input::EngineKey::kLeft) && IsDriving())
        AccelerateLeft();
    else if (IsHeld(Input::EngineKey::kRight) && IsDriving())
        AccelerateRight();
    else
        StopNamedSound("accelerate");
}

void Wheel::PlatformUpdate()
{
    if (IsHeld(Input::EngineKey::kLeft) && IsDriving())
        PlatformAccelerateLeft();
    else if (IsHeld(Input::EngineKey::kRight) && IsDriving())
        PlatformAccelerateRight();
    else
        StopNamedSound("accelerate");
    if (!platform_)
        return;
    Math::Vector2D own;
    Math::Vector2D carrier;
    GetVelocity(own);
    platform_->GetVelocity(carrier);
    // The wheel keeps its own horizontal motion and takes the elevator's vertical motion, so it
    // rides up and down with it.
    SetVelocity(Math::Vector2D(own.x, carrier.y));
    if (IsHeld(Input::EngineKey::kDown)) {
        Brake();
        // Braking on an elevator then replaces the brake's slowed velocity with the elevator's
        // full velocity on both axes.
        SetVelocity(carrier);
    }
}

bool Wheel::IsOnPlatform()
{
    const auto* left = FindObjectByName<Kelvane::Sprite>(kCarWheelLeft);
    const auto* right = FindObjectByName<Kelvane::Sprite>(kCarWheelRight);
    // Both named car wheels must touch the elevator edge, not just this one; a missing wheel
    // counts as off.
    if (!left || !right || !left->GetCollisionResults().IsCollidedWithSpriteLineSegment(kPlatformEdgeId) ||
        !right->GetCollisionResults().IsCollidedWithSpriteLineSegment(kPlatformEdgeId))
        return false;
    auto* debugText = FindObjectByName<Kelvane::Text>("debugText");
    const Kelvane::CollisionResultsHandle results = GetCollisionResults();
    const int count = results.GetNumberOfCollidedSprites(true);
    for (int i = 0; i < count; ++i) {
        // The first collided sprite whose name begins with "elevator" becomes platform_. Each
        // other sprite checked before it writes "OFF: ", and with no collided sprite the debug
        // text is left unchanged.
        auto* sprite = dynamic_cast<Kelvane::Sprite*>(results.GetCollidedSprite(i, true));
        if (sprite && sprite->GetName().starts_with("elevator")) {
            SetDebugText(debugText, "ON: ");
            platform_ = sprite;
            return true;
        }
        SetDebugText(debugText, "OFF: ");
    }
    return false;
}

bool Wheel::HasLeftPlatform() const
{
    // Leaving checks only this wheel's edge contact, unlike entering, which needs both named
    // wheels.
    return !GetCollisionResults().IsCollidedWithSpriteLineSegment(kPlatformEdgeId);
}
