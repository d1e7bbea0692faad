#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The collision geometry of every sprite image, one row per collision-actor
// slot. Plain values, so the game's actor builder and the build-time
// generators read the same copy: an image's pixel size is its rectangle's.

// Top, left, right, bottom, in world units; y grows upwards.
struct ActorRectangle
{
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct ActorPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

enum class ActorShapeKind
{
    None,
    // Four segments along box's edges, each with the box on its right.
    Box,
    // Open: one segment from each point to the next.
    Chain,
    Circle,
};

// What a frame holds besides its rectangle: at most one of these.
struct ActorShape
{
    ActorShapeKind kind = ActorShapeKind::None;
    ActorRectangle box{};
    // The user id of the box's top edge; its other edges carry 0.
    std::int32_t topEdgeUserId = 0;
    std::span<const ActorPoint> chain{};
    ActorPoint centre{};
    float radius = 0.0f;
};

struct CollisionActorDef
{
    // The picture "Resources\Animations\<image>.png" and its animation's name.
    const char* image = nullptr;
    ActorRectangle rectangle{};
    ActorShape shape{};
};

inline constexpr int kCollisionActorCount = 88;

// By slot: a sprite's collision actor index is its image's row.
extern const std::array<CollisionActorDef, kCollisionActorCount> kCollisionActors;

// The slot of the image of exactly that name, case included; -1 for none.
int SlotOfImage(std::string_view image);
