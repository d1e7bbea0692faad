#pragma once

#include "game/app/MyLevelFactory.h"

#include <ostream>
#include <vector>

namespace Kelvane {
class GameObject;
class Level;
}

// The factory as a network client's: no collision objects, bodies, forces or
// joints. It builds what a joined client would, without a session to join.
class ClientLevelFactory : public MyLevelFactory
{
public:
    bool IsSimulating() const override { return false; }
};

// What a built level holds, read back from its objects and the game's
// engines.
struct LevelCounts
{
    int texts = 0;
    int sounds = 0;
    int sprites = 0;
    int objects = 0;
    int joints = 0;
    int collisionObjects = 0;
    int bodies = 0;
    int gravityForces = 0;
    int dragForces = 0;
    // Objects named "checkPoint".
    int checkPoints = 0;

    bool operator==(const LevelCounts&) const = default;
};

// The objects of the level's "layer1", the layer of every level object, in
// creation order: those attached, then those queued.
std::vector<Kelvane::GameObject*> LevelObjects(const Kelvane::Level& level);

LevelCounts CountLevel(const Kelvane::Level& level);

// One tab-separated line per object in creation order, one per joint, one per
// layer's static collision file, and the counts. Floats in their shortest
// fixed form; a group an object lacks (text, collision object, body, sound),
// or a resource that did not load, as "-".
void WriteLevelDump(std::ostream& out, const Kelvane::Level& level, unsigned index);

std::ostream& operator<<(std::ostream& out, const LevelCounts& counts);
