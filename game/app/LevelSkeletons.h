#pragma once

#include "math/Color.h"
#include "math/Vector2D.h"

#include <array>
#include <cstdint>

namespace Kelvane {
class Camera;
class Level;
}

// What differs between the frames of the game's levels.
struct LevelSkeleton
{
    const char* name;
    Kelvane::Level* (*createLevel)();
    float layer1ZOrder;
    Math::Vector2D layer1Origin;
    std::int32_t layer1Width;
    std::int32_t layer1Height;
    Kelvane::Camera* (*createCamera)(float fieldOfView);
    Math::Color clearColor;
    bool jukeBox;
};

// By level index.
inline constexpr unsigned kLevelSkeletonsCount = 13;
extern const std::array<LevelSkeleton, kLevelSkeletonsCount> kLevelSkeletons;

// What every level shares.
inline constexpr float kCameraFieldOfView = 45.0f;
// 300 / tan 22.5 degrees: the camera sees 800 x 600 units of a layer at 0.
inline constexpr float kCameraLayerZOrder = 724.264f;
inline constexpr Math::Vector2D kScreenOrigin{-400.0f, -300.0f};
inline constexpr std::int32_t kScreenWidth = 800;
inline constexpr std::int32_t kScreenHeight = 600;
inline constexpr std::int32_t kPartitionCellSize = 100;
