#pragma once

#include "core/Object.h"

#include <string>

namespace Kelvane {

class Level;

// Builds a game's levels by index; the game holds one and asks it for the
// level to run.
class LevelFactory : public Core::Object
{
public:
    virtual int GetLevelsCount() = 0;
    // A new level for every index below the count.
    virtual Level* CreateLevel(int index) = 0;
    // Called by the factory's own level builders once a level is built.
    virtual void OnLevelCreated(int) {}
    // Called before a level change builds the next level.
    virtual void Reset() = 0;
    // False for a name the factory does not know.
    virtual bool GetLevelIndex(const std::string& name, int& index) = 0;
};

} // namespace Kelvane
