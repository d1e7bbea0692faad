#pragma once

#include <span>

// A scripted drive through a track: steps of keys held until a condition
// holds, each within its frame limit. A table reads as
//   {kRight, kBodyX >= 1200.0f, 240},
//   {kNone, ObjectY("elevator") >= 300.0f, 400},
//   {kRight, kFinished, 600},
// The conditions are on the state the game shows after each frame, so a small
// change of physics moves the frames at which steps end, not the route.
// Repeat runs the steps after it over and over, for a car that keeps its
// balance on something it rides:
//   Repeat(2, ObjectX("ball") >= 1500.0f, 900),
//   {kRight, BodyXFrom("ball") >= 60.0f, 60},
//   {kLeft, BodyXFrom("ball") <= 60.0f, 90},
namespace Drives {

// The game's driving keys: Right turns the wheels towards +x, Left towards
// -x, Down brakes.
enum class Keys { kNone, kLeft, kRight, kDown };
inline constexpr Keys kNone = Keys::kNone;
inline constexpr Keys kLeft = Keys::kLeft;
inline constexpr Keys kRight = Keys::kRight;
inline constexpr Keys kDown = Keys::kDown;

enum class Measure {
    kBodyX,
    kBodyY,
    // Milliseconds since the start (the countdown counts before it).
    kRaceTime,
    kCheckPoints,
    kObjectX,
    kObjectY,
    // The named object's turn in degrees: where a swinging ramp stands.
    kObjectAngle,
    // The body's x less the named object's: where the car sits on a ball it rides.
    kBodyXFrom,
    kFinished,
};
enum class Compare { kAtLeast, kAtMost };

struct Condition
{
    Measure measure = Measure::kFinished;
    Compare compare = Compare::kAtLeast;
    float value = 0.0f;
    // The named object of kObjectX, kObjectY, kObjectAngle and kBodyXFrom.
    const char* object = nullptr;
};

struct Quantity
{
    Measure measure;
    const char* object = nullptr;

    constexpr Condition operator>=(float value) const { return {measure, Compare::kAtLeast, value, object}; }
    constexpr Condition operator<=(float value) const { return {measure, Compare::kAtMost, value, object}; }
};

inline constexpr Quantity kBodyX{Measure::kBodyX};
inline constexpr Quantity kBodyY{Measure::kBodyY};
inline constexpr Quantity kRaceTime{Measure::kRaceTime};
inline constexpr Quantity kCheckPoints{Measure::kCheckPoints};
constexpr Quantity ObjectX(const char* name)
{
    return {Measure::kObjectX, name};
}
constexpr Quantity ObjectY(const char* name)
{
    return {Measure::kObjectY, name};
}
constexpr Quantity ObjectAngle(const char* name)
{
    return {Measure::kObjectAngle, name};
}
constexpr Quantity BodyXFrom(const char* name)
{
    return {Measure::kBodyXFrom, name};
}
inline constexpr Condition kFinished{};

struct Step
{
    Keys keys;
    Condition until;
    // The most frames the step may take before its condition holds.
    int frameLimit;
    // Above 0 the step holds no keys: the next `repeat` steps run over and
    // over until `until` holds, which ends them at once, within frameLimit
    // frames in all.
    int repeat = 0;
};

constexpr Step Repeat(int steps, Condition until, int frameLimit)
{
    return {kNone, until, frameLimit, steps};
}

// Track number (1 to 10) and its steps; the last ends at the finish.
struct Drive
{
    unsigned track;
    std::span<const Step> steps;
};

} // namespace Drives
