#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The content of the game's levels as rows of plain data, one row per object
// in creation order; the level builder runs its recipe over each row. A row
// carries only what departs from the defaults below.

// The class a row constructs; its kind (text, sound or sprite) follows.
enum class ObjectClass : std::uint8_t
{
    Text,
    MountedText,
    Sound,
    Sprite,
    MountedSprite,
    LevelButton,
    Selector,
    CheckPoint,
    EndPoint,
    SpeedUp,
    Wheel,
    Elevator,
    ElevatorTrigger,
    Zoom,
    Ball,
    RotatingPlatform,
    RotatingRamp,
    HangingBlock,
};

enum class ObjectKind : std::uint8_t
{
    Text,
    Sound,
    Sprite,
};

constexpr ObjectKind KindOf(ObjectClass cls)
{
    switch (cls) {
    case ObjectClass::Text:
    case ObjectClass::MountedText:
        return ObjectKind::Text;
    case ObjectClass::Sound:
        return ObjectKind::Sound;
    default:
        return ObjectKind::Sprite;
    }
}

// A sprite's moving collision object: none, tested by its bounding rectangle
// only (type 0), or geometrically (type 1).
enum class CollisionType : std::int8_t
{
    None = -1,
    Rectangle = 0,
    Geometric = 1,
};

struct ObjectDef
{
    ObjectClass cls = ObjectClass::Sprite;
    const char* name = "";
    // Font name, sound file name, or image name without ".png".
    const char* resource = "";
    const char* text = "";
    float x = 0.0f;
    float y = 0.0f;
    float rot = 0.0f;
    float sx = 1.0f;
    float sy = 1.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    float z = 0.0f;
    float opacity = 1.0f;
    bool visible = true;
    // Sounds.
    float volume = 1.0f;
    bool looping = false;
    bool playAtBuild = false;
    // Sprites.
    CollisionType collision = CollisionType::Rectangle;
    float thickness = 4.0f;
    bool idle = false;
    bool physical = false;
    float mass = 0.0f;
    float inertia = 0.0f;
    // The body's ODE solver kind.
    std::int32_t solver = 0;
    bool gravity = false;
    bool drag = false;
    float vx = 0.0f;
    float vy = 0.0f;
    // Degrees per second.
    float angvel = 0.0f;
};

enum class JointKind : std::uint8_t
{
    Nail,
    Slider,
};

// A joint between two rows' bodies, made after every object of the level.
struct JointDef
{
    JointKind kind = JointKind::Nail;
    // The world point of a nail, the axis of a slider.
    float x = 0.0f;
    float y = 0.0f;
    // Creation numbers, counted from 1; 0 as second is the world.
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct LevelDef
{
    std::uint32_t index = 0;
    const char* name = "";
    std::span<const ObjectDef> objects;
    std::span<const JointDef> joints;
};

inline constexpr std::size_t kLevelCount = 13;

extern const LevelDef kLevelSplash;
extern const LevelDef kLevelMenu;
extern const LevelDef kLevelEndgame;
// The race tracks with their content, "level1" onwards.
extern const LevelDef kLevel1;
extern const LevelDef kLevel2;
extern const LevelDef kLevel3;
extern const LevelDef kLevel4;
extern const LevelDef kLevel5;
extern const LevelDef kLevel6;
extern const LevelDef kLevel7;
extern const LevelDef kLevel8;
extern const LevelDef kLevel9;
extern const LevelDef kLevel10;

// By level index.
extern const std::array<const LevelDef*, kLevelCount> kLevels;
