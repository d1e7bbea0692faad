/*
 * Moves the elevator by setting its velocity: Travel points it along the chosen axis, the setters
 * start it, and Update holds it still while paused and reverses it at each limit. Travel reads
 * horizontal_ and speed_ at the moment it is called, so set the axis and speed before
 * SetWaitForTrigger(false) or SetTriggered(true).
 */
#include "game/race/ElevatorClass.h"

#include "framework/SavedGameVersion.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/RaceObjects.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ElevatorClass::SetUpperLimit(float limit)
{
    if (!std::isfinite(limit))
        return;
    const double low = std::numeric_limits<std::int32_t>::min();
    const double high = std::numeric_limits<std::int32_t>::max();
    // Clamping in double before the cast keeps the conversion defined: 12.9 gives 12, -3.7 gives
    // -3, and 3e9 gives 2147483647.
    upperLimit_ = static_cast<std::int32_t>(std::clamp(std::trunc(static_cast<double>(limit)), low, high));
}

void ElevatorClass::SetSpeed(float speed)
{
    if (std::isfinite(speed))
        speed_ = speed;
}

void ElevatorClass::SetWaitForTrigger(bool wait)
{
    waitForTrigger_ = wait;
    // Passing true does not stop an elevator that is already moving.
    if (!wait)
        Travel(speed_);
}

void ElevatorClass::SetTriggered(bool start)
{
    triggered_ = start;
    if (start)
        Travel(speed_);
}

void ElevatorClass::Write(Core::File& file)
{
    Sprite::Write(file);
    WriteVector(file, savedVelocity_);
    file.WriteBool(frozen_);
    file.WriteBool(horizontal_);
    file.WriteBool(towardUpper_);
    file.WriteFloat(speed_);
    file.WriteInt32(upperLimit_);
    file.WriteInt32(lowerLimit_);
    file.WriteBool(waitForTrigger_);
    file.WriteBool(triggered_);
}

void ElevatorClass::Read(Core::File& file)
{
    Sprite::Read(file);
    if (Kelvane::HoldsPreviousSavedGame(file))
        return;
    ReadFinite(file, savedVelocity_);
    file.ReadBool(frozen_);
    file.ReadBool(horizontal_);
    file.ReadBool(towardUpper_);
    ReadFinite(file, speed_);
    file.ReadInt32(upperLimit_);
    file.ReadInt32(lowerLimit_);
    file.ReadBool(waitForTrigger_);
    file.ReadBool(triggered_);
}

void ElevatorClass::Travel(float speed)
{
    SetVelocity(horizontal_ ? Math::Vector2D(speed, 0.0f) : Math::Vector2D(0.0f, speed));
}

void ElevatorClass::Update(float)
{
    const LevelScreenClass* level = CurrentRaceLevel();
    if (!level)
        return;
    const bool paused = level->IsPaused();
    // frozen_ makes the velocity get saved only on the first paused frame, so the zero set here
    // never overwrites it.
    if (paused && !frozen_) {
        GetVelocity(savedVelocity_);
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        frozen_ = true;
    } else if (!paused && frozen_) {
        SetVelocity(savedVelocity_);
        frozen_ = false;
    }
    if (!level->IsStarted() || paused)
        return;

    const float position = horizontal_ ? GetPositionX() : GetPositionY();
    // towardUpper_ lets each limit reverse the elevator once. With upper 100 and speed 50, at y
    // 100.3 it turns to -50 and clears the flag, so the next frame, still above 100, changes
    // nothing.
    if (position <= static_cast<float>(lowerLimit_) && !towardUpper_) {
        Travel(speed_);
        towardUpper_ = true;
    } else if (position >= static_cast<float>(upperLimit_) && towardUpper_) {
        Travel(-speed_);
        towardUpper_ = false;
    }
}
