#pragma once

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

// Kinds of stored collision objects; 1, 4 and 5 are reserved and never stored.
inline constexpr std::int32_t kKindUnset = -1;
inline constexpr std::int32_t kKindDynamicObject = 0;
inline constexpr std::int32_t kKindStaticCircle = 2;
inline constexpr std::int32_t kKindStaticLineSegment = 3;
inline constexpr std::int32_t kKindTileMap = 6;

// The part every stored collision object shares: what it is and who owns it.
// The engine takes objects through this part and dispatches on the kind.
class MainCollisionObject
{
public:
    MainCollisionObject() = default;
    explicit MainCollisionObject(std::int32_t kind)
        : kind(kind)
    {
    }

    std::int32_t GetKind() const { return kind; }
    void SetUserData(void* owner) { userData = owner; }
    void* GetUserData() const { return userData; }

    // Stream form: the kind alone. Reading clears the owner, which the
    // framework sets again when it restores its objects; a stored kind other
    // than the expected one fails the file.
    void WriteKind(Core::File& file) const;
    bool ReadKind(Core::File& file, std::int32_t expected);

    std::int32_t kind = kKindUnset;
    void* userData = nullptr;
};

} // namespace Collision2D
