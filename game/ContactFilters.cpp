/*
 * Keeps one contact filter per level and asks the current level's filter whether two objects
 * collide; the filter may change the restitution and friction passed in.
 */
#include "game/ContactFilters.h"

#include "game/MyLevelFactory.h"

// The build fails if the slot count and the level count ever differ.
static_assert(kContactFilterSlots == MyLevelFactory::kLevelsCount, "one filter slot per level");

// Brace-initialised with no filters, so every slot is empty and every query answers true.
const ContactFilterTable kContactFilters = {};

bool QueryLevelCollision(unsigned levelIndex, Kelvane::GameObject* a, Kelvane::GameObject* b, float& restitution,
                         float& friction, const ContactFilterTable& table)
{
    // An out-of-range level or an empty slot means the pair collides, with restitution and
    // friction left untouched.
    if (levelIndex >= table.size() || !table[levelIndex])
        return true;
    return table[levelIndex](a, b, restitution, friction);
}
