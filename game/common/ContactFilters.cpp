/*
 * Decides per level whether two objects collide, and with which restitution and friction: each
 * track level has a DunehopClass function that evaluates its generated filter, kContactFilters
 * puts each at its level's index, and QueryCollision looks up the current level's. Where no filter
 * is set, or the index is past the table, every contact goes through with restitution and friction
 * left as they came.
 */
#include "game/common/ContactFilters.h"

#include "game/common/DunehopClass.h"
#include "game/data/ContactFilter.h"

// The ten differ only in their filter; each dereferences a, so a must not be null, and passes b on
// as a pointer.
bool DunehopClass::QueryCollisionLevel1(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                        float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel1, *a, b, restitution, friction);
}

bool DunehopClass::QueryCollisionLevel2(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                        float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel2, *a, b, restitution, friction);
}

bool DunehopClass::QueryCollisionLevel3(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                        float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel3, *a, b, restitution, friction);
}

bool DunehopClass::QueryCollisionLevel4(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                        float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel4, *a, b, restitution, friction);
}

bool DunehopClass::QueryCollisionLevel5(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                        float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel5, *a, b, restitution, friction);
}

bool DunehopClass::QueryCollisionLevel6(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                        float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel6, *a, b, restitution, friction);
}

bool DunehopClass::QueryCollisionLevel7(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                        float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel7, *a, b, restitution, friction);
}

bool DunehopClass::QueryCollisionLevel8(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                        float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel8, *a, b, restitution, friction);
}

bool DunehopClass::QueryCollisionLevel9(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                        float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel9, *a, b, restitution, friction);
}

bool DunehopClass::QueryCollisionLevel10(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                         float& friction)
{
    return EvaluateContactFilter(kContactFilterLevel10, *a, b, restitution, friction);
}

// Slot = level index: "level1" is 2; the splash, the menu and the end game
// have no filter.
const LevelContactFilters kContactFilters = {
    nullptr,
    nullptr,
    &DunehopClass::QueryCollisionLevel1,
    &DunehopClass::QueryCollisionLevel2,
    &DunehopClass::QueryCollisionLevel3,
    &DunehopClass::QueryCollisionLevel4,
    &DunehopClass::QueryCollisionLevel5,
    &DunehopClass::QueryCollisionLevel6,
    &DunehopClass::QueryCollisionLevel7,
    &DunehopClass::QueryCollisionLevel8,
    &DunehopClass::QueryCollisionLevel9,
    &DunehopClass::QueryCollisionLevel10,
    nullptr,
};

// Example: index 2 runs QueryCollisionLevel1, while index 0, the splash, or 13, past the table,
// returns true at once.
bool QueryLevelCollision(unsigned levelIndex, Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                         float& friction, const LevelContactFilters& table)
{
    if (levelIndex >= table.size() || !table[levelIndex])
        return true;
    return table[levelIndex](a, b, restitution, friction);
}

// Passes no table, so it takes the default declared for that parameter; GetCurrentLevelIndex must
// count levels the way kLevelSkeletons does for the slots to line up.
bool DunehopClass::QueryCollision(Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                                  float& friction)
{
    return QueryLevelCollision(GetCurrentLevelIndex(), a, b, restitution, friction);
}
