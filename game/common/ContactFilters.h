#pragma once

#include <array>

namespace Kelvane {
class GameObject;
}

// The contact filter of each level: asked once per contact point with the
// point's two objects (b null for static geometry) and the defaults 0.3 and
// 0.5, which it may change; false drops the point.
using ContactFilter = bool (*)(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                               float& friction);

inline constexpr unsigned kContactFilterSlots = 13;
// By level index; an empty slot lets every contact through.
using LevelContactFilters = std::array<ContactFilter, kContactFilterSlots>;

// The game's filters. Only race levels have one.
extern const LevelContactFilters kContactFilters;

// The answer of the filter of levelIndex; true with the coefficients untouched
// for an empty slot or an index outside the table.
bool QueryLevelCollision(unsigned levelIndex, Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                         float& friction, const LevelContactFilters& table = kContactFilters);
